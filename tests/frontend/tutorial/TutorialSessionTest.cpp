// A whole new player's menu tutorial in the real main menu: after the intro match, nine menu visits
// with a match after each, the scripted player following only the screen. The matches here are the
// service's own counted matches (their trophies) and the records the end of a match writes (the
// played count, the first-match flag, piggy savings), standing in for the matches the app session
// plays; a play press is what the tutorial hears of it.
#include <sstream>

#include "TutorialFixture.h"
#include "app/session/TutorialSteps.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "frontend/BottomBarControl.h"
#include "frontend/ChangeMode.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/MenuScenes.h"
#include "frontend/SimulatedLoadingBar.h"
#include "platform/engine/Guid.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "services/RemoteConfigDataManager.h"

namespace tutorialtest {
namespace {

class TutorialSessionTest : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    ASSERT_TRUE(ContentLoader::LoadInto(*catalogue, engine::Application::ContentPath()).empty());
    // The menu scene builds its own machine.
    engine::World::DestroyImmediate(&Machine->GetGameObject());
    Machine = nullptr;
  }
  // The main menu as its scene builds it, its loading screen over.
  void OpenMenu() {
    PlayerPrefsManager::SetMainMenuCountOnSession(PlayerPrefsManager::MainMenuCountOnSession() + 1);
    MenuScenes::BuildMainMenu();
    RunFor(1.0);
    ASSERT_TRUE(BottomBarControl::Instance() && BottomBarControl::Instance()->IsReady());
    SimulatedLoadingBar::OnLoadingBarCompleted.Raise();
  }
  void CloseMenu() {
    if (MainMenuUIManager* menu = MainMenuUIManager::Instance())
      engine::World::DestroyImmediate(&menu->GetGameObject());
  }
  void MatchEnds() {
    EarnCounters(14, 1);
    // The first match's kills reach the bestiary's first milestone of its first species.
    const auto& bestiary = RemoteConfigDataManager::Instance()->BestiaryRewardData.BestiaryGeneralData;
    if (!bestiary.empty() && Basic().BasicData.Data.TotalPlayedMatch == 0)
      Hub().BestiaryDataController->SetPlayerBestiaryHuntValue(bestiary.front().HuntCount[0],
                                                                bestiary.front().EnemyType);
    BasicCloudSaveDataController& basic = Basic();
    basic.BasicData.Data.TotalPlayedMatch += 1;
    basic.SetFirstMatchCompleted();
    // The bank is the service's: the saving a match leaves is seeded there, then read back.
    _saving += 0.1;
    auto seeded = Call("seedTestingDollars", {{"piggySaving", _saving}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(seeded.IsSuccess()) << seeded.Reply.dump();
    recordstest::Await(Hub().PiggyBankController->UpdateData());
    PlayerPrefsManager::SetIsPiggyBankSavingGainedLastSession(true);
    recordstest::Await(basic.SavePlayerBasicData());
    recordstest::Await(Hub().BankDataController->UpdateData());
  }
  double _saving = 0;
};

TEST_F(TutorialSessionTest, ANewPlayerIsLedFromTheNameToTheCoopModeInEightMatches) {
  Flags() = PlayerTutorialProgressData{};
  Flags().IsGamePlayCompleted = true;  // the intro match
  Basic().BasicData.Data.TotalPlayedMatch = 0;
  PlayerPrefsManager::SetMainMenuCountOnSession(0);
  std::ostringstream out;
  session::TutorialSession visit(out, "Rookie");
  int plays = 0, cardPlays = 0;
  for (int match = 0;; ++match) {
    OpenMenu();
    visit.EnterMenu();
    ASSERT_TRUE(visit.PlayVisit()) << out.str();
    if (visit.PlayPressed()) {
      ++plays;
      // What the pressed button tells the tutorial: the home page's play, or an event card's.
      if (visit.PlayButton() == MainMenuUIManager::Instance()->PlayButton()) {
        GromButton::OnPlayButtonPressed.Raise(ChangeMode::Instance()->GetView().Selected);
      } else {
        ++cardPlays;
        TutorialPanelEvents::OnPlayEventButtonPressed.Raise();
      }
    }
    visit.LeaveMenu();
    CloseMenu();
    if (match == 8) break;
    MatchEnds();
  }
  // The first match and the co-op match start at the highlighted play button, the event mode's at
  // its card's.
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(cardPlays, 1);
  SCOPED_TRACE(out.str());
  const PlayerTutorialProgressData& f = Flags();
  EXPECT_EQ(Basic().GetTutorialState(), 8);
  EXPECT_TRUE(f.IsPiggyTutorialComplete);
  EXPECT_EQ(Basic().GetPlayerBasicData(), "Rookie");
  // The piggy step's spin was granted by the service and spent by the wheel.
  EXPECT_NE(out.str().find("piggy step: spins before"), std::string::npos);
  DrainSaves();
  auto bank = Stored(GromvarConstants::CloudDataConstants::CS_PlayerBankData);
  ASSERT_TRUE(bank);
  EXPECT_EQ((*bank)["PiggyWheel"].get<int>(), 0);
  auto stored = Stored(GromvarConstants::CloudDataConstants::CS_PlayerBasicData);
  ASSERT_TRUE(stored);
  EXPECT_TRUE((*stored)["TutorialProgressData"]["IsCoopEventCompleted"].get<bool>());
  // The bestiary step scrolled to the claimable row and pressed its claim button.
  EXPECT_NE(out.str().find("Beastiary sub-step 2, highlight ClaimButton"), std::string::npos);
  // The event step pressed the events tab and went to its card's play.
  EXPECT_NE(out.str().find("presses EventsTab"), std::string::npos);
  EXPECT_NE(out.str().find("goes to press PlayButton"), std::string::npos);
  EXPECT_TRUE((*stored)["TutorialProgressData"]["IsSurviveStateCompleted"].get<bool>());
  // The co-op step pressed the mode choice's button, then the co-op mode's.
  EXPECT_NE(out.str().find("presses ChangeModeButton"), std::string::npos);
  EXPECT_NE(out.str().find("presses Mode/"), std::string::npos);
}

}  // namespace
}  // namespace tutorialtest
