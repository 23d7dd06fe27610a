// The main menu frame: the bar's start on Home, tab presses and their guard, the UI states and what
// they do to the frame, the Events tab's unlock and its cards, the Shop badge, and the play flow's
// outcomes.
#include <functional>
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "frontend/BottomBarControl.h"
#include "frontend/BottomBarTab.h"
#include "frontend/EventsPanelController.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuCharacterRotator.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/tutorial/TutorialMenu.h"
#include "match/MainApp.h"
#include "platform/engine/Input.h"
#include "progression/BestiaryUIControl.h"
#include "progression/GromWheel.h"
#include "progression/GromWheelProgress.h"
#include "progression/PiggyBankManager.h"
#include "progression/SPQuestControl.h"
#include "progression/SeasonPassControl.h"
#include "progression/SeasonPassOffers.h"
#include "progression/TrophyPassControl.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "shop/Requests.h"
#include "shop/ShopPanel.h"

namespace matchtest {
namespace {

// Drives the built main menu the way a player would, through clicks, pointer input and state
// changes, then steps game time and reads the frame back. The fixture collects page changes in
// Pages, and Ready waits for the bar to settle on its first page. The derived fixtures add tables
// of cases for UI states, the Events tab, the play flow, hero dragging and event cards. Tests that
// depend on remote config or saved trophies write those records first and then raise
// OnCloudSaveDataLoaded, which makes the menu recompute. Clicks and SetUIState are mostly checked
// at once, while page moves and slides need RunFor first.
class MainMenuTest : public MatchFixture {
 protected:
  // The subscription is made before any game time runs in the test, so Pages also catches the
  // bar's own first selection of Home. Tests that care about later presses clear the list first.
  void SetUp() override {
    MatchFixture::SetUp();
    _pages = BottomBarControl::OnPanelChanged.Subscribe([this](Enums::MenuState s) { Pages.push_back(s); });
  }
  BottomBarControl* Bar() const { return BottomBarControl::Instance(); }
  MainMenuUIManager* Menu() const { return MainMenuUIManager::Instance(); }
  // Polls until the bar exists, accepts presses and has a selected tab, giving up after the limit
  // of 2. A timeout comes back as false, so callers wrap it in ASSERT_TRUE; going on without it
  // would leave tab presses to be ignored by the bar's guard.
  bool Ready() {
    return RunUntil([this] { return Bar() && Bar()->IsReady() && Bar()->ActiveIndex() >= 0; }, 2);
  }

  // Pages in the order they were announced, repeats included.
  std::vector<Enums::MenuState> Pages;
  // Declared after Pages, so it is destroyed before the vector that its callback writes to.
  engine::Subscription _pages;
};

TEST_F(MainMenuTest, TheBarSelectsHomeHalfASecondAfterItStartsAndShowsItsPage) {
  ASSERT_NE(Bar(), nullptr);
  EXPECT_FALSE(Bar()->IsReady());
  // The state already reads Home before a tab has been selected, so it can't be used to tell
  // whether the bar has started. Ready checks ActiveIndex for that.
  EXPECT_EQ(Bar()->CurrentMenuState(), Enums::MenuState::Home);
  ASSERT_TRUE(Ready());
  // The start-up wait of 0.5 is followed by a full page move before the bar is ready. The
  // tolerance covers the frame steps of the polling.
  EXPECT_NEAR(engine::Time::GameTime(), 0.5 + BottomBarControl::PageMoveSeconds, 0.1);
  EXPECT_EQ(Pages, (std::vector<Enums::MenuState>{Enums::MenuState::Home}));
  EXPECT_EQ(Bar()->ActiveIndex(), BottomBarControl::HomeIndex);
  // Home's page is centred when the row is at x 0; the other pages are reached by shifting the
  // whole row.
  EXPECT_NEAR(Bar()->PageRow()->GetTransform().GetLocalPosition().x, 0, 0.01);
  EXPECT_EQ(Menu()->UIState(), Enums::UIState::Home);
}

TEST_F(MainMenuTest, ATabPressMovesThePagesAndASecondPressWhileTheyMoveIsIgnored) {
  ASSERT_TRUE(Ready());
  // Drops the Home entry from start-up, so the list compared below holds just what the presses
  // caused.
  Pages.clear();
  ASSERT_TRUE(Bar()->Tab(1)->TabButton()->Click());
  EXPECT_FALSE(Bar()->IsReady());
  // This press lands while the row is still moving. Its effect is judged by Pages below, where a
  // Wallet entry would show that the guard had let it through.
  Bar()->Tab(4)->TabButton()->Click();
  RunFor(0.3);
  EXPECT_EQ(Pages, (std::vector<Enums::MenuState>{Enums::MenuState::Hero}));
  EXPECT_EQ(Bar()->ActiveIndex(), 1);
  // The row moves right by one page width, which brings in the page to the left of Home.
  EXPECT_NEAR(Bar()->PageRow()->GetTransform().GetLocalPosition().x, BottomBarControl::PageWidth(), 0.5);
  // The selected tab again: nothing.
  Bar()->SelectMenuButton(1);
  Bar()->Tab(1)->TabButton()->Click();
  RunFor(0.3);
  EXPECT_EQ(Pages.size(), 1u);
  // Selecting from code goes through the same path as a press: the page event is raised and the
  // current state follows. The bar must be ready again by now, which the waits above ensure.
  Bar()->SelectMenuButton(4);
  RunFor(0.3);
  EXPECT_EQ(Pages.back(), Enums::MenuState::Wallet);
  EXPECT_EQ(Bar()->CurrentMenuState(), Enums::MenuState::Wallet);
}

// One row is two state changes in a sequence that starts from Home. The expected values describe
// the frame after the second change, not between the two.
struct StateCase {
  Enums::UIState First, Then;
  float FrameScale;  // top panels and bar after both changes
  bool HeroShown;
  float BarDrop;  // how far the bar's root ends below its rest height
};
std::string CaseName(const StateCase& c) { return testsupport::JoinName(c.First, "then", c.Then); }

class MainMenuStateTest : public MainMenuTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MainMenuStateTest, EnteringAndLeavingAStateScalesSlidesAndHidesTheFrame) {
  const StateCase& c = GetParam();
  ASSERT_TRUE(Ready());
  engine::GameObject* root = Bar()->BarRoot();
  // Taken once the bar has settled, so the drop is measured from the real rest height and not from
  // a fixed number.
  const float rest = root->GetTransform().GetLocalPosition().y;
  // The menu starts on Home, so the first change counts unless it is Home, and the second unless
  // it repeats the first. Home then SeasonPass gives 0 + 1 = 1, Profile twice gives 1 + 0 = 1, and
  // SeasonPass then Home gives 1 + 1 = 2.
  std::vector<std::pair<Enums::UIState, Enums::UIState>> changes;
  engine::Subscription s =
      Menu()->UIStateChanged.Subscribe([&](Enums::UIState a, Enums::UIState b) { changes.emplace_back(a, b); });
  Menu()->SetUIState(c.First);
  // Lets the first state's slide finish, so the second change starts from a settled frame.
  RunFor(0.3);
  Menu()->SetUIState(c.Then);
  RunFor(0.3);
  // A state equal to the current one raises nothing.
  EXPECT_EQ(changes.size(), size_t{c.First != Enums::UIState::Home} + size_t{c.Then != c.First});
  EXPECT_FLOAT_EQ(Menu()->TopPanels()->GetTransform().GetLocalScale().x, c.FrameScale);
  EXPECT_FLOAT_EQ(Bar()->GetTransform().GetLocalScale().x, c.FrameScale);
  EXPECT_EQ(Menu()->HomeHeroModel()->ActiveSelf(), c.HeroShown);
  // Height falls as the bar goes down, so rest minus current is positive for a dropped bar and
  // near 0 for one that is back in place.
  EXPECT_NEAR(rest - root->GetTransform().GetLocalPosition().y, c.BarDrop, 0.5);
}

// Scale, hero and bar height are separate effects. SeasonPass shrinks the frame to 0, hides the
// hero and drops the bar by 250, whereas a menu ending on WelcomeOffer has the same drop with the
// frame at full size and the hero showing.
INSTANTIATE_TEST_SUITE_P(Table, MainMenuStateTest,
                         ::testing::Values(StateCase{Enums::UIState::SeasonPass, Enums::UIState::Home, 1, true, 0},
                                           // Back in place, but scaled away until Home.
                                           StateCase{Enums::UIState::TrophyPass, Enums::UIState::Settings, 0, true, 0},
                                           StateCase{Enums::UIState::Home, Enums::UIState::SeasonPass, 0, false, 250},
                                           StateCase{Enums::UIState::Settings, Enums::UIState::WelcomeOffer, 1, true,
                                                     250},
                                           StateCase{Enums::UIState::Profile, Enums::UIState::Profile, 1, true, 0}),
                         testsupport::RowName());

// Runs without Ready, so it also relies on the menu being in Home from the moment it is built.
TEST_F(MainMenuTest, SettingTheCurrentStateRaisesNothing) {
  int changes = 0;
  engine::Subscription s = Menu()->UIStateChanged.Subscribe([&](Enums::UIState, Enums::UIState) { ++changes; });
  Menu()->SetUIState(Enums::UIState::Home);
  EXPECT_EQ(changes, 0);
}

// Threshold is the trophy amount the tab is expected to work out from ModeIds, and Unlocked is the
// result of comparing Trophies with it.
struct EventsTabCase {
  std::vector<int> ModeIds;
  int Trophies;
  int Threshold;
  bool Unlocked;
};
// The name holds the number of modes and not their ids, so rows with equally long lists have to
// differ in trophies to stay distinguishable.
std::string CaseName(const EventsTabCase& c) {
  return testsupport::JoinName(c.ModeIds.size(), "modes", c.Trophies, "trophies");
}

class EventsTabTest : public MainMenuTest, public ::testing::WithParamInterface<EventsTabCase> {};

TEST_P(EventsTabTest, TheEventsTabOpensAtTheLowestTrophyMinimumOfItsModes) {
  const EventsTabCase& c = GetParam();
  RemoteGameModeData& modes = RemoteConfigDataManager::Instance()->RemoteGameModeData;
  // Sets both minimums explicitly, so the expected thresholds don't depend on the values the
  // config was loaded with. Id 2 in the table is the Coop entry and id 5 the SurvivorIO entry.
  for (RemoteGameModeInfo& mode : modes.Modes) {
    if (mode.GameMode == Enums::GameMode::Coop) mode.MinTrophy = 300;
    if (mode.GameMode == Enums::GameMode::SurvivorIO) mode.MinTrophy = 150;
  }
  modes.EventsTabModeIds = c.ModeIds;
  CloudSaveController::Instance()->BankDataController->BankData.Data.PlayerTrophies = c.Trophies;
  // Unlocks are computed on the records-loaded event, not when trophies change.
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  BottomBarTab* events = Bar()->Tab(3);
  EXPECT_EQ(events->UnlockTrophyAmount(), c.Threshold);
  EXPECT_EQ(events->IsUnlocked(), c.Unlocked);
  EXPECT_EQ(events->IsLockShown(), !c.Unlocked);
  EXPECT_EQ(events->TabButton()->IsActive(), c.Unlocked);
  // The amount is checked on a locked tab, where the player needs to read it; an open tab's text
  // is left unspecified.
  if (!c.Unlocked) EXPECT_EQ(events->UnlockTrophyText()->GetText(), std::to_string(c.Threshold));
}

// With ids 2 and 5 the threshold is min(300, 150) = 150, and the bound is inclusive: 149 stays
// locked and 150 opens. An empty list falls back to 10000, so even 9999 trophies leave the tab
// locked. With 2 and 99 just Coop's 300 counts, and 200 is too few.
INSTANTIATE_TEST_SUITE_P(Table, EventsTabTest,
                         ::testing::Values(EventsTabCase{{2, 5}, 149, 150, false},
                                           EventsTabCase{{2, 5}, 150, 150, true}, EventsTabCase{{}, 9999, 10000, false},
                                           // An id the record does not hold is skipped, not read as 0 trophies.
                                           EventsTabCase{{2, 99}, 200, 300, false}),
                         testsupport::RowName());

TEST_F(MainMenuTest, TheShopBadgeShowsAPositiveCountOnly) {
  // A negative count must hide the badge just as zero does, not appear as a number.
  for (int count : {0, -1}) {
    Bar()->ShopNotificationControl(count);
    EXPECT_FALSE(Bar()->IsShopBadgeShown()) << count;
  }
  Bar()->ShopNotificationControl(3);
  EXPECT_TRUE(Bar()->IsShopBadgeShown());
  EXPECT_EQ(Bar()->ShopBadgeCount()->GetText(), "3");
}

// The Shop page sits on the Shop tab and reports its opening once per arrival on the tab.
TEST_F(MainMenuTest, TheShopTabHoldsTheShopPageAndItsArrivalReportsTheOpening) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  // Found by object names from the menu's root, so renaming or moving either object breaks this
  // lookup.
  engine::Transform* page = Menu()->GetGameObject().GetTransform().Find("Pages/ShopPage");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(engine::FindObjectOfType<ShopPanel>(), nullptr);
  int opened = 0;
  // Subscribed after the bar has settled on Home, so the count starts from zero with the Shop page
  // out of view.
  auto watch = ShopRequests::OnShopOpened.Subscribe([&opened](bool) { ++opened; });
  ASSERT_TRUE(Bar()->Tab(0)->TabButton()->Click());
  // Longer than a page move, so the next tab press isn't swallowed by the guard.
  RunFor(0.5);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(Bar()->Tab(1)->TabButton()->Click());
  RunFor(0.5);
  EXPECT_EQ(opened, 1) << "leaving the Shop tab reports nothing";
}

// Mode, WheelDue and Online are the inputs; Outcome is the one step the press should end in.
struct PlayCase {
  Enums::GameMode Mode;
  bool WheelDue;
  bool Online;
  GromButton::PlayOutcome Outcome;
};
std::string CaseName(const PlayCase& c) {
  return testsupport::JoinName(c.Mode, c.WheelDue ? "wheel_due" : "no_wheel", c.Online ? "online" : "offline");
}

class PlayFlowTest : public MainMenuTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayFlowTest, ThePlayButtonRaisesItsEventThenTakesTheFirstStepThatApplies) {
  const PlayCase& c = GetParam();
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  App()->SetCurrentGameMode(c.Mode);
  // A multiplier of 1 makes the wheel due and 2 makes it not due. Whether the wheel then appears
  // also depends on the mode.
  PlayerPrefsManager::SetUSDMultiply(c.WheelDue ? 1 : 2);
  if (!c.Online) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::vector<Enums::GameMode> pressed;
  engine::Subscription s = GromButton::OnPlayButtonPressed.Subscribe([&](Enums::GameMode m) { pressed.push_back(m); });
  GromButton* play = Menu()->PlayButton();
  ASSERT_TRUE(play->Click());
  // The event carries the current mode and is raised for each outcome, including a press that ends
  // offline or at the wheel.
  EXPECT_EQ(pressed, (std::vector<Enums::GameMode>{c.Mode}));
  // This is static and holds the latest press, so it is read straight after the click.
  EXPECT_EQ(GromButton::LastPlayOutcome, c.Outcome);
  const bool starts = c.Outcome == GromButton::PlayOutcome::Started;
  // A started game opens the join panel and hides the menu, the wheel opens over a menu that
  // stays, and offline opens neither. These checks come before any time passes, because a started
  // game has left the MainMenu scene by the end of the wait below.
  EXPECT_EQ(JoinSessionPanel::Instance()->IsPanelActive(), starts);
  EXPECT_EQ(GromWheel::Instance()->IsPanelActive(), c.Outcome == GromButton::PlayOutcome::GromWheel);
  EXPECT_EQ(Menu()->GetGameObject().ActiveSelf(), !starts);
  if (c.Outcome == GromButton::PlayOutcome::Offline) {
    // The fail effect: the button is busy for its shake, and the menu stays.
    EXPECT_FALSE(play->GetInteractable());
    RunFor(0.5);
    EXPECT_TRUE(play->GetInteractable());
  }
  RunFor(0.1);
  // Compares two booleans: the active scene is still MainMenu exactly when the press did not start
  // a game.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name == "MainMenu", !starts);
}

// The wheel doesn't hold up every mode: with it due, Coop starts directly while Hunt stops at the
// wheel. Hunt starts once the multiplier is 2, and losing the connection turns that same press
// into Offline.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayFlowTest,
    ::testing::Values(PlayCase{Enums::GameMode::Coop, true, true, GromButton::PlayOutcome::Started},
                      PlayCase{Enums::GameMode::Hunt, true, true, GromButton::PlayOutcome::GromWheel},
                      PlayCase{Enums::GameMode::Hunt, false, true, GromButton::PlayOutcome::Started},
                      PlayCase{Enums::GameMode::Hunt, false, false, GromButton::PlayOutcome::Offline},
                      PlayCase{Enums::GameMode::SurvivorIO, true, false, GromButton::PlayOutcome::Offline}),
    testsupport::RowName());

TEST_F(MainMenuTest, TheHomePagesWheelProgressFollowsTheModeAndItsPiggyButtonOpensTheBank) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  GromWheelProgress* progress = GromWheelProgress::Instance();
  ASSERT_NE(progress, nullptr);
  // Switching to Hunt, Coop and back to Hunt tests the change in both directions, so a value left
  // over from start-up can't satisfy all three checks. No frames run in between: the progress must
  // follow the mode at once.
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  EXPECT_TRUE(progress->State().PremiumShown);
  App()->SetCurrentGameMode(Enums::GameMode::Coop);
  EXPECT_FALSE(progress->State().PremiumShown);
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  EXPECT_TRUE(progress->State().PremiumShown);

  PiggyBankManager* bank = PiggyBankManager::Instance();
  ASSERT_NE(bank, nullptr);
  // Checked before the press, so the later check proves that the button opened the bank.
  EXPECT_FALSE(bank->State().Shown);
  engine::Transform* button = Menu()->GetGameObject().GetTransform().Find("Pages/HomePage/PiggyBankButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->GetGameObject().GetComponent<GromButton>()->Click());
  EXPECT_TRUE(bank->State().Shown);
}

// Each rewards entry of the home page opens its own panel over the pages and no other.
TEST_F(MainMenuTest, TheHomePagesRewardsEntriesOpenTheirPanelsOverThePages) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  struct Entry {
    const char* Button;
    const char* Panel;  // under the top panels
    // Looks the panel up on each call, so it reports the state at that moment and not when the
    // table was built.
    std::function<bool()> Shown;
  };
  const std::vector<Entry> entries = {
      {"TrophyRoadButton", "TrophyPassControl", [] { return TrophyPassControl::Instance()->State().Shown; }},
      {"SeasonPassButton", "SeasonPassControl", [] { return SeasonPassControl::Instance()->State().Shown; }},
      {"QuestsButton", "SPQuestControl", [] { return SPQuestControl::Instance()->State().Shown; }},
      {"BestiaryButton", "BestiaryUIControl", [] { return BestiaryUIControl::Instance()->State().Shown; }},
  };
  // The Shown functions dereference these instances without a check, so a missing panel has to
  // stop the test here.
  ASSERT_NE(TrophyPassControl::Instance(), nullptr);
  ASSERT_NE(SeasonPassControl::Instance(), nullptr);
  ASSERT_NE(SPQuestControl::Instance(), nullptr);
  ASSERT_NE(BestiaryUIControl::Instance(), nullptr);
  engine::Transform& root = Menu()->GetGameObject().GetTransform();
  engine::Transform* offer = root.Find("TopPanels/SeasonPassOffers");
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->GetGameObject().GetComponent<SeasonPassOffers>()->State().Shown)
      << "the season-end pop-up waits for its offer";
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].Button);
    EXPECT_NE(root.Find(std::string("TopPanels/") + entries[i].Panel), nullptr);
    // From the second pass on, this also proves that the Close calls of the pass before took
    // effect.
    for (const Entry& e : entries) EXPECT_FALSE(e.Shown()) << e.Panel << " open before its press";
    engine::Transform* button = root.Find(std::string("Pages/HomePage/") + entries[i].Button);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetGameObject().GetComponent<GromButton>()->Click());
    for (size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(entries[k].Shown(), k == i) << entries[k].Panel;
    // Closes all four, not just the one opened, so a stray panel from this pass can't carry over
    // into the next.
    TrophyPassControl::Instance()->Close();
    SeasonPassControl::Instance()->Close();
    SPQuestControl::Instance()->Close();
    BestiaryUIControl::Instance()->Close();
  }
}

// Opening a rewards panel sets the menu's state and the frame follows it (the season pass and the
// trophy road hide the bars and the home hero; the bestiary and the quests leave them); closing it
// brings Home back.
TEST_F(MainMenuTest, TheRewardsPanelsSetTheMenusStateAndTheFrameFollows) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  struct Case {
    const char* Button;
    // The state expected while the panel is open. The quests row has Home here, because that panel
    // opens without changing the menu's state.
    Enums::UIState State;
    bool HidesFrame;
    std::function<void()> Close;
  };
  const std::vector<Case> cases = {
      {"TrophyRoadButton", Enums::UIState::TrophyPass, true, [] { TrophyPassControl::Instance()->Close(); }},
      {"SeasonPassButton", Enums::UIState::SeasonPass, true, [] { SeasonPassControl::Instance()->Close(); }},
      {"BestiaryButton", Enums::UIState::Bestiary, false, [] { BestiaryUIControl::Instance()->Close(); }},
      {"QuestsButton", Enums::UIState::Home, false, [] { SPQuestControl::Instance()->Close(); }},
  };
  MainMenuUIManager* menu = Menu();
  engine::Transform& root = menu->GetGameObject().GetTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Button);
    // Each row needs a clean start. If the previous Close had not restored Home, the checks below
    // would be measuring the wrong transition.
    ASSERT_EQ(menu->UIState(), Enums::UIState::Home);
    engine::Transform* button = root.Find(std::string("Pages/HomePage/") + c.Button);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetGameObject().GetComponent<GromButton>()->Click());
    EXPECT_EQ(menu->UIState(), c.State);
    ASSERT_NE(menu->TopPanels(), nullptr);
    // An exact comparison works because the scale is switched straight to 0 or 1 on the press,
    // with no frames run for an animation.
    EXPECT_EQ(menu->TopPanels()->GetTransform().GetLocalScale().x, c.HidesFrame ? 0.0f : 1.0f);
    if (menu->HomeHeroModel()) EXPECT_EQ(menu->HomeHeroModel()->ActiveSelf(), !c.HidesFrame);
    c.Close();
    EXPECT_EQ(menu->UIState(), Enums::UIState::Home);
    EXPECT_EQ(menu->TopPanels()->GetTransform().GetLocalScale().x, 1.0f);
    if (menu->HomeHeroModel()) EXPECT_TRUE(menu->HomeHeroModel()->ActiveSelf());
  }
}

// The pointer moves StepPixels in each of Frames frames, and Turned is the total expected from
// that, relative to StartYaw.
struct DragCase {
  const char* Name;
  float StepPixels;  // sideways, each frame of the drag
  int Frames;
  bool OverInterface;
  float Turned;  // degrees about y, negative for a drag to the right
};

class TurntableTest : public MainMenuTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TurntableTest, ADragOnHomeTurnsTheHeroTheOtherWayADegreeAPixel) {
  const DragCase& c = GetParam();
  ASSERT_TRUE(Ready());
  MainMenuCharacterRotator* rotator = MainMenuCharacterRotator::Instance();
  ASSERT_NE(rotator, nullptr);
  // Replaces the interface test with the table's answer, so the outcome doesn't depend on what the
  // layout has at the chosen point.
  rotator->IsOverInterface = [&c](const engine::Vector2&) { return c.OverInterface; };
  engine::Vector2 at{500, 900};
  engine::Input::PointerDown(0, at);
  // The press gets a frame of its own, so the rotator sees the touch begin before the first
  // movement.
  engine::Engine::StepFrames(1);
  for (int i = 0; i < c.Frames; ++i) {
    at.x += c.StepPixels;
    engine::Input::PointerMove(0, at);
    engine::Engine::StepFrames(1);
  }
  engine::Input::PointerUp(0, at);
  engine::Engine::StepFrames(1);
  EXPECT_FALSE(rotator->GetView().TouchStarted);
  // Turned is minus the distance in pixels: one step of 3 gives -3, and five steps of -2 give +10.
  // The model's own angle is checked next, so the yaw must also have been applied to it.
  EXPECT_NEAR(rotator->GetView().Yaw, MainMenuCharacterRotator::StartYaw + c.Turned, 1e-3);
  EXPECT_NEAR(Menu()->HomeHeroModel()->GetTransform().GetLocalEulerAngles().y,
              MainMenuCharacterRotator::StartYaw + c.Turned, 0.01);
}

// Ten steps of 0.005 add up to 0.05 pixels, well above the 1e-3 tolerance, so the row would fail
// if such tiny moves were summed into a turn. A press that begins over the interface turns
// nothing, although it moves 12 pixels.
INSTANTIATE_TEST_SUITE_P(Table, TurntableTest,
                         ::testing::Values(DragCase{"ThreePixelsRight", 3, 1, false, -3},
                                           DragCase{"LeftInSteps", -2, 5, false, 10},
                                           DragCase{"BelowTheThreshold", 0.005f, 10, false, 0},
                                           DragCase{"StartedOverTheInterface", 3, 4, true, 0}),
                         testsupport::RowName());

TEST_F(MainMenuTest, TheHeroShowsTurnedBackOnHomeAndHidesOnOtherPages) {
  ASSERT_TRUE(Ready());
  MainMenuCharacterRotator* rotator = MainMenuCharacterRotator::Instance();
  engine::Input::PointerDown(0, {500, 900});
  engine::Engine::StepFrames(1);
  engine::Input::PointerMove(0, {530, 900});
  engine::Engine::StepFrames(1);
  engine::Input::PointerUp(0, {530, 900});
  engine::Engine::StepFrames(1);
  // Moving from 500 to 530 is 30 pixels to the right, so the yaw falls by 30. Without this turn
  // the final check for StartYaw would prove nothing. IsOverInterface is not replaced here, so the
  // point has to be clear of the interface.
  ASSERT_NEAR(rotator->GetView().Yaw, MainMenuCharacterRotator::StartYaw - 30, 1e-3);
  Bar()->SelectMenuButton(0);
  RunFor(0.5);
  EXPECT_FALSE(Menu()->HomeHeroModel()->ActiveSelf());
  // A drag on another page turns nothing.
  engine::Input::PointerDown(0, {500, 900});
  engine::Engine::StepFrames(1);
  engine::Input::PointerMove(0, {560, 900});
  engine::Engine::StepFrames(1);
  engine::Input::PointerUp(0, {560, 900});
  engine::Engine::StepFrames(1);
  // Coming back to Home must show the model again and undo the 30 degrees from the first drag.
  Bar()->SelectMenuButton(BottomBarControl::HomeIndex);
  RunFor(0.5);
  EXPECT_TRUE(Menu()->HomeHeroModel()->ActiveSelf());
  EXPECT_NEAR(Menu()->HomeHeroModel()->GetTransform().GetLocalEulerAngles().y, MainMenuCharacterRotator::StartYaw,
              0.01);
}

// Open has one entry per expected card, so its length also fixes how many cards the panel must
// build.
struct CardCase {
  const char* Name;
  std::vector<int> ModeIds;
  int Trophies;
  std::vector<bool> Open;  // per card
};

class EventCardsTest : public MainMenuTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(EventCardsTest, ACardOpensAtItsModesTrophiesWhetherOrNotTheModeIsOffered) {
  const CardCase& c = GetParam();
  RemoteGameModeData& modes = RemoteConfigDataManager::Instance()->RemoteGameModeData;
  for (RemoteGameModeInfo& mode : modes.Modes) {
    if (mode.GameMode == Enums::GameMode::Coop) mode.MinTrophy = 200;
    if (mode.GameMode == Enums::GameMode::SurvivorIO) mode.MinTrophy = 100;
    // Coop is offered and SurvivorIO is not, yet both must follow the trophy rule alone.
    if (mode.GameMode == Enums::GameMode::Coop) mode.IsActive = true;
    if (mode.GameMode == Enums::GameMode::SurvivorIO) mode.IsActive = false;
  }
  modes.EventsTabModeIds = c.ModeIds;
  CloudSaveController::Instance()->BankDataController->BankData.Data.PlayerTrophies = c.Trophies;
  // The cards are rebuilt from the new id list here, so the config and trophies have to be written
  // before it.
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  EventsPanelController* events = EventsPanelController::Instance();
  ASSERT_NE(events, nullptr);
  // Has to stop the test on a mismatch, since the loop below uses the expected length to index the
  // real cards.
  ASSERT_EQ(events->GetView().Cards.size(), c.Open.size());
  for (size_t i = 0; i < c.Open.size(); ++i) {
    SCOPED_TRACE(i);
    EventsButton* card = events->Card(static_cast<int>(i));
    EXPECT_EQ(card->GetView().IsOpen, c.Open[i]);
    // The play button and the two locked decorations exclude each other: a card shows either the
    // button or both of the others.
    EXPECT_EQ(card->PlayButton()->GetGameObject().ActiveSelf(), c.Open[i]);
    EXPECT_EQ(card->GetGameObject().GetTransform().Find("ComingSoonBg")->GetGameObject().ActiveSelf(), !c.Open[i]);
    EXPECT_EQ(card->GetGameObject().GetTransform().Find("LockedInfo")->GetGameObject().ActiveSelf(), !c.Open[i]);
    EXPECT_EQ(card->GetGameObject().GetName(), "Event/" + std::to_string(i));
  }
  // The tutorial lookup finds a button just when id 7 is among the listed modes. The rows here
  // don't list it, so the lookup must return null.
  EXPECT_EQ(events->GetTutorialButton(Enums::GameMode::BounterHunter) != nullptr,
            std::count(c.ModeIds.begin(), c.ModeIds.end(), 7) > 0);
}

// At 150 trophies Coop's 200 is out of reach and SurvivorIO's 100 is met; at 200 both open, as the
// bound is inclusive. An unknown id still gets a card, unlike in the Events tab's threshold, where
// it is skipped.
INSTANTIATE_TEST_SUITE_P(Table, EventCardsTest,
                         ::testing::Values(CardCase{"CoopShort", {2, 5}, 150, {false, true}},
                                           CardCase{"CoopReached", {2, 5}, 200, {true, true}},
                                           CardCase{"NotOfferedStillOpens", {5}, 100, {true}},
                                           // A mode the record does not hold: an empty record, open.
                                           CardCase{"UnknownMode", {2, 99}, 0, {false, true}},
                                           CardCase{"None", {}, 500, {}}),
                         testsupport::RowName());

// A plain test on a parameterised fixture: there is no current row, so GetParam must not be called
// in it.
TEST_F(EventCardsTest, ACardsPlayPlaysItsModeWithoutTheWheelOrChangingTheStoredChoice) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  RemoteGameModeData& modes = RemoteConfigDataManager::Instance()->RemoteGameModeData;
  // A single id makes card 0 the SurvivorIO card, and the minimum of 0 set below opens it whatever
  // trophies the player has.
  modes.EventsTabModeIds = {5};
  for (RemoteGameModeInfo& mode : modes.Modes)
    if (mode.GameMode == Enums::GameMode::SurvivorIO) mode.MinTrophy = 0;
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  PlayerProgressCloudSaveDataController* progress = CloudSaveController::Instance()->PlayerProgressDataController;
  // Read before the press for comparison at the end: the card changes the app's current mode,
  // while the choice saved in the player's progress must stay the same.
  const Enums::GameMode stored = progress->GetActiveSelectedMode();
  PlayerPrefsManager::SetUSDMultiply(1);  // a wheel would be due for a hunt
  int heard = 0;
  engine::Subscription s = TutorialPanelEvents::OnPlayEventButtonPressed.Subscribe([&] { ++heard; });
  EventsButton* card = EventsPanelController::Instance()->Card(0);
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->PlayButton()->Click());
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(App()->CurrentGameMode(), Enums::GameMode::SurvivorIO);
  EXPECT_EQ(GromButton::LastPlayOutcome, GromButton::PlayOutcome::Started);
  EXPECT_FALSE(GromWheel::Instance()->IsPanelActive());
  EXPECT_EQ(progress->GetActiveSelectedMode(), stored);
}

}  // namespace
}  // namespace matchtest
