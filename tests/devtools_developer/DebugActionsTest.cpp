// The debug actions on the ads, the mirror and the match: the interstitial shown only when the ad
// SDK has one ready and another loaded after it, the ad-free period started again, the "BG" images'
// mask setting flipped before the mirror draws, and every living bot killed in a running match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "../records/RecordsTestFixture.h"
#include "devtools/developer/AuthoringTools.h"
#include "devtools/developer/DebugOptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/sdk/Ads.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudServicesManager.h"
#include "shop/AdManager.h"

using namespace recordstest;

namespace {

// Starts the record services as a testing environment and runs debug actions by name, waiting for
// each one's task before looking at its effect. The ad tests create the ad manager themselves, and
// the mirror test builds its images and mirror by hand. The bot test needs a running match, so it
// has a fixture of its own further down that sets the same environment. Each fixture clears the
// environment source again when it is torn down.
class DebugActionsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    engine::Settings::Set("app.environment", "testing");
    CloudServicesManager::EnvironmentNameSource = [] { return std::string("testing"); };
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
  void TearDown() override {
    CloudServicesManager::EnvironmentNameSource = nullptr;
    sdk::Ads::Reset();
    RecordsFixture::TearDown();
  }
  // An action name that yields no task fails the test, and the check before the await keeps an
  // empty optional from being dereferenced.
  bool Run(const std::string& action) {
    auto t = DebugOptions::Run(action);
    EXPECT_TRUE(t.has_value()) << action;
    return t && Await(*t, 30);
  }
};

TEST_F(DebugActionsTest, TheInterstitialIsShownOnlyWhenReadyAndAnotherIsLoadedAfter) {
  AdManager::CreateDefault();
  sdk::Ads::Initialize("debug-test-key");
  // The SDK starts with nothing ready. The first run therefore shows nothing and only loads an ad,
  // and the second shows that ad and loads the next, which takes the shown count from 0 to 1.
  ASSERT_FALSE(sdk::Ads::IsInterstitialReady());
  ASSERT_TRUE(Run("ShowInterstitial"));
  EXPECT_EQ(sdk::Ads::InterstitialsShown(), 0) << "none was ready";
  EXPECT_TRUE(sdk::Ads::IsInterstitialReady()) << "one is loaded after the attempt";
  ASSERT_TRUE(Run("ShowInterstitial"));
  EXPECT_EQ(sdk::Ads::InterstitialsShown(), 1);
  EXPECT_TRUE(sdk::Ads::IsInterstitialReady());
}

TEST_F(DebugActionsTest, ResettingTheAdsFirstTimeWritesItAgainFromTheServerTime) {
  AdManager* ads = AdManager::CreateDefault();
  // An old first time is stored beforehand, so the action has something to replace and a skipped
  // write would leave the 2001 text in place.
  PlayerPrefsManager::SetStringPlayerData(AdManager::FirstTimeKey, "2001-01-01 00:00:00");
  ASSERT_TRUE(Run("ResetAdsFirstTime"));
  // The first time is read only once the ad manager reports that it is initialised, and not merely
  // when the action's task has ended.
  ASSERT_TRUE(PumpUntil([&] { return ads->IsInitialized(); }));
  const std::string first = PlayerPrefsManager::GetStringPlayerData(AdManager::FirstTimeKey);
  EXPECT_NE(first, "2001-01-01 00:00:00");
  EXPECT_TRUE(engine::DateTime::Parse(first).has_value()) << first;
  EXPECT_FALSE(ads->GetIsAdFreeTimeParsed()) << "a fresh first time starts the ad-free period again";
}

TEST_F(DebugActionsTest, QMirrorFlipsTheMaskOfEveryBGImageThenDraws) {
  engine::Image* bgA = engine::GameObject::Create("BG")->AddComponent<engine::Image>();
  // Deactivated below, this image shows that the action's search also covers objects that are not
  // active.
  engine::GameObject* hidden = engine::GameObject::Create("BG");
  engine::Image* bgB = hidden->AddComponent<engine::Image>();
  hidden->SetActive(false);
  engine::Image* other = engine::GameObject::Create("Background")->AddComponent<engine::Image>();
  // The action is given no mirror, yet it must draw into this one, so the mirror has to exist
  // before the run and have room for at least one material.
  AuthoringTools::QMirror mirror;
  mirror.materials.resize(1);
  ASSERT_TRUE(Run("QMirrorq"));
  EXPECT_FALSE(bgA->GetMaskable());
  EXPECT_FALSE(bgB->GetMaskable()) << "inactive images too";
  EXPECT_TRUE(other->GetMaskable());
  EXPECT_EQ(mirror.materials[0].Floats.count("Horizontal"), 1u) << "the mirror drew after the flip";
  EXPECT_EQ(mirror.materials[0].Colors.count("_Color"), 1u);
  ASSERT_TRUE(Run("QMirrorq"));
  EXPECT_TRUE(bgA->GetMaskable()) << "a second run flips it back";
  EXPECT_TRUE(bgB->GetMaskable());
}

}  // namespace

namespace matchtest {
namespace {

// Extends the match fixture with the testing environment. The environment source is set before the
// match is set up, so it is already in place for whatever that set-up starts, and it is cleared
// only after the match is torn down.
class KillAllAIPlayersTest : public MatchFixture {
 protected:
  void SetUp() override {
    CloudServicesManager::EnvironmentNameSource = [] { return std::string("testing"); };
    MatchFixture::SetUp();
    engine::Settings::Set("app.environment", "testing");
  }
  void TearDown() override {
    MatchFixture::TearDown();
    CloudServicesManager::EnvironmentNameSource = nullptr;
  }
};

TEST_F(KillAllAIPlayersTest, EveryLivingBotDiesAndTheLocalHeroLives) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  std::vector<Player*> bots;
  Player* local = nullptr;
  for (Player* hero : Heroes()) {
    if (hero->IsLocalPlayer())
      local = hero;
    else
      bots.push_back(hero);
  }
  ASSERT_NE(local, nullptr);
  // The hunt match has to hold exactly three bots here, because the count of log lines below
  // depends on it.
  ASSERT_EQ(bots.size(), 3u);
  // The capture starts before the action, since each kill is counted by the line it logs.
  engine::LogCapture log;
  auto run = DebugOptions::Run("KillAllAIPlayers");
  ASSERT_TRUE(run.has_value());
  // The task moves forward only while the match is being run, so the wait goes through the
  // fixture's loop.
  ASSERT_TRUE(RunUntil([&] { return run->IsDone(); }, 5));
  EXPECT_TRUE(run->Result());
  RunFor(0.2);
  for (Player* bot : bots) EXPECT_TRUE(bot->IsDead());
  EXPECT_FALSE(local->IsDead());
  EXPECT_EQ(log.Count("Auto killing all ai"), 3);
  // Nobody left to kill: a second run kills nothing.
  log.Clear();
  auto again = DebugOptions::Run("KillAllAIPlayers");
  ASSERT_TRUE(RunUntil([&] { return again->IsDone(); }, 5));
  EXPECT_EQ(log.Count("Auto killing all ai"), 0);
}

}  // namespace
}  // namespace matchtest
