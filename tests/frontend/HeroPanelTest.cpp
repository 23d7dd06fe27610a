// The hero page against the embedded service: the stat rules, and what a press of the upgrade button
// does with tokens short, gold short, both, at the maximum level, enough, and when the service
// refuses what the page believed: only the service's reply moves the tokens, the level and the gold.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "../services/AnalyticsFixture.h"
#include "common/CharacterData.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "frontend/GromButton.h"
#include "frontend/HeroPanelController.h"
#include "match/QuestManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "shop/OfferManager.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// Health compounds by a tenth a level: base 100 gives 100 at level 0, 100 * 1.1 * 1.1 = 121 at
// level 2 and 133.1 at level 3. Damage adds one flat point a level, so 10 becomes 11 at level 1.
TEST(HeroPanelRules, HealthGrowsATenthAndDamageOneALevel) {
  CharacterData hero;
  hero.CharacterSkillStatsData.Stats = {Stat{Enums::StatTypes::Health, 100}, Stat{Enums::StatTypes::Damage, 10}};
  EXPECT_FLOAT_EQ(HeroPanelController::StatValue(hero, Enums::StatTypes::Health, 0), 100);
  EXPECT_FLOAT_EQ(HeroPanelController::StatValue(hero, Enums::StatTypes::Health, 2), 121);
  // The gain from level 2 to 3 is 133.1 - 121 = 12.1, and the cast drops the fraction.
  EXPECT_EQ(static_cast<int>(HeroPanelController::StatValue(hero, Enums::StatTypes::Health, 3) - 121), 12);
  EXPECT_FLOAT_EQ(HeroPanelController::StatValue(hero, Enums::StatTypes::Damage, 1), 11);
  // The hero has no Range entry, and a missing stat reads 0 at whatever level is asked here.
  EXPECT_FLOAT_EQ(HeroPanelController::StatValue(hero, Enums::StatTypes::Range, 5), 0);
}

TEST(HeroPanelRules, TheTokenBarReadsHeldOverNeededAndFillsAtMaximum) {
  LevelUpRequirementData table;
  // A row holds its name, its gold price and its token price. A stored level indexes the row that
  // pays for leaving it, so level 0 costs 100 gold and 10 tokens, and level 3, the table's length,
  // has no row left and is the maximum.
  table.LevelUpRequirementDatas = {{"1", 100, 10}, {"2", 200, 0}, {"3", 300, 30}};
  const auto half = HeroPanelController::TokenView(5, 0, table);
  EXPECT_EQ(half.ProgressText, "5 / 10");
  EXPECT_FLOAT_EQ(half.TokenFill, 0.5f);
  EXPECT_FLOAT_EQ(HeroPanelController::TokenView(3, 1, table).TokenFill, 1.0f);  // a row needing none
  const auto max = HeroPanelController::TokenView(7, 3, table);
  EXPECT_EQ(max.ProgressText, "");
  EXPECT_FLOAT_EQ(max.TokenFill, 1.0f);
  // Prices are inclusive: 9 tokens of 10 fall short, and 99 gold of 100 falls short once the
  // tokens suffice, while holding exactly 10 and 100 is enough.
  EXPECT_EQ(HeroPanelController::CheckUpgrade(9, 0, 500, table), HeroPanelController::UpgradeCheck::TokensShort);
  EXPECT_EQ(HeroPanelController::CheckUpgrade(10, 0, 99, table), HeroPanelController::UpgradeCheck::GoldShort);
  EXPECT_EQ(HeroPanelController::CheckUpgrade(10, 0, 100, table), HeroPanelController::UpgradeCheck::Ready);
  // At the maximum no row is left to pay, so neither 99 tokens nor a million gold changes the
  // answer.
  EXPECT_EQ(HeroPanelController::CheckUpgrade(99, 3, 1e6, table), HeroPanelController::UpgradeCheck::MaxLevel);
}

// One row of the press table. Amounts are offsets from the price in the shipped table, so a case
// keeps its meaning when the content's prices change.
struct PressCase {
  const char* Name;
  int Level;            // stored level; -1: the table's length
  int TokensOffset;     // held tokens against the row's price
  int GoldOffset;       // gold against the row's price
  int ServerTokensCut;  // the service holds this many tokens fewer than the page believes
  // Read after the hero is selected and before a press. It follows tokens and level but not gold:
  // the gold-short case still shows the button.
  bool UpgradeShown;
  bool OfferRequested;
  bool Upgraded;
  int HeroUpgradedEvents;  // of two presses: each refused at once raises it, one sent to the service once
};

// The hero page's world: shipped content, started services and loaded records, with Store to put
// hero "0" and the bank into a known state both in the service and in the controllers the page
// reads.
class HeroPanelWorld : public AnalyticsFixture {
 protected:
  void SetUp() override {
    // RecordsFixture is named outright, so a SetUp of the class between would be passed over. The
    // analytics are built further down, once the catalogue has its content. A failed ASSERT in
    // here keeps the test body from running.
    RecordsFixture::SetUp();
    auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    ASSERT_TRUE(ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty());
    BuildAnalytics();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
  HeroesProgressCloudSaveDataController& Heroes() { return *Hub().HeroProgressDataController; }
  PlayerBankCloudSaveController& Bank() { return *Hub().BankDataController; }
  // Puts hero "0" and the gold in place. It returns void because ASSERT_TRUE needs that of the
  // function it stands in.
  void Store(int level, int tokens, int64_t gold) {
    // The record is written whole, with hero "0" as its only entry, so the tests can read the hero
    // back at index 0.
    WriteRaw(CloudDataConstants::CS_PlayerCharacterData,
             engine::Json{{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", level}, {"Token", tokens}}}}}.dump());
    const auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    const int64_t now = bank ? bank->value("PlayerGold", int64_t{0}) : 0;
    // The bank call takes a difference, not a balance: with 500 stored and 120 wanted it sends
    // -380. An equal balance sends nothing, and a bank not yet stored counts as 0.
    if (gold != now)
      ASSERT_TRUE(Call("updateBankData", {{"amount", gold - now}, {"field", 0}, {"requestId", engine::NewGuid()}})
                      .Reply.get<bool>());
    // The writes above went to the service, so both controllers are updated before the page reads
    // them.
    Await(Heroes().UpdateData());
    Await(Bank().UpdateData());
  }
};

// WithParamInterface rather than TestWithParam, because the world is already a gtest fixture and a
// second Test base would clash.
class HeroPanelPressTest : public HeroPanelWorld, public ::testing::WithParamInterface<PressCase> {};

// Stages one case, presses twice, waits for the service and then compares its stored records with
// the page. Expected amounts are worked out from the row's price, not written as fixed numbers.
TEST_P(HeroPanelPressTest, OnlyTheServiceReplyMovesTokensLevelAndGold) {
  const PressCase& c = GetParam();
  const LevelUpRequirementData& table = RemoteConfigDataManager::Instance()->GetLevelUpRequirementData();
  const int rows = static_cast<int>(table.LevelUpRequirementDatas.size());
  ASSERT_GT(rows, 0);
  const int level = c.Level < 0 ? rows : c.Level;
  // The maximum level has no row of its own, so the last one lends its prices: with 10 rows, level
  // 10 uses row 9. Holding 50 more than those prices shows that the level, not a shortage, stops
  // the press.
  const LevelUpRequirement& row = table.LevelUpRequirementDatas[static_cast<size_t>(std::min(level, rows - 1))];
  const int tokens = row.CharacterToken + c.TokensOffset;
  const int64_t gold = row.Gold + c.GoldOffset;
  Store(level, tokens - c.ServerTokensCut, gold);
  // The page's copy may believe more than the service holds (a grant it has not seen refused).
  if (c.ServerTokensCut) Heroes().SetPlayerCharacterData("0", c.ServerTokensCut, -1);

  auto* panel = engine::GameObject::Create("HeroPage")->AddComponent<HeroPanelController>();
  HeroPanelController::Parts parts;
  parts.Upgrade = engine::GameObject::Create("Upgrade")->AddComponent<GromButton>();
  // Only the upgrade button is wired; the other parts keep their defaults.
  panel->Wire(parts);
  engine::Engine::StepFrames(2);
  panel->SelectHunter(0, "0", true);
  EXPECT_EQ(panel->GetView().UpgradeShown, c.UpgradeShown);

  int offers = 0, upgradedEvents = 0;
  // Only gold offers count, so a request for another offer type would leave this at 0.
  auto offerSub = OfferManager::OnOfferPanelView.Subscribe([&](OfferType t) { offers += t == OfferType::Gold; });
  auto upgradedSub = TutorialEvents::OnHeroUpgraded.Subscribe([&] { ++upgradedEvents; });
  // Called directly instead of through the button, so the check also runs in the cases where the
  // button is hidden.
  panel->UpgradeHunter();
  panel->UpgradeHunter();  // a double tap: while the first is with the service it does nothing
  // The reply must be in and the saves finished before the stored records are read below.
  ASSERT_TRUE(PumpUntil([panel] { return !panel->GetView().UpgradeInFlight; }));
  ASSERT_TRUE(DrainSaves());

  // Whether an offer was asked for matters, not how often, since each of the two presses may ask.
  EXPECT_EQ(offers > 0, c.OfferRequested);
  EXPECT_EQ(upgradedEvents, c.HeroUpgradedEvents);
  const auto stored = *Stored(CloudDataConstants::CS_PlayerCharacterData);
  const auto& hero = stored.at("CharacterProgressDatas").at(0);
  const int64_t storedGold = Stored(CloudDataConstants::CS_PlayerBankData)->value("PlayerGold", int64_t{0});
  if (c.Upgraded) {
    // One upgrade is paid despite two presses: at a price of 10 tokens and 100 gold, the "enough"
    // case starts with 11 and 110 and ends with 1 and 10. The default of -1 makes a missing field
    // fail.
    EXPECT_EQ(hero.value("Level", -1), level + 1);
    EXPECT_EQ(hero.value("Token", -1), tokens - row.CharacterToken);
    EXPECT_EQ(storedGold, gold - row.Gold);
    // Stored levels count from 0 and shown ones from 1, so an upgrade from stored level 0 reads
    // "Lv. 2".
    EXPECT_EQ(panel->GetView().Level, "Lv. " + std::to_string(level + 2));
  } else {
    EXPECT_EQ(hero.value("Level", -1), level);
    // The service keeps its own count, which in the refused case is one below what the page
    // believed.
    EXPECT_EQ(hero.value("Token", -1), tokens - c.ServerTokensCut);
    EXPECT_EQ(storedGold, gold);
    EXPECT_EQ(panel->GetView().Level, "Lv. " + std::to_string(level + 1));
  }
  // The page shows what the service holds.
  EXPECT_EQ(Heroes().GetPlayerCharacterData("0").Level, hero.value("Level", -1));
  EXPECT_EQ(static_cast<int64_t>(Bank().GetBankData(Enums::RewardType::Gold)), storedGold);
}

// "both short" expects no gold offer, so missing tokens are reported ahead of missing gold.
// "refused by the service" passes the page's check with exactly the token price while the service
// holds one fewer, so the press is sent and only the reply stops it.
INSTANTIATE_TEST_SUITE_P(Cases, HeroPanelPressTest,
                         ::testing::Values(PressCase{"tokens short", 0, -1, 100, 0, false, false, false, 2},
                                           PressCase{"gold short", 0, 0, -1, 0, true, true, false, 2},
                                           PressCase{"both short", 0, -1, -1, 0, false, false, false, 2},
                                           PressCase{"maximum level", -1, 50, 50, 0, false, false, false, 0},
                                           PressCase{"enough", 0, 1, 10, 0, true, false, true, 1},
                                           PressCase{"refused by the service", 0, 0, 10, 1, true, false, false, 1}),
                         testsupport::RowName());

// An upgrade the service made advances the hero-upgrade quest (saved with the quest record) and
// sends the upgrade's analytics with the new level, the tokens left and the gold it cost; the page's
// opening, a select and its leaving send theirs with the match hero.
TEST_F(HeroPanelWorld, AnUpgradeAdvancesItsQuestAndThePageSendsItsAnalytics) {
  // The quest manager has to exist before the upgrade to count it.
  QuestManager* quests = QuestManager::CreateDefault();
  ASSERT_NE(quests, nullptr);
  const LevelUpRequirementData& table = RemoteConfigDataManager::Instance()->GetLevelUpRequirementData();
  ASSERT_FALSE(table.LevelUpRequirementDatas.empty());
  const LevelUpRequirement& row = table.LevelUpRequirementDatas.front();
  // The surplus of 3 tokens is what hero_token must report after the price is paid.
  Store(0, row.CharacterToken + 3, row.Gold + 5);
  std::vector<std::string> sent;
  // What was sent is read from the log: the text after the mark is kept, which begins with the
  // event's name.
  const int sink = engine::Debug::AddSink([&](const engine::LogEntry& e) {
    const std::string mark = "Sending analytics data: </color>";
    if (const size_t at = e.Text.find(mark); at != std::string::npos) sent.push_back(e.Text.substr(at + mark.size()));
  });
  auto* panel = engine::GameObject::Create("HeroPage")->AddComponent<HeroPanelController>();
  HeroPanelController::Parts parts;
  parts.Upgrade = engine::GameObject::Create("Upgrade")->AddComponent<GromButton>();
  panel->Wire(parts);
  engine::Engine::StepFrames(2);
  panel->HeroPanelActive(Enums::MenuState::Hero);
  // This select is expected to send no event: the list below has a single hero_select, after the
  // upgrade, which comes from the call without arguments.
  panel->SelectHunter(0, "0", true);
  panel->UpgradeHunter();
  ASSERT_TRUE(PumpUntil([panel] { return !panel->GetView().UpgradeInFlight; }));
  ASSERT_TRUE(DrainSaves());
  GromvarAnalyticsController* analytics = CloudAnalyticsController::Product();
  ASSERT_NE(analytics, nullptr);
  // A copy, taken before the select and the leaving send events of their own.
  const engine::Json upgrade = analytics->parameters;
  panel->SelectHunter();
  panel->HeroPanelActive(Enums::MenuState::Home);
  // The sink writes into a local vector, so it has to go before the test returns.
  engine::Debug::RemoveSink(sink);

  EXPECT_EQ(upgrade.value("hero_id", -1), 0);
  EXPECT_EQ(upgrade.value("hero_lvl", -1), 1);
  EXPECT_EQ(upgrade.value("hero_token", -1), 3);
  // The cost is sent as a negative amount, a price of 100 as -100.
  EXPECT_EQ(upgrade.value("upgrade_cost", 0), -row.Gold);
  const std::vector<std::string> expected = {"heroes_page_open", "hero_upgrade", "hero_select", "hero_page_end"};
  std::vector<std::string> heroEvents;
  // A name counts only when the line ends or a space follows it, so a longer event name starting
  // with the same letters is not taken for it. Other events are skipped, and the order of sending
  // is kept.
  for (const std::string& line : sent)
    for (const std::string& name : expected)
      if (line.rfind(name, 0) == 0 && (line.size() == name.size() || line[name.size()] == ' '))
        heroEvents.push_back(name);
  EXPECT_EQ(heroEvents, expected);
  // The quest of the hero's type counted one upgrade, and the service holds it.
  QuestsCloudSaveDataController& record = *Hub().QuestsDataController;
  const int entry = record.FindQuestData(Enums::QuestType::PlayerEvents, Enums::QuestSaveType::General, "HeroUpgrade");
  ASSERT_GE(entry, 0);
  EXPECT_EQ(record.GetPlayerQuestData(entry).CurrentAmount, 1);
  // The stored record is read as well, because the count above comes from the controller's copy.
  const auto stored = Stored(CloudDataConstants::CS_PlayerQuestData);
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->dump().find("HeroUpgrade"), std::string::npos);
}

}  // namespace
