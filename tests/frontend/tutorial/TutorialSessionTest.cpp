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
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Guid.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/support/TestNames.h"
#include "wallet/CashRallyManager.h"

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
  int plays = 0, cardPlays = 0, rallyPlays = 0;
  for (int match = 0;; ++match) {
    OpenMenu();
    visit.EnterMenu();
    ASSERT_TRUE(visit.PlayVisit()) << out.str();
    if (visit.PlayPressed()) {
      ++plays;
      // What the pressed button tells the tutorial: the home page's play, the cash rally's first
      // task's go, or an event card's play.
      GromButton* button = visit.PlayButton();
      if (button == MainMenuUIManager::Instance()->PlayButton()) {
        GromButton::OnPlayButtonPressed.Raise(ChangeMode::Instance()->GetView().Selected);
      } else if (button->GetGameObject().GetName() == "GoButton") {
        ++rallyPlays;
        CashRally::CashRallyManager::Instance()->GoButtonPressed();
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
  // The first match and the co-op match start at the highlighted play button, the trophy road's
  // end at the cash rally's first task, the event mode's at its card.
  EXPECT_EQ(plays, 4);
  EXPECT_EQ(rallyPlays, 1);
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

// What each visit dims on the real menu's home page, read back from the entries themselves, and
// whether a press on the first of them still opens its panel.
struct DimCase {
  const char* Name;
  int Progress, Matches;
  float Trophies;
  const char* Dimmed;  // entries, comma-separated, in list order
  float Alpha;
  bool Pressable;
};

class TutorialDimmingTest : public TutorialSessionTest, public ::testing::WithParamInterface<DimCase> {};

TEST_P(TutorialDimmingTest, TheVisitDimsTheEntriesItsStepDoesNotAllow) {
  const DimCase& c = GetParam();
  SetProgress(c.Progress, c.Matches, c.Trophies);
  OpenMenu();
  TutorialStateMachine* machine = TutorialStateMachine::Instance();
  ASSERT_TRUE(machine);
  std::string names;
  for (const TutorialStateMachine::DimmedPart& p : machine->DimmedParts()) {
    names += (names.empty() ? "" : ",") + p.Name;
    EXPECT_TRUE(p.Shown) << p.Name << ": entries with a fader are dimmed, not hidden";
    EXPECT_FLOAT_EQ(p.Alpha, c.Alpha) << p.Name;
    EXPECT_EQ(p.Interactable, c.Pressable) << p.Name;
  }
  EXPECT_EQ(names, c.Dimmed);
  // The play button and the piggy bank's entry stay bright on every visit.
  engine::Transform* home = MainMenuUIManager::Instance()->GetTransform().Find("Pages/HomePage");
  ASSERT_TRUE(home);
  for (const char* bright : {"PlayButton", "PiggyBankButton"}) {
    engine::Transform* entry = home->Find(bright);
    ASSERT_TRUE(entry) << bright;
    auto* fader = entry->GetGameObject().GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(!fader || (fader->GetAlpha() == 1.0f && fader->IsInteractable())) << bright;
  }
  if (names.empty()) return;
  // A press on a dimmed entry: taken only when the step leaves it interactable.
  const std::string first = names.substr(0, names.find(','));
  auto* button = home->Find(first)->GetGameObject().GetComponent<engine::Button>();
  ASSERT_TRUE(button) << first;
  EXPECT_EQ(button->Click(), c.Pressable) << first;
  CloseMenu();
}

constexpr const char* kFirstGame = "TrophyRoadButton,SeasonPassButton,QuestsButton,BestiaryButton,ChangeModeButton";
constexpr const char* kBestiary = "TrophyRoadButton,SeasonPassButton,QuestsButton,ChangeModeButton";
constexpr const char* kTrophy = "SeasonPassButton,QuestsButton,BestiaryButton,ChangeModeButton";

INSTANTIATE_TEST_SUITE_P(Visits, TutorialDimmingTest,
                         ::testing::Values(DimCase{"intro_match_pending", -1, 0, 0, "", 1, true},
                                           DimCase{"name", 0, 0, 0, kFirstGame, 0.4f, false},
                                           DimCase{"first_match", 1, 0, 0, kFirstGame, 0.4f, false},
                                           DimCase{"bestiary_without_a_match", 2, 0, 0, kFirstGame, 0.4f, false},
                                           DimCase{"bestiary", 2, 1, 0, kBestiary, 0.4f, false},
                                           DimCase{"trophy_road_after_one_match", 3, 1, 50, kBestiary, 0.4f, false},
                                           DimCase{"trophy_road_below_its_trophies", 3, 2, 9, kTrophy, 0.4f, true},
                                           DimCase{"trophy_road", 3, 2, 10, kTrophy, 0.4f, true},
                                           DimCase{"season_pass_too_soon", 4, 2, 10, kTrophy, 0.4f, true},
                                           DimCase{"season_pass", 4, 3, 10, "", 1, true},
                                           DimCase{"wallet_too_soon", 5, 3, 10, "", 1, true},
                                           DimCase{"wallet", 5, 4, 10, kFirstGame, 0, false},
                                           DimCase{"event_mode_too_soon", 6, 4, 60, kFirstGame, 0, false},
                                           DimCase{"event_mode", 6, 5, 60, "", 1, true},
                                           DimCase{"coop", 7, 7, 60, "", 1, true},
                                           DimCase{"all_done", 8, 9, 60, "", 1, true}),
                         testsupport::RowName());

}  // namespace
}  // namespace tutorialtest
