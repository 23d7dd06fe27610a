// The in-match tutorial in whole headless matches: which tutorial a match runs, the intro steps
// driven by fingers and kills, the mode introductions' taps, the speech boxes, the arrows and the
// intro banner that starts every match once the gameplay tutorial is done.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/XPStar.h"
#include "match_ui/UIIntroPanel.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "match_ui/tutorial/GameplayTutorialIntroSteps.h"
#include "match_ui/tutorial/GameplayTutorialModeIntros.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialTargetDisplayer.h"
#include "platform/engine/Button.h"
#include "platform/engine/Input.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "tests/match/MatchFixture.h"
#include "tests/support/TestNames.h"

namespace {

using State = Enums::GamePlayTutorialStates;

// Runs a real match and follows its tutorial from outside: the pause event is mirrored into
// Paused, while Machine() and Step() ask the singleton afresh on each call. Tests set the saved
// player first, then start the match, then wait with ToSceneReady() before they touch the screen.
class TutorialMatch : public matchtest::MatchFixture {
 protected:
  // The subscription is made before a test can call StartMatch, so a pause raised while the match
  // is still opening already reaches Paused.
  void SetUp() override {
    MatchFixture::SetUp();
    _subs += GameManager::OnGamePaused.Subscribe([this](bool p) {
      Paused = p;
      Record(p ? "Paused" : "Resumed");
    });
  }
  // The handler captures this, so it is dropped before the base class takes the match down and
  // cannot run during that teardown.
  void TearDown() override {
    _subs.Clear();
    MatchFixture::TearDown();
  }

  // May be null: a match that runs no tutorial has no machine left, so tests that need one assert
  // it first.
  GameplayTutorialStateMachine* Machine() const { return GameplayTutorialStateMachine::Instance(); }
  // No machine and a machine without a current state both read as State::None. A test that means
  // "the tutorial has finished" therefore also checks that the machine exists.
  State Step() const {
    GameplayTutorialStateMachine* m = Machine();
    return m && m->CurrentTutorialState() ? m->CurrentTutorialState()->CurrentState : State::None;
  }
  // Until the camera handed the match to the tutorial (or started it itself).
  void ToSceneReady() {
    // Two ways out, because a match without a tutorial may never report a ready scene; there the
    // start of the match ends the wait. With a tutorial the wait usually ends before the start,
    // which the zoom test relies on.
    ASSERT_TRUE(RunUntil([this] { return (Machine() && Machine()->IsSceneReadyDone()) || Started(); }, 10));
  }
  Player* Local() const { return App()->GetPlayer(net::PlayerRef::None()); }

  // One finger on the screen.
  void FingerDown() { engine::Input::PointerDown(3, {400, 300}); }
  // The pointer id must match the one in FingerDown(), as the pair describes a single finger.
  void FingerUp() { engine::Input::PointerUp(3, {400, 300}); }
  // Press and release fall in separate frames, so code that polls input once a frame can see both.
  // One tap thus costs 2/60 s, about 0.03 s, which counts towards the pacing between taps.
  void Tap() {
    FingerDown();
    RunFor(1.0 / 60);
    FingerUp();
    RunFor(1.0 / 60);
  }

  // Returns null when the spawn fails or the object has no EnemyAI, so callers assert the result.
  // RPC_Init is called here by hand because the enemy does not come from a spawn area.
  EnemyAI* EnemyAt(const engine::Vector3& at) {
    net::NetworkObject* obj = App()->NetworkRunner()->Spawn("Enemy_Puffo", at);
    EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    if (enemy) enemy->RPC_Init(nullptr, at, 0);
    return enemy;
  }
  // Kills through the enemy's own damage call with the local hero as the source, instead of
  // destroying the object, so that what hangs on a death, such as the XP, follows.
  void Kill(EnemyAI* enemy) {
    auto* life = enemy->GetGameObject().GetComponent<EnemyAILifeController>();
    life->RPC_EnemyDamaged(Local()->Object(), 100000, nullptr);
  }

  // Holds the last value the pause event carried; until the first event it reads as not paused.
  bool Paused = false;

 private:
  engine::Subscriptions _subs;
};

// ---- which tutorial a match runs ---------------------------------------------------------------

struct ChoiceRow {
  const char* Name;
  Enums::GameMode Mode;
  // Also picks the second number given to SetPlayer: 3 when the intro is done, 0 when it is not.
  bool IntroDone;
  // Decides between the two Hunt rows: 0 gives the first-match introduction, 1 gives none.
  int ModePlays;
  // None stands for a match whose machine is gone or no longer spawned, not for a machine in an
  // idle mode.
  GameplayTutorialModes Expected;
};

// The fixture already derives from a gtest test class, so only the parameter interface is mixed
// in; TestWithParam would bring in a second Test base.
class TutorialChoice : public TutorialMatch, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(TutorialChoice, TheMatchRunsItsModesTutorialOrNone) {
  const ChoiceRow& row = GetParam();
  // Has to come before StartMatch, since the choice of tutorial depends on this saved progress.
  SetPlayer(row.IntroDone, row.IntroDone ? 3 : 0, row.ModePlays);
  StartMatch(row.Mode);
  ToSceneReady();
  // Half a second more, so that the checks see the settled choice and not a machine that is about
  // to go.
  RunFor(0.5);
  GameplayTutorialStateMachine* machine = Machine();
  if (row.Expected == GameplayTutorialModes::None) {
    // No tutorial: the object is gone and the camera started the match itself.
    EXPECT_TRUE(machine == nullptr || !machine->IsSpawned());
    EXPECT_TRUE(RunUntil([this] { return Started(); }, 10));
  } else {
    // Fatal, because the following lines dereference the machine.
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GameplayTutorialMode, row.Expected);
    EXPECT_TRUE(machine->IsSpawned());
    EXPECT_NE(machine->CurrentTutorialState(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TutorialChoice,
    ::testing::Values(ChoiceRow{"FirstHunt", Enums::GameMode::Hunt, true, 0, GameplayTutorialModes::FirstMatch},
                      ChoiceRow{"SecondHunt", Enums::GameMode::Hunt, true, 1, GameplayTutorialModes::None},
                      ChoiceRow{"FirstCoop", Enums::GameMode::Coop, true, 0, GameplayTutorialModes::Coop},
                      ChoiceRow{"FirstSurvive", Enums::GameMode::SurvivorIO, true, 0, GameplayTutorialModes::Survive},
                      ChoiceRow{"FirstBounty", Enums::GameMode::BounterHunter, true, 0,
                                GameplayTutorialModes::BountyHunt},
                      ChoiceRow{"Intro", Enums::GameMode::IntroTutorial, false, 0, GameplayTutorialModes::Initial},
                      ChoiceRow{"TryOut", Enums::GameMode::Try, true, 0, GameplayTutorialModes::None}),
    testsupport::RowName());

// ---- the intro tutorial's steps ----------------------------------------------------------------

TEST_F(TutorialMatch, IntroStepsFollowFingersKillsPickAndHealing) {
  // A player who has not finished the intro and has no matches behind him.
  SetPlayer(false, 0, 0);
  HoldBackSpawnAreas();  // the test places its own enemies
  StartMatch(Enums::GameMode::IntroTutorial);
  ToSceneReady();
  GameplayTutorialStateMachine* machine = Machine();
  ASSERT_NE(machine, nullptr);
  // Move: paused with the drag prompt; the hidden clock and ranking stay hidden.
  EXPECT_EQ(Step(), State::Move);
  // The Move step pauses before the match has started; the start is awaited only further down.
  EXPECT_TRUE(Paused);
  EXPECT_TRUE(machine->DialogBoxController->IsBoxShown());
  EXPECT_EQ(machine->DialogBoxController->DialogAvatarAnimation(), "DragToMoveStart");
  EXPECT_TRUE(machine->IsBasicPanelShown());
  ASSERT_TRUE(RunUntil([this] { return Started(); }, 5));
  // Kept for the last check, which shows that game time moved on despite the pauses in between.
  const double start = engine::Time::GameTime();
  EXPECT_EQ(Step(), State::Move) << "the game start leaves the running Move step alone";
  Player* hero = Local();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->PlayerXPController()->GetPlayerGainTotalXP(), 3);
  // The hero begins with less than 95 % of his life, which leaves the Heal step something to
  // restore.
  EXPECT_LT(hero->PlayerLifeController()->GetLifeFillRate(), 0.95f);

  // This one press ends the Move step and stays down until the hint is tested, so the same finger
  // that moved the hero also holds the hint open.
  FingerDown();
  RunFor(0.1);
  EXPECT_EQ(Step(), State::Attack);
  EXPECT_FALSE(Paused);
  EXPECT_FALSE(machine->DialogBoxController->IsBoxShown());

  // An enemy in range opens the hint once; a finger held past 2 s keeps it open.
  EnemyAI* enemy = EnemyAt(hero->PlayerTransform().GetPosition() + engine::Vector3{1.5f, 0, 0});
  ASSERT_NE(enemy, nullptr);
  RunFor(0.2);
  ASSERT_TRUE(machine->AttackState->IsAttackTutorialOnScreen());
  EXPECT_TRUE(Paused);
  EXPECT_EQ(machine->DialogBoxController->DialogAvatarAnimation(), "StopMovingStart");
  RunFor(2.5);
  EXPECT_TRUE(machine->AttackState->IsAttackTutorialOnScreen()) << "the finger is still down";
  // The finger has been down for more than 2 s since the hint opened, so lifting it closes the
  // hint within two frames.
  FingerUp();
  RunFor(2.0 / 60);
  EXPECT_FALSE(machine->AttackState->IsAttackTutorialOnScreen());
  EXPECT_FALSE(Paused);
  // The enemy is still alive and near, so a hint that could repeat would open again during this
  // second.
  RunFor(1);
  EXPECT_FALSE(machine->AttackState->IsAttackTutorialOnScreen()) << "the hint opens at most once";

  // Anyone's kill leads on: the XP opens the skill popup under the mask, with the literal text.
  Kill(enemy);
  RunFor(0.1);
  EXPECT_EQ(Step(), State::Ability);
  EXPECT_EQ(machine->DialogBoxController->BoxText(), GameplayTutorialAbilityState::DialogBoxInfo);
  EXPECT_TRUE(machine->IsMaskShown());
  UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance();
  ASSERT_NE(popup, nullptr);
  // Being open is not enough: the click below needs a card whose button already accepts input.
  ASSERT_TRUE(RunUntil([popup] { return popup->IsOpen() && popup->Card(0)->SelectButton->IsInteractable(); }, 5));
  // Read before the click, because the pick moves the panel; afterwards it must sit exactly 250
  // above this value.
  const float popupY = popup->PanelParent()->GetAnchoredPosition().y;
  popup->Card(0)->SelectButton->Click();
  RunFor(0.1);
  EXPECT_EQ(Step(), State::Heal);
  EXPECT_FALSE(machine->IsMaskShown());
  EXPECT_FLOAT_EQ(popup->PanelParent()->GetAnchoredPosition().y, popupY + 250);
  ASSERT_NE(machine->HealAreaDisplayer(), nullptr);
  EXPECT_TRUE(machine->HealAreaDisplayer()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(machine->DialogBoxController->IsBoxShown());
  RunFor(3.1);
  EXPECT_FALSE(machine->DialogBoxController->IsBoxShown()) << "the heal box hides itself after 3 s";
  EXPECT_EQ(Step(), State::Heal) << "no time-out: only healing ends it";

  // Far more life than the hero lacks, so a single call is enough to end the step.
  hero->PlayerLifeController()->RPC_ChangePlayerLife(1000, false);
  RunFor(0.1);
  EXPECT_EQ(Step(), State::None);
  EXPECT_FALSE(machine->HealAreaDisplayer()->GetGameObject().ActiveSelf());
  CloudSaveController* hub = CloudSaveController::Instance();
  // The completion record is saved asynchronously, so the pending saves are pumped down to zero
  // before it is read.
  ASSERT_TRUE(Pump([hub] { return hub->PendingSaveCount() == 0; }));
  EXPECT_TRUE(MatchRecords::IsGamePlayCompleted());
  EXPECT_GT(engine::Time::GameTime(), start);
}

// Covers the branch in which the Attack step is left without its hint: the kill alone must lead on
// to the Ability step.
TEST_F(TutorialMatch, AKillBeforeAnyEnemyCameInRangeSkipsTheHint) {
  SetPlayer(false, 0, 0);
  HoldBackSpawnAreas();  // the test places its own enemies
  StartMatch(Enums::GameMode::IntroTutorial);
  ToSceneReady();
  ASSERT_TRUE(RunUntil([this] { return Started(); }, 5));
  FingerDown();
  RunFor(0.1);
  FingerUp();
  ASSERT_EQ(Step(), State::Attack);
  // 12 units away is out of range, whereas the 1.5 units of the previous test opened the hint.
  EnemyAI* far = EnemyAt(Local()->PlayerTransform().GetPosition() + engine::Vector3{12, 0, 0});
  ASSERT_NE(far, nullptr);
  RunFor(0.1);
  Kill(far);
  RunFor(0.1);
  EXPECT_EQ(Step(), State::Ability);
  // The Ability step is already running here, so asking only whether the hint is on screen now
  // would prove little.
  EXPECT_FALSE(Machine()->AttackState->IsAttackTutorialDisplayed());
}

TEST_F(TutorialMatch, ATouchDuringTheOpeningZoomDoesNotLeaveTheMatchPaused) {
  SetPlayer(false, 0, 0);
  StartMatch(Enums::GameMode::IntroTutorial);
  ToSceneReady();
  // Guards the premise: if the match had already started, the touch below would no longer fall
  // into the zoom.
  ASSERT_FALSE(Started());
  FingerDown();  // before the zoom ends
  RunFor(0.05);
  FingerUp();
  ASSERT_TRUE(RunUntil([this] { return Started(); }, 5));
  // Leaves the handlers of the game start time to act, since the step must still be Attack after
  // they have run.
  RunFor(0.5);
  EXPECT_EQ(Step(), State::Attack);
  EXPECT_FALSE(Paused) << "the game start must not send the intro back to the paused Move step";
}

// ---- mode introductions ------------------------------------------------------------------------

TEST_F(TutorialMatch, FirstHuntIntroductionTakesFourPacedTapsThenTheBannerStartsTheMatch) {
  SetPlayer(true, 3, 0);
  StartMatch(Enums::GameMode::Hunt);
  ToSceneReady();
  GameplayTutorialStateMachine* machine = Machine();
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(Step(), State::FirstGameIntro);
  // Borrowed from the machine, which keeps ownership; valid only as long as the machine lives.
  auto* intro = machine->FirstMatchIntroState.get();
  RunFor(0.1);
  Tap();
  EXPECT_EQ(intro->CurrentDialogState(), 1);
  EXPECT_TRUE(machine->DialogBoxController->IsSecondInfoBalloonShown()) << "dialogue 1 keeps the previous text";
  Tap();  // within 0.3 s of real time: ignored
  EXPECT_EQ(intro->CurrentDialogState(), 1);
  // Just over the 0.3 s pace, so the next tap counts. Of the five taps in this test four do:
  // dialogue 1, dialogue 2, dialogue 3, then the end.
  RunFor(0.35);
  Tap();
  EXPECT_EQ(intro->CurrentDialogState(), 2);
  EXPECT_TRUE(machine->IsMaskShown()) << "dialogue 2 cuts the mask round the clock";
  EXPECT_FALSE(Started());
  RunFor(0.35);
  Tap();
  RunFor(0.35);
  Tap();
  EXPECT_EQ(Step(), State::None);
  EXPECT_FALSE(machine->IsMaskShown());
  EXPECT_FALSE(machine->DialogBoxController->IsInfoBoxShown());
  // The zoom (1 s), then the banner (0.25 + 1 + 0.25 s), then the start.
  const double left = engine::Time::GameTime();
  UIIntroPanel* banner = UIIntroPanel::Instance();
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(RunUntil([banner] { return banner->IsRunning(); }, 3));
  EXPECT_EQ(banner->TextToDisplay(), "Hunt");
  const double bannerAt = engine::Time::GameTime();
  ASSERT_TRUE(RunUntil([this] { return Started(); }, 4));
  EXPECT_NEAR(bannerAt - left, 1.0, 0.1);
  EXPECT_NEAR(engine::Time::GameTime() - bannerAt, 1.5, 0.1);
  EXPECT_FALSE(banner->IsRunning());
  EXPECT_FLOAT_EQ(banner->BannerAlpha(), 0);
}

TEST_F(TutorialMatch, SurviveIgnoresATapBeforeTheCameraArrivesAndAPickupBeforeTheChickenOpensItsBox) {
  SetPlayer(true, 3, 0);
  StartMatch(Enums::GameMode::SurvivorIO);
  ToSceneReady();
  GameplayTutorialStateMachine* machine = Machine();
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(Step(), State::SurviveIntro);
  auto* survive = machine->SurviveState.get();
  RunFor(0.1);
  Tap();
  ASSERT_EQ(survive->CurrentDialogState(), 1);
  RunFor(0.4);  // the camera waits 0.5 s, then moves for 1 s
  Tap();
  // The second tap comes more than 0.4 s after the first, past the 0.3 s pace but short of the
  // camera's 1.5 s, so only the camera can be the reason it is refused.
  EXPECT_EQ(survive->CurrentDialogState(), 1) << "the camera has not arrived";
  // Turns true once the camera has arrived, about 0.5 + 1 s after the first tap.
  ASSERT_TRUE(RunUntil([survive] { return survive->SkipWithTap(); }, 3));
  EXPECT_TRUE(Paused);
  RunFor(0.35);
  Tap();
  EXPECT_EQ(survive->CurrentDialogState(), 2);
  EXPECT_FALSE(survive->SkipWithTap()) << "taps do nothing until a dollar pickup appears";
  // The zoom was asked for while the follow camera was off for the camera move; it still runs.
  EXPECT_TRUE(RunUntil([this] { return Started(); }, 5));
  // A pickup before any chicken: step 0 already opens the collect box.
  engine::GameObject* pickup = engine::GameObject::Create("USDPickup");
  XPStar::OnUSDSpawned.Raise(&pickup->GetTransform());
  EXPECT_EQ(survive->TutorialStep(), 1);
  EXPECT_TRUE(machine->DialogBoxController->IsInfoBoxShown());
  EXPECT_TRUE(machine->TargetDisplayer->IsArrowShown());
  engine::GameObject* chicken = engine::GameObject::Create("Chicken");
  // Arrives after the pickup has moved the step from 0 to 1, so it comes too late to be recorded.
  machine->PiggySpawned(&chicken->GetTransform());
  EXPECT_EQ(survive->TreasurePiggy(), nullptr) << "a chicken after the pickup is not recorded";
  // The collect box is paced too, hence the wait; this tap then ends both the tutorial and its
  // pause.
  RunFor(0.35);
  Tap();
  EXPECT_EQ(Step(), State::None);
  EXPECT_FALSE(Paused);
}

// ---- speech boxes and arrows -------------------------------------------------------------------

class TutorialPieces : public ::testing::Test {
 protected:
  // Builds the two components on one object without a match. The engine is reset here and again in
  // TearDown, so no object or timer reaches the next test.
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject* go = engine::GameObject::Create("Tutorial");
    go->AddComponent<engine::RectTransform>();
    Boxes = go->AddComponent<GameplayTutorialDialogBoxController>();
    // Four preset heights, addressed by index from 0: preset 3 is y = -300, which the info box
    // test expects.
    Boxes->Build({{0, 300}, {0, 100}, {0, -100}, {0, -300}});
    Arrows = go->AddComponent<TutorialTargetDisplayer>();
    Arrows->Build();
    engine::Engine::Step();
  }
  void TearDown() override { engine::Engine::Reset(); }
  // Owned by the engine object, like Arrows; both pointers are dead after the reset in TearDown.
  GameplayTutorialDialogBoxController* Boxes = nullptr;
  TutorialTargetDisplayer* Arrows = nullptr;
};

TEST_F(TutorialPieces, ABoxHidesItselfUnlessAnotherWithoutDelayReplacesIt) {
  Boxes->DisplayBox("first", false, 3, TutorialDialogBoxFaces::PickName, true, false);
  EXPECT_FLOAT_EQ(Boxes->BoxBackgroundAlpha(), 0.5f);
  engine::Engine::StepSeconds(3.1);
  EXPECT_FALSE(Boxes->IsBoxShown());

  Boxes->DisplayBox("second", false, 3, TutorialDialogBoxFaces::PickName, true, false);
  engine::Engine::StepSeconds(1);
  // The third argument is the delay before a box hides itself, and 0 means it stays. The second
  // box was due to go 3 s after it opened; this one replaces it after 1 s and is checked after 4
  // s, when a surviving timer would have closed it.
  Boxes->DisplayBox("third", false, 0, TutorialDialogBoxFaces::Default, false, false);
  EXPECT_FLOAT_EQ(Boxes->BoxBackgroundAlpha(), 0.75f);
  EXPECT_EQ(Boxes->DialogAvatarAnimation(), "DragToMoveStart") << "the default face plays the first pair";
  engine::Engine::StepSeconds(3);
  EXPECT_TRUE(Boxes->IsBoxShown()) << "the first box's self-hide was cancelled";
  EXPECT_EQ(Boxes->BoxText(), "third");
  EXPECT_EQ(Boxes->BoxSideScale(), -1) << "a box on the left pops in mirrored";
  EXPECT_EQ(Boxes->DialogAvatarAnimation(), "DragToMoveLoop") << "the start pair is followed by its loop";
}

TEST_F(TutorialPieces, TheInfoBoxKeepsThePresetHeightAndTheSecondBalloonKeepsThePreviousText) {
  Boxes->DisplayInfoBox("one", 3, false, true, false, TutorialDialogBoxFaces::CashBoss, false, false);
  EXPECT_FLOAT_EQ(Boxes->InfoBoxPosition().y, -300);
  // Preset -1 keeps the height of the previous call, here -300 from preset 3. The seventh argument
  // asks for the second balloon, which takes over the old text "one" while the box shows "two".
  Boxes->DisplayInfoBox("two", -1, false, true, false, TutorialDialogBoxFaces::Default, true, false);
  EXPECT_FLOAT_EQ(Boxes->InfoBoxPosition().y, -300);
  EXPECT_TRUE(Boxes->IsSecondInfoBalloonShown());
  EXPECT_EQ(Boxes->SecondInfoBalloonText(), "one");
  EXPECT_EQ(Boxes->InfoBoxText(), "two");
  EXPECT_EQ(Boxes->InfoAvatarAnimation(), "CashBossStart") << "a second balloon leaves the avatar alone";
  // One call has to close the box and its second balloon together.
  Boxes->HideInfoBox();
  EXPECT_FALSE(Boxes->IsInfoBoxShown());
  EXPECT_FALSE(Boxes->IsSecondInfoBalloonShown());
}

TEST_F(TutorialPieces, PointingArrowPresets) {
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->GetTransform().SetPosition({10, 20, 0});
  struct Row {
    int Preset;
    bool Ui;
    // Passed on for UI targets only. With preset 1 it changes the position, (-282, -181) against
    // (-200, 0), but not the rotation of -65.
    bool Custom;
    engine::Vector2 Position;
    float Rotation;
  };
  for (const Row& r :
       {Row{0, true, false, {216, -92}, 55}, Row{1, true, true, {-282, -181}, -65}, Row{1, true, false, {-200, 0}, -65},
        Row{-1, true, false, {-200, 0}, -90}, Row{0, false, false, {-100, 400}, -150},
        Row{1, false, false, {-100, 200}, -150}, Row{-1, false, false, {-150, 0}, -90}}) {
    // Hidden before each row, so that a shown arrow is the work of this row and not left over from
    // the one before.
    Arrows->HideArrow();
    if (r.Ui)
      Arrows->DisplayUI(&target->GetTransform(), r.Preset, r.Custom);
    else
      Arrows->DisplaySceneObject(&target->GetTransform(), r.Preset);
    EXPECT_TRUE(Arrows->IsArrowShown());
    EXPECT_FLOAT_EQ(Arrows->ArrowPosition().x, r.Position.x) << r.Preset << (r.Ui ? " ui" : " scene");
    EXPECT_FLOAT_EQ(Arrows->ArrowPosition().y, r.Position.y) << r.Preset << (r.Ui ? " ui" : " scene");
    EXPECT_NEAR(Arrows->ArrowRotation(), r.Rotation, 0.01f) << r.Preset << (r.Ui ? " ui" : " scene");
  }
  // Another preset shows the holder without touching the arrow.
  Arrows->HideArrow();
  Arrows->DisplaySceneObject(&target->GetTransform(), 7);
  EXPECT_TRUE(Arrows->IsArrowShown());
  // The last row left the arrow at x = -150, so -50 shows that it was put back in between and that
  // preset 7 gave it no position of its own.
  EXPECT_FLOAT_EQ(Arrows->ArrowPosition().x, -50);
}

}  // namespace
