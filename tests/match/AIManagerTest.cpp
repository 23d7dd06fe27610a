/*
 * Checks how many bots a match gets, which heroes they take and in what order they receive their
 * play styles. The bot count is asked for directly once the player's record is set. Hero choices
 * come from bans and predefined lists put into the shared remote config, and are read back from
 * the heroes of a started match. Two further tests create the manager by hand and call its
 * choosing methods without a match. The config has to be filled before the match starts or
 * SpawnAIS runs, since later edits count only after another SpawnAIS.
 */
#include "MatchFixture.h"
#include "services/RemoteConfigDataManager.h"

namespace matchtest {
namespace {

struct BotCountCase {
  Enums::GameMode Mode;
  bool IntroCompleted;
  int Finished;
  int Bots;
};

std::string CaseName(const BotCountCase& c) {
  return testsupport::JoinName(c.Mode, c.IntroCompleted ? "" : "IntroNotDone", c.Finished, "finished");
}

class BotCountTest : public MatchFixture, public ::testing::WithParamInterface<BotCountCase> {};

TEST_P(BotCountTest, TheBotCountFollowsTheModeAndTheMatchesFinished) {
  const BotCountCase& c = GetParam();
  // The last two counts differ on purpose: with 0 finished, Hunt expects 1 bot, while a count
  // taken from the last argument, 1, would give 3.
  SetPlayer(c.IntroCompleted, c.Finished, c.Finished + 1);
  EXPECT_EQ(AIManager::BotCount(c.Mode), c.Bots);
}

// Until the intro is completed there are no bots, even with 4 matches finished. After it, Hunt
// goes from 1 bot to 3 with the first finished match, Coop stays at 1, and the other modes listed
// have none.
INSTANTIATE_TEST_SUITE_P(
    Table, BotCountTest,
    ::testing::Values(BotCountCase{Enums::GameMode::Hunt, false, 4, 0},
                      BotCountCase{Enums::GameMode::Coop, false, 4, 0}, BotCountCase{Enums::GameMode::Hunt, true, 0, 1},
                      BotCountCase{Enums::GameMode::Hunt, true, 1, 3}, BotCountCase{Enums::GameMode::Hunt, true, 20, 3},
                      BotCountCase{Enums::GameMode::Coop, true, 0, 1}, BotCountCase{Enums::GameMode::Coop, true, 9, 1},
                      BotCountCase{Enums::GameMode::SurvivorIO, true, 3, 0},
                      BotCountCase{Enums::GameMode::BounterHunter, true, 3, 0},
                      BotCountCase{Enums::GameMode::Try, true, 3, 0},
                      BotCountCase{Enums::GameMode::HardcoreHunt, true, 3, 0}),
    testsupport::RowName());

struct BotHeroCase {
  Enums::GameMode Mode;
  std::vector<int> Predefined;
  std::vector<int> Expected;  // -1: any allowed hero
};

std::string CaseName(const BotHeroCase& c) { return testsupport::JoinName(c.Mode, "Remote", c.Predefined); }

class BotHeroChoiceTest : public MatchFixture, public ::testing::WithParamInterface<BotHeroCase> {};

TEST_P(BotHeroChoiceTest, BotsTakeThePredefinedHeroesOfTheModeAndPlayCountThenRandomOnes) {
  const BotHeroCase& c = GetParam();
  SetPlayer(true, 5, 5);
  GameModePredefinedAIData entry;
  entry.Id = c.Mode;
  entry.BannedHeroes = {2, 4};
  // The player's count is 5, so the second list applies; heroes 11 to 13 would show that the wrong
  // list was taken.
  entry.HeroData = {{4, {11, 12, 13}}, {5, c.Predefined}};
  RemoteConfigDataManager::Instance()->RemoteAISelectedCharacterData.Modes = {entry};
  StartMatch(c.Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  std::vector<int> chosen;
  for (Player* hero : Heroes())
    if (!hero->IsRealPlayer()) chosen.push_back(hero->PlayerNetworkObjectData()->SelectedHero());
  ASSERT_EQ(chosen.size(), c.Expected.size());
  // Predefined heroes are handed out by position. Hunt has three bots: with {7, 8} the third is
  // random, and with four heroes listed the 10 is left over.
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (c.Expected[i] >= 0) {
      EXPECT_EQ(chosen[i], c.Expected[i]) << i;
    } else {
      EXPECT_NE(chosen[i], 2);
      EXPECT_NE(chosen[i], 4);
      EXPECT_LT(chosen[i], 17);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BotHeroChoiceTest,
                         ::testing::Values(BotHeroCase{Enums::GameMode::Hunt, {7, 8}, {7, 8, -1}},
                                           BotHeroCase{Enums::GameMode::Hunt, {7, 8, 9, 10}, {7, 8, 9}},
                                           BotHeroCase{Enums::GameMode::Hunt, {}, {-1, -1, -1}},
                                           BotHeroCase{Enums::GameMode::Coop, {6, 9}, {6}},
                                           BotHeroCase{Enums::GameMode::Coop, {}, {-1}}),
                         testsupport::RowName());

TEST_F(MatchFixture, RandomBotHeroesAvoidTheBannedOnesAndNoneIsLeftWhenAllAre) {
  SetPlayer(true, 5, 5);
  engine::GameObject::Create("AIManager")->AddComponent<AIManager>();
  GameModePredefinedAIData entry;
  entry.Id = Enums::GameMode::None;
  // Heroes 0 to 16 are banned except 5, which leaves a single possible result.
  for (int i = 0; i < 17; ++i)
    if (i != 5) entry.BannedHeroes.push_back(i);
  RemoteConfigDataManager::Instance()->RemoteAISelectedCharacterData.Modes = {entry};
  App()->SetCurrentGameMode(Enums::GameMode::None);
  AIManager* bots = AIManager::Instance();
  bots->SpawnAIS();
  // Repeated draws, since a single one could give 5 by chance even if the bans were ignored.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bots->SelectRandomEnemy(), 5);
  entry.BannedHeroes.push_back(5);
  // The config holds its own copy of the entry, so the added ban has to be assigned again, and
  // SpawnAIS run again to take it in.
  RemoteConfigDataManager::Instance()->RemoteAISelectedCharacterData.Modes = {entry};
  bots->SpawnAIS();
  engine::LogCapture log;
  EXPECT_EQ(bots->SelectRandomEnemy(), -1);
  EXPECT_TRUE(log.Contains("No available numbers to select."));
}

TEST_F(MatchFixture, BotStylesAreHandedOutInTheirFixedOrder) {
  engine::GameObject::Create("AIManager")->AddComponent<AIManager>();
  AIManager* bots = AIManager::Instance();
  std::vector<AIPlayStyles> styles;
  // Five requests go one past the four different styles, showing that Normal is repeated and the
  // order does not start over.
  for (int i = 0; i < 5; ++i) {
    const AIStyleData* style = bots->GetAIStyle();
    ASSERT_NE(style, nullptr);
    styles.push_back(style->AIStyle);
  }
  EXPECT_EQ(styles, (std::vector<AIPlayStyles>{AIPlayStyles::PlayerChallenger, AIPlayStyles::Attack,
                                               AIPlayStyles::Defense, AIPlayStyles::Normal, AIPlayStyles::Normal}));
}

}  // namespace
}  // namespace matchtest
