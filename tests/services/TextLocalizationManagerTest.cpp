// Localised texts under the game's category, the language choice and the content's terms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Text.h"
#include "platform/sdk/Localisation.h"
#include "platform/sdk/LocalizedText.h"
#include "services/TextLocalizationManager.h"

namespace {

// Runs text lookup against real term files: a test writes JSON into a temporary content folder,
// creates the component and compares its answers, or what a text object shows, with the terms just
// written. The engine is reset before and after each of these tests, since the content path, the
// language and the objects are shared by the whole process. Term files have to be written before
// Create is called. The last test uses no fixture: it walks the game's own remote configuration
// and looks up the keys it names in each language file.
class TextLocalizationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The folder carries the running test's name, so tests do not read each other's term files.
    _content = std::filesystem::temp_directory_path() /
               ("i18n-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(_content / "i18n");
    engine::Application::SetContentPath(_content);
  }
  void TearDown() override {
    engine::Engine::Reset();
    // The content path goes back to the source tree before the folder is deleted, or later tests
    // in this process would look for content in a missing folder. The error_code overload keeps a
    // failed deletion from throwing out of TearDown.
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    std::error_code ec;
    std::filesystem::remove_all(_content, ec);
  }
  void Terms(const std::string& language, const std::string& json) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the test goes on.
    std::ofstream(_content / "i18n" / (language + ".json")) << json;
  }
  TextLocalizationManager* Create() {
    return engine::GameObject::Create("Localisation")->AddComponent<TextLocalizationManager>();
  }

 private:
  std::filesystem::path _content;
};

TEST_F(TextLocalizationManagerTest, KeysAreTermsOfTheGamesCategoryAndKeepTheirPlaceholders) {
  // The bare "CRV1" is a decoy: a lookup that left out the category would return "wrong category"
  // instead of "Sign up".
  Terms("en", R"({"Gromvar/CRV1": "Sign up", "CRV1": "wrong category",
                  "Gromvar/Bestiary_Hunt": "Hunt {EnemyCount} {MonsterName}", "Gromvar/ARG": "Wave {0}"})");
  auto* m = Create();
  EXPECT_EQ(m->GetKeyTranslation("CRV1"), "Sign up");
  EXPECT_EQ(m->GetKeyTranslation("Bestiary_Hunt"), "Hunt {EnemyCount} {MonsterName}");
  EXPECT_EQ(m->GetKeyTranslation("ARG"), "Wave {0}");
  // Parameters are the caller's: the library fills them in for the same term.
  EXPECT_EQ(sdk::Localisation::TranslateNamed(TextLocalizationManager::Term("Bestiary_Hunt"),
                                              {{"EnemyCount", "12"}, {"MonsterName", "Puffo"}}),
            "Hunt 12 Puffo");
  EXPECT_EQ(sdk::Localisation::Translate(TextLocalizationManager::Term("ARG"), {"3"}), "Wave 3");
  engine::LogCapture log;
  EXPECT_EQ(m->GetKeyTranslation("NOPE"), "Gromvar/NOPE");  // a missing term shows as itself
  EXPECT_TRUE(log.Contains("Gromvar/NOPE"));
}

TEST_F(TextLocalizationManagerTest, UnlistedCurrentLanguageGivesWayToTheFirstListed) {
  Terms("de", R"({"Gromvar/A": "Hallo"})");
  Terms("fr", R"({"Gromvar/A": "Bonjour"})");
  auto* m = Create();  // "en" is current and has no terms file
  EXPECT_EQ(sdk::Localisation::CurrentLanguage(), "de");
  EXPECT_EQ(m->GetKeyTranslation("A"), "Hallo");
}

TEST_F(TextLocalizationManagerTest, ChangeLanguageByNameOrCodeWithRegionsDropped) {
  Terms("en", R"({"Gromvar/A": "Hello"})");
  Terms("pt", R"({"Gromvar/A": "Ola"})");
  Terms("es-419", R"({"Gromvar/A": "Hola"})");
  auto* m = Create();
  struct Case {
    const char* Name;
    bool Changes;
    const char* Language;
  };
  // The cases run in order on one manager, so a refused change must leave the language of the case
  // before it: "URDU" and the empty name follow "pt-BR" and still expect "pt". "pt-BR" falls back
  // to "pt", while "es-419" keeps its region because the terms file itself has that name.
  const Case cases[] = {{"Portuguese (Brazil)", true, "pt"},
                        {"ENGLISH", true, "en"},
                        {"Spanish (Latin Americas)", true, "es-419"},
                        {"pt-BR", true, "pt"},
                        {"URDU", false, "pt"},
                        {"", false, "pt"}};
  for (const Case& c : cases) {
    EXPECT_EQ(m->ChangeLanguage(c.Name), c.Changes) << c.Name;
    EXPECT_EQ(sdk::Localisation::CurrentLanguage(), c.Language) << c.Name;
  }
  EXPECT_EQ(m->GetKeyTranslation("A"), "Ola");
}

TEST_F(TextLocalizationManagerTest, SetKeyTranslationBindsTheObjectsTextToTheKeysTerm) {
  Terms("en", R"({"Gromvar/VIC1": "Victory!", "Gromvar/DEF2": "Defeat",
                  "Gromvar/REMAINING_TIME_SPINS": "Spins in {SPINTIME}"})");
  Terms("tr", R"({"Gromvar/VIC1": "Zafer!", "Gromvar/DEF2": "Yenilgi",
                  "Gromvar/REMAINING_TIME_SPINS": "Tur {SPINTIME}"})");
  auto* m = Create();
  ASSERT_TRUE(m->ChangeLanguage("en"));
  auto* banner = engine::GameObject::Create("Banner")->AddComponent<engine::Text>();
  // The component exists before the key is set, so SetKeyTranslation has to find and use it; the
  // count of 1 at the end shows that no second one was added.
  auto* localized = banner->GetGameObject().AddComponent<sdk::LocalizedText>();
  m->SetKeyTranslation(&banner->GetTransform(), "VIC1");
  EXPECT_EQ(localized->GetTerm(), "Gromvar/VIC1");
  EXPECT_EQ(banner->GetText(), "Victory!");
  // The component overload, with the term's parameter set afterwards on the same component.
  m->SetKeyTranslation(localized, "REMAINING_TIME_SPINS");
  localized->SetParameter("SPINTIME", "3 h 20 m");
  EXPECT_EQ(banner->GetText(), "Spins in 3 h 20 m");
  // The parameter is not set again after the switch: the new language's "Tur {SPINTIME}" must be
  // filled with the value already held by the component.
  ASSERT_TRUE(m->ChangeLanguage("tr"));
  EXPECT_EQ(banner->GetText(), "Tur 3 h 20 m");
  EXPECT_EQ(banner->GetGameObject().GetComponents<sdk::LocalizedText>().size(), 1u);
}

TEST_F(TextLocalizationManagerTest, SetKeyTranslationOnATextWithoutComponentAddsOne) {
  Terms("en", R"({"Gromvar/DEF2": "Defeat"})");
  auto* m = Create();
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  m->SetKeyTranslation(&label->GetTransform(), "DEF2");
  auto* localized = label->GetGameObject().GetComponent<sdk::LocalizedText>();
  ASSERT_NE(localized, nullptr);
  EXPECT_EQ(localized->GetTerm(), "Gromvar/DEF2");
  EXPECT_EQ(label->GetText(), "Defeat");
  m->SetKeyTranslation(&label->GetTransform(), "DEF2");
  EXPECT_EQ(label->GetGameObject().GetComponents<sdk::LocalizedText>().size(), 1u) << "the same component reused";
}

TEST_F(TextLocalizationManagerTest, SetKeyTranslationWithoutATextIsLoggedAndChangesNothing) {
  Terms("en", R"({"Gromvar/VIC1": "Victory!"})");
  auto* m = Create();
  // This object has a transform but neither a text nor a localised text, so there is nothing to
  // bind the key to.
  auto* empty = engine::GameObject::Create("Empty");
  engine::LogCapture log;
  m->SetKeyTranslation(&empty->GetTransform(), "VIC1");
  EXPECT_EQ(empty->GetComponent<sdk::LocalizedText>(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Empty has no text to show the key VIC1"));
  // The casts pick the overload, since a bare nullptr would fit both pointer types. Each overload
  // logs its own message, and each is expected once.
  m->SetKeyTranslation(static_cast<engine::Transform*>(nullptr), "VIC1");
  m->SetKeyTranslation(static_cast<sdk::LocalizedText*>(nullptr), "VIC1");
  EXPECT_EQ(log.Count("No text object to show the key VIC1"), 1);
  EXPECT_EQ(log.Count("No localised text to show the key VIC1"), 1);
}

// Every localisation key the remote configuration names has a term in every language file.
TEST(TextLocalizationContentTest, RemoteConfigKeysHaveTerms) {
  auto content = std::filesystem::path(GAME_SOURCE_DIR) / "content";
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return engine::json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  };
  std::set<std::string> keys;
  // A std::function held by name lets the lambda call itself for nested objects and arrays.
  std::function<void(const engine::Json&)> walk = [&](const engine::Json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        // Only non-empty strings under these names count as keys. Other values are still walked,
        // because a key may sit deeper inside them.
        static const std::set<std::string> named = {"Name", "RewardName", "ContentTitle", "TimeMessage", "LocKey"};
        if (named.count(it.key()) && it.value().is_string() && !it.value().get<std::string>().empty())
          keys.insert(it.value().get<std::string>());
        walk(it.value());
      }
    } else if (j.is_array()) {
      for (auto& item : j) walk(item);
    }
  };
  // Every environment's configuration, the built-in defaults included.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(content / "remote_config")) {
    if (entry.path().extension() != ".json") continue;
    auto config = read(entry.path());
    ASSERT_TRUE(config && config->is_object()) << entry.path();
    // Piggy-bank item names are shown as they are, not looked up.
    if (config->contains("PiggyBankData")) (*config)["PiggyBankData"].erase("Items");
    walk(*config);
    ++files;
  }
  // Without these two checks an empty folder or a configuration with no keys would let the loop
  // below pass without testing anything.
  ASSERT_GE(files, 1);
  ASSERT_FALSE(keys.empty());
  // Unlike the configuration loop, this one does not filter by extension, so a stray file in the
  // folder fails the test unless it parses as a JSON object.
  for (auto& entry : std::filesystem::directory_iterator(content / "i18n")) {
    auto terms = read(entry.path());
    ASSERT_TRUE(terms && terms->is_object()) << entry.path();
    for (auto& key : keys)
      EXPECT_TRUE(terms->contains(TextLocalizationManager::Term(key))) << key << " in " << entry.path().filename();
  }
}

}  // namespace
