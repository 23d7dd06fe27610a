// Every localisation key the design content names has a text in every language file. The keys are
// read from the loaded records, so a new key field only counts once the loader reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "common/ContentLoader.h"
#include "platform/engine/Json.h"
#include "services/TextLocalizationManager.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(GAME_SOURCE_DIR) / "content";

// Key -> where it is used (the first use is enough to find it).
using KeyUses = std::map<std::string, std::string>;

void Use(KeyUses& uses, const std::string& key, const std::string& where) {
  if (!key.empty()) uses.emplace(key, where);
}

void UseBundle(KeyUses& uses, const SingleRewardContent& bundle, const std::string& where) {
  Use(uses, bundle.Name, where + ".Name");
}

KeyUses DesignKeys(const ContentPack& pack) {
  KeyUses uses;
  for (const auto& skill : pack.SkillDatas) {
    Use(uses, skill.NameKey, "skills.NameKey");
    Use(uses, skill.DescriptionKey, "skills.DescriptionKey");
  }
  for (const auto& list : pack.QuestsDatas)
    for (const auto& quest : list.QuestInfos) Use(uses, quest.DescriptionKey, "quests.QuestsDatas.DescriptionKey");
  for (const auto& quest : pack.RandomQuestData.QuestInfos)
    Use(uses, quest.DescriptionKey, "quests.RandomQuestData.DescriptionKey");
  for (const auto& tier : pack.EndGameRewards)
    for (const auto& bundle : tier.EndGameRewards) UseBundle(uses, bundle, "end_game_rewards.EndGameRewards");
  for (const auto& bundle : pack.GameChestRewards.Rewards) UseBundle(uses, bundle, "end_game_rewards.GameChestRewards");
  for (const auto& section : pack.Shop.ShopContentList)
    for (const auto& item : section.PurchasedItems) UseBundle(uses, item.Reward, "shop.ShopContents." + item.Key);
  for (const auto& section : pack.ShopUI.ShopContentUIDataList) {
    Use(uses, section.ContentTitle, "shop.ShopContentUIDatas.ContentTitle");
    Use(uses, section.TimeMessage, "shop.ShopContentUIDatas.TimeMessage");
  }
  for (const auto& offer : pack.OfferUI.OfferUIDataList)
    for (const auto& key : offer.OfferTextKeys) Use(uses, key, "shop.OfferUIDatas.OfferTextKeys");
  for (const auto& reward : pack.ClaimableRewards) Use(uses, reward.Name, "shop.ClaimableRewards.Name");
  return uses;
}

std::map<std::string, engine::Json> LanguageFiles() {
  std::map<std::string, engine::Json> files;
  for (const auto& entry : fs::directory_iterator(kContent / "i18n")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    auto j = engine::json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    files[entry.path().filename().string()] = j ? *j : engine::Json();
  }
  return files;
}

// The pack, loaded once for the file.
const ContentLoadResult& Loaded() {
  static const ContentLoadResult result = [] {
    ContentLoadOptions options;
    options.CheckMapFiles = false;  // the map files have their own test
    return ContentLoader::Load(kContent, options);
  }();
  return result;
}

}  // namespace

TEST(LocalisationTerms, EveryDesignKeyHasATextInEveryLanguage) {
  const auto& loaded = Loaded();
  ASSERT_TRUE(loaded.Ok()) << loaded.Report();
  const KeyUses uses = DesignKeys(loaded.Pack);
  // Skills, quests, rewards, shop sections and offers all name keys.
  ASSERT_GE(uses.size(), 50u);

  const auto files = LanguageFiles();
  ASSERT_TRUE(files.count("en.json")) << "English is the language every other one falls back to";
  for (const auto& [file, terms] : files) {
    ASSERT_TRUE(terms.is_object()) << file << " is not a JSON object";
    for (const auto& [key, where] : uses) {
      const std::string term = TextLocalizationManager::Term(key);
      auto it = terms.find(term);
      if (it == terms.end()) {
        ADD_FAILURE() << file << " has no term " << term << " (used by " << where << ")";
        continue;
      }
      EXPECT_TRUE(it->is_string() && !it->get<std::string>().empty()) << file << ": " << term << " is not a text";
    }
  }
}

// Skill and quest texts are shown without parameters (a quest's progress is drawn beside it), and the
// shop writes its countdown after the time message itself: a placeholder in them would show as it is.
TEST(LocalisationTerms, TextsShownWithoutParametersHaveNoPlaceholders) {
  const auto& loaded = Loaded();
  ASSERT_TRUE(loaded.Ok()) << loaded.Report();
  std::set<std::string> plain;
  for (const auto& skill : loaded.Pack.SkillDatas) plain.insert({skill.NameKey, skill.DescriptionKey});
  for (const auto& list : loaded.Pack.QuestsDatas)
    for (const auto& quest : list.QuestInfos) plain.insert(quest.DescriptionKey);
  for (const auto& quest : loaded.Pack.RandomQuestData.QuestInfos) plain.insert(quest.DescriptionKey);
  for (const auto& section : loaded.Pack.ShopUI.ShopContentUIDataList) plain.insert(section.TimeMessage);
  for (const auto& [file, terms] : LanguageFiles())
    for (const auto& key : plain) {
      auto it = terms.find(TextLocalizationManager::Term(key));
      if (it == terms.end() || !it->is_string()) continue;  // reported by the test above
      EXPECT_EQ(it->get<std::string>().find('{'), std::string::npos) << file << ": " << key;
    }
}
