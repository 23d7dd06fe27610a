/*
 * Guides a new player through the game's features, one state per feature, by listening to menu
 * events and answering with masks, a pointing hand, dialog text and analytics. Enter subscribes
 * the handlers and shows the first hint; in the longer steps a handler typically checks
 * _currentStep, raises it and sets up the next hint, so events that come early or twice are
 * ignored. Completion is written to the basic save record and stored with SaveBasic, and the step
 * hands over through ChangeState or LeadToState. Leaving the bestiary, trophy, season pass or
 * wallet step also calls ActivatePiggyBankTutorial.
 */
#include "frontend/tutorial/TutorialSteps.h"

#include "frontend/ChangeMode.h"
#include "frontend/GromButton.h"
#include "frontend/PlayerNameRule.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FingerGestures.h"
#include "platform/engine/Time.h"
#include "progression/GromWheel.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "progression/RewardManager.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/AttributionConstants.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"

using Faces = TutorialDialogBoxFaces;
using A = TutorialAnalytics;

namespace {
// Null while the cloud save hub does not exist, so callers test the result before reading a
// balance.
PlayerBankCloudSaveController* Bank() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->BankDataController : nullptr;
}
// A missing bank counts as zero trophies, which keeps a mode with a positive minimum closed.
float Trophies() {
  PlayerBankCloudSaveController* bank = Bank();
  return bank ? bank->GetBankData(Enums::RewardType::Trophy) : 0;
}
// Without remote config the minimum is 0, so the trophy checks of the event and co-op steps then
// pass for any balance that is not negative.
int MinTrophy(Enums::GameMode mode) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GetModeData(mode).MinTrophy : 0;
}
}  // namespace

// ---- Shared ------------------------------------------------------------------------------------

TutorialMaskController* TutorialStep::Masks() const { return PlyStateMachine.Masks; }
TutorialDialogBoxManager* TutorialStep::Box() const { return PlyStateMachine.DialogBoxController; }

// Callers pass a null target when there is no mask controller; the test here is what makes that
// harmless, since the call then ends before the target is used.
void TutorialStep::Highlight(engine::RectTransform* target, bool hand) {
  if (TutorialMaskController* m = Masks()) m->ActivateMask(target, hand, false, 0.5f);
}
void TutorialStep::HighlightDelayed(engine::RectTransform* target, float delay) {
  if (TutorialMaskController* m = Masks()) m->ActivateNextMaskDelayed(target, delay);
}
void TutorialStep::StopHand() {
  if (TutorialMaskController* m = Masks()) m->StopTutorialAnimation();
}

// The start time is taken even for a negative id, which only suppresses the analytics event. End
// reports against this time, so Start has to run first in a step that uses both.
void TutorialStep::Start(int featureId) {
  _startTimeForAnalytics = engine::Time::GameTime();
  if (featureId >= 0) A::FeatureStart(featureId);
}

void TutorialStep::End(int featureId) {
  if (featureId >= 0) A::FeatureEnd(featureId, _startTimeForAnalytics);
}

// Fades or restores a list of menu objects. With isActive false and inactiveAlpha 0.4 an object
// that has a CanvasGroup goes to alpha 0.4, and with isActive true it returns to 1.0. Whether it
// also stops taking input depends on interactableFollows. Empty references in the list are
// skipped.
void TutorialStep::Dim(const std::vector<engine::Ref<engine::GameObject>>& list, bool isActive, float inactiveAlpha,
                       bool interactableFollows, bool hideWithoutFader, bool logEach) {
  for (const auto& object : list) {
    if (!object) continue;
    // An object with a CanvasGroup is never deactivated here, only faded. SetActive is the
    // fallback for one without it, and only when hideWithoutFader asks for it.
    if (auto* fader = object->GetComponent<engine::CanvasGroup>()) {
      fader->SetAlpha(isActive ? 1.0f : inactiveAlpha);
      if (interactableFollows) fader->SetInteractable(isActive);
    } else if (hideWithoutFader) {
      if (logEach) engine::Debug::Log("Disablng: {0}--IsActive: {1}", object->GetName(), isActive ? "True" : "False");
      object->SetActive(isActive);
    }
  }
}

// ---- Player name -------------------------------------------------------------------------------

void TutPlayerNameState::Enter() {
  if (_isActive) return;
  _isActive = true;
  _saved = false;
  Start(0);
  // Once per scene however often the step is entered: one press saves once.
  _cashRally.Clear();
  // This is the way out of the step: the save handler only hides the name entry, and the move to
  // the first match waits until the cash rally task is closed.
  _cashRally += CashRally::CashRallyManager::OnCashRallyTaskClosed.Subscribe(&PlyStateMachine, [this] {
    _cashRally.Clear();
    PlyStateMachine.LeadToState(PlyStateMachine.FirstGameState.get(), 0.5f);
  });
  // These two handlers are not removed in Exit, so a second Enter must not add them again. While
  // the step is inactive they still fire, but ChangeName and the save handler return on _isActive.
  if (_nameEntry.Size() == 0) {
    _nameEntry +=
        TutorialNameEntry::OnNameChanged.Subscribe(&PlyStateMachine, [this](const std::string& n) { ChangeName(n); });
    _nameEntry +=
        TutorialNameEntry::OnSavePressed.Subscribe(&PlyStateMachine, [this] { DeActiveTutorialCharacterNamePanel(); });
  }
  if (PlyStateMachine.NameEntry) {
    PlyStateMachine.NameEntry->Show(true);
    PlyStateMachine.NameEntry->ScaleIn(0.15f);
  }
  ChangeRelatedUISState(false);
}

// Updates the record in memory while the player types. Nothing is stored from here; SaveBasic runs
// only when the save button is pressed.
void TutPlayerNameState::ChangeName(const std::string& name) {
  BasicCloudSaveDataController* basic = TutorialStateMachine::Basic();
  if (!basic || !_isActive) return;
  basic->SetPlayerBasicData(PlayerNameRule::Clean(name, basic->GetPlayerBasicData()));
}

// Takes the name once per Enter: _saved blocks further presses until Enter resets it. The typed
// text is read again from the entry rather than relying on the last change event, and the name and
// the completed mark are both set before the single SaveBasic, so one save carries the two.
void TutPlayerNameState::DeActiveTutorialCharacterNamePanel() {
  BasicCloudSaveDataController* basic = TutorialStateMachine::Basic();
  if (!basic || !_isActive || _saved) return;
  _saved = true;
  const std::string typed = PlyStateMachine.NameEntry ? PlyStateMachine.NameEntry->Typed() : "";
  basic->SetPlayerBasicData(PlayerNameRule::Clean(typed, basic->GetPlayerBasicData()));
  basic->SetPlayerNameCompleted();
  TutorialStateMachine::SaveBasic();
  if (PlyStateMachine.NameEntry) PlyStateMachine.NameEntry->Show(false);
  Menu().DisplayCashRallyPanel(false);
}

void TutPlayerNameState::Exit() {
  _isActive = false;
  End(0);
}

// The objects here lose their input together with their brightness, and those without a
// CanvasGroup are switched off entirely.
void TutPlayerNameState::ChangeRelatedUISState(bool isActive) {
  Dim(PlyStateMachine.FirstGameStateDisableUIs, isActive, 0.4f, true, true, false);
}

// ---- First match -------------------------------------------------------------------------------

void TutFirstGameState::Enter() {
  if (_isActive) return;
  _isActive = true;
  Start(1);
  engine::Debug::Log("First Game Tutorial State Entered");
  // The chosen mode is ignored: starting any match finishes this step. Nothing is written to the
  // save record here.
  _subs += GromButton::OnPlayButtonPressed.Subscribe(&PlyStateMachine, [this](Enums::GameMode) {
    StopHand();
    if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
    _subs.Clear();
    PlyStateMachine.ChangeState(PlyStateMachine.NoneState.get());
  });
  if (TutorialDialogBoxManager* b = Box())
    b->DisplayInfoBox(_firstGameInfoTextKey, 1, true, true, false, Faces::DragToMove);
  Highlight(Masks() ? Masks()->FirstGameStateMask.Get() : nullptr, false);
}

// The end event is sent only if Enter really activated the step. The hand is stopped here too,
// because the step can be left without the play button being pressed.
void TutFirstGameState::Exit() {
  if (_isActive) End(1);
  _isActive = false;
  _subs.Clear();
  StopHand();
}

void TutFirstGameState::ChangeRelatedUISState(bool isActive) {
  Dim(PlyStateMachine.FirstGameStateDisableUIs, isActive, 0.4f, true, true, false);
}

// ---- Bestiary ----------------------------------------------------------------------------------

void TutBeastiaryState::Enter() {
  engine::Debug::Log("tutorial Beastiary State   .{0}--False", _isActive ? "True" : "False");
  if (_isActive) return;
  Start(2);
  _isActive = true;
  _currentStep = 0;
  // Sub-steps run 0 waiting for the panel, 1 scrolling to the claimable entry, 2 waiting for the
  // claim, 3 done. Reopening the panel later finds a value other than 0 and does nothing.
  _subs += TutorialEvents::OnBeastiaryPanelOpened.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 0) return;
    _currentStep = 1;
    A::Named("bestiary_tutorial_click");
    if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
    StopHand();
    // The player's own scrolling is locked before the automatic scroll starts, so the highlighted
    // button cannot be moved away from under its mask. Claimed unlocks it.
    Menu().SetBestiaryScrolling(false);
    Menu().ScrollBestiaryToClaimable();
    A::Attribution(AttributionConstants::monsbook_achieved);
  });
  _subs += TutorialEvents::OnBeastiaryPanelScrolledToClaimable.Subscribe(
      &PlyStateMachine, [this](engine::RectTransform* button) {
        if (_currentStep != 1) return;
        _currentStep = 2;
        // With no visible button there is nothing to claim, so the step goes straight on to
        // Claimed, which releases the scrolling. _currentStep must already be 2 at this point, or
        // Claimed would return at once.
        if (button && button->GetGameObject().ActiveInHierarchy())
          Highlight(button, true);
        else
          Claimed();
      });
  _subs += TutorialEvents::OnBeastiaryRewardClaimed.Subscribe(&PlyStateMachine, [this](int, int) { Claimed(); });
  _subs += TutorialEvents::OnBeastiaryPanelClosed.Subscribe(&PlyStateMachine, [this] {
    // Closing completes the step, claimed or not.
    if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetBestiaryCompleted();
    TutorialStateMachine::SaveBasic();
    StopHand();
    PlyStateMachine.ChangeState(PlyStateMachine.NoneState.get());
  });
  Highlight(Masks() ? Masks()->BeastiaryStateMask.Get() : nullptr, false);
  if (TutorialDialogBoxManager* b = Box())
    b->DisplayInfoBox(_firstBestiaryInfoTextKey, 2, true, true, false, Faces::DragToMove);
}

// Reached from the claim event and from the scroll handler when no button is shown. The check for
// 2 lets the first call through and drops a later one.
void TutBeastiaryState::Claimed() {
  if (_currentStep != 2) return;
  _currentStep = 3;
  StopHand();
  Menu().SetBestiaryScrolling(true);
}

void TutBeastiaryState::Exit() {
  if (_isActive) End(2);
  _isActive = false;
  _subs.Clear();
  PlyStateMachine.ActivatePiggyBankTutorial();
}

void TutBeastiaryState::ChangeRelatedUISState(bool isActive) {
  Dim(PlyStateMachine.FeastiaryStateDisableUIs, isActive, 0.4f, true, true, true);
}

// ---- Trophy road -------------------------------------------------------------------------------

void TutTrophyState::Enter() {
  // Sub-steps 0 to 2 cover the trophy road: open, claim pressed, claim done. Sub-steps 3 to 6
  // cover the hero page: tab, panel, selection, confirmation. 7 means that the hero part is over,
  // whether played or skipped.
  if (_isActive) return;
  _isActive = true;
  _currentStep = 0;
  _roadClosedHandled = false;
  Start(3);
  engine::Debug::Log("tutorial Trophy Reward State");
  _subs += TutorialEvents::OnTrophyRoadOpen.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 0) return;
    _currentStep = 1;
    A::FeatureStep(3, 0);
    StopHand();
  });
  // The sub-step stays at 1 here, so if the road is displayed again before the claim, the reward
  // is highlighted again.
  _subs += TutorialEvents::OnTrophyRoadDisplayed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 1) return;
    Highlight(Menu().TrophyRoadTutorialReward(), true);
    A::FeatureStep(3, 1);
    A::Attribution(AttributionConstants::trophyroad_achieved);
  });
  _subs += TutorialEvents::OnClaimRewardPressed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 1) return;
    _currentStep = 2;
    A::Named("trophyroad_tutorial_click");
    A::FeatureStep(3, 2);
    StopHand();
  });
  _subs += TutorialEvents::OnRewardClaimed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 2) return;
    _currentStep = 3;
    A::FeatureStep(3, 4);
    A::Named("trophyroad_level2_reward_click");
    StopHand();
    // _currentStep is already 3 when the road is closed from here, so RoadClosed leaves it as it
    // is and goes on with the hero part.
    Menu().CloseTrophyRoad();
  });
  _subs += TutorialEvents::OnTrophyRoadClosed.Subscribe(&PlyStateMachine, [this] { RoadClosed(); });
  _subs += TutorialEvents::OnBottomHeroButtonPressed.Subscribe(&PlyStateMachine, [this] {
    // Only the hero part locks the bar, and only until the hero is confirmed.
    if (_currentStep != 3 || !_roadClosedHandled) return;
    _currentStep = 4;
    A::FeatureStep(3, 6);
    // CashRallyPart is what turns the bar on again, so a path out of the hero part has to go
    // through it.
    Menu().SetBottomBarActive(false);
    engine::Debug::Log("Heroes Button Pressed.");
    A::Named("hunterspage_tutorial_click");
    StopHand();
  });
  _subs += TutorialEvents::OnHeroPanelInitialized.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 4) return;
    _currentStep = 5;
    A::FeatureStep(3, 7);
    engine::Debug::Log("Hero Panel Initialized. Targeting Wizard to pickup.");
    Highlight(Menu().HeroCard(1), true);
  });
  _subs += TutorialEvents::OnRequiredHeroSelected.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 5) return;
    _currentStep = 6;
    A::FeatureStep(3, 8);
    A::Named("hunterspage_tutorial_wizard_click");
    engine::Debug::Log("Required Hero Selected.");
    StopHand();
    Highlight(Masks() ? Masks()->SelectHunterButtonMask.Get() : nullptr, true);
  });
  _subs += TutorialEvents::OnRequiredHeroConfirmed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 6) return;
    _currentStep = 7;
    A::FeatureStep(3, 9);
    engine::Debug::Log("Required Hero Confirmed.");
    A::Named("hunterspage_tutorial_select_click");
    StopHand();
    CashRallyPart();
  });
  Menu().SetBottomBarActive(true);
  // A player who has claimed the reward or already owns the hero has nothing to do on the road.
  // _roadClosedHandled is set along with the sub-step because the tab handler requires both, and
  // because a later closing of the road must not start the hero part a second time.
  if (Menu().IsTrophyRoadRewardClaimed(0) || Menu().HasHero(1)) {
    _currentStep = 3;
    _roadClosedHandled = true;
    HeroPart();
  } else {
    Highlight(Masks() ? Masks()->TrophyStateMask.Get() : nullptr, true);
  }
}

// Runs once per Enter, however often the road is closed. Completion is saved before the hero part
// begins, so a player who quits in the middle of that part already has the trophy step recorded.
void TutTrophyState::RoadClosed() {
  if (_roadClosedHandled) return;
  _roadClosedHandled = true;
  // Closed before its claim: the hero part still follows, from its own first sub-step.
  if (_currentStep < 3) _currentStep = 3;
  A::FeatureStep(3, 3);
  if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetTrophyCompleted();
  TutorialStateMachine::SaveBasic();
  HeroPart();
}

// Common end of the step for a confirmed hero and for a skipped hero part. Completion is set again
// because Enter can go to HeroPart directly, without passing RoadClosed.
void TutTrophyState::CashRallyPart() {
  Menu().SetBottomBarActive(true);
  if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetTrophyCompleted();
  TutorialStateMachine::SaveBasic();
  // Kept apart from _subs because Exit clears _subs, while the cash rally panel opened below can
  // still be showing after this step has been left. Clearing first keeps it to one handler if the
  // part runs again.
  _cashRallyGo.Clear();
  _cashRallyGo += CashRally::CashRallyManager::OnCashRallyTaskGo.Subscribe(&PlyStateMachine, [this] {
    _cashRallyGo.Clear();
    if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
    StopHand();
  });
  if (TutorialDialogBoxManager* b = Box()) b->DisplayInfoBox(_earnCashKey, 6, true, true, false, Faces::ChooseOne);
  Menu().DisplayCashRallyPanel(true);
  HighlightDelayed(Menu().CashRallyFirstTaskMask(), 0.7f);
  PlyStateMachine.LeadToState(PlyStateMachine.NoneState.get(), 0.5f);
}

void TutTrophyState::HeroPart() {
  // The hero part selects and confirms the required hero: a player who does not own it could never
  // confirm it, and the bar it locks would stay locked.
  if (!Menu().HasHero(1)) {
    engine::Debug::Log("The required hero is not owned: the hero part is skipped");
    // 7 is a value none of the hero handlers accept, so a press on the hero tab from now on cannot
    // lock the bar.
    _currentStep = 7;
    CashRallyPart();
    return;
  }
  A::FeatureStep(3, 5);
  Menu().SetBottomBarActive(true);
  HighlightDelayed(Masks() ? Masks()->SelectHeroBottomBarMask.Get() : nullptr, 0.1f);
}

void TutTrophyState::Exit() {
  if (_isActive) End(3);
  _isActive = false;
  _subs.Clear();
  PlyStateMachine.ActivatePiggyBankTutorial();
}

// Unlike the first match and bestiary steps, fading here leaves the CanvasGroup's input setting
// untouched.
void TutTrophyState::ChangeRelatedUISState(bool isActive) {
  Dim(PlyStateMachine.TrophyStateDisableUIs, isActive, 0.4f, false, true, false);
}

// ---- Season pass -------------------------------------------------------------------------------

void TutSeasonPassState::Complete(const char* why) {
  if (why) engine::Debug::Log("{0}", why);
  if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetSeasonPassCompleted();
  TutorialStateMachine::SaveBasic();
  PlyStateMachine.LeadToState(PlyStateMachine.NoneState.get(), 0.5f);
}

void TutSeasonPassState::Enter() {
  if (_isActive) return;
  // A hidden or disabled button cannot be pressed. Returning before Start and _isActive means that
  // no start event is sent, Exit sends no end event, and a later Enter can try again. A missing
  // button reference does not stop the step.
  if (engine::CanvasGroup* button = PlyStateMachine.SeasonPassButton.Get();
      button && (button->GetAlpha() == 0.0f || !button->IsInteractable()))
    return;
  Start(4);
  _isActive = true;
  _currentStep = 0;
  _subs += TutorialEvents::OnSeasonPassButtonPressed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 0) return;
    _currentStep = 1;
    A::FeatureStep(4, 1);
    engine::Debug::Log("Tutorial Season Pass Panel Opened");
    A::Named("battlepass_tutorial_click");
    StopHand();
    Menu().SeasonPassTutorialStart();
  });
  _subs += TutorialEvents::OnSeasonPassRewardsDisplayed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 1) return;
    _currentStep = 2;
    A::Attribution(AttributionConstants::seasonpass_achieved);
    A::FeatureStep(4, 2);
    engine::Debug::Log("Tutorial Season Pass Item Item Scrolled");
    HighlightDelayed(Menu().SeasonPassTutorialReward(), 0.05f);
    Menu().SetSeasonPassScrolling(false);
  });
  _subs += TutorialEvents::OnSeasonPassRewardClaimed.Subscribe(&PlyStateMachine, [this](int) {
    if (_currentStep != 2) return;
    _currentStep = 3;
    engine::Debug::Log("Tutorial Season Pass Reward Item Claimed");
    A::FeatureStep(4, 3);
    // Saved at the claim, before the upgrade part, so the season pass counts as done even if the
    // player never reaches the upgrade.
    if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetSeasonPassCompleted();
    TutorialStateMachine::SaveBasic();
    A::Named("battlepass_reward_click");
    StopHand();
    Menu().SetSeasonPassScrolling(true);
    Menu().CompleteSeasonPassQuest();
    // 3 lasts only while this handler runs. The close handler accepts nothing but 4, so a reward
    // panel closed before the claim has been fully handled does not start the upgrade part.
    _currentStep = 4;
    engine::Debug::Log("Season Pass Reward Claiming C\xc4\xb1ompleted");
    A::FeatureStep(4, 4);
  });
  _subs += RewardManager::OnCloseRewardPanel.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 4) return;
    _currentStep = 5;
    engine::Debug::Log("Season pass reward claimed");
    Menu().CloseSeasonPass();
    // The upgrade is of hero 1: a player without it would have an unowned hero selected and an
    // upgrade button that never answers.
    if (!Menu().HasHero(1)) {
      Complete("The hero to upgrade is not owned. Skipping state");
      return;
    }
    PlayerPrefsManager::SetSelectedPlayer(1);
    const int cost = Menu().FirstHeroUpgradeGold();
    PlayerBankCloudSaveController* bank = Bank();
    const float gold = bank ? bank->GetBankData(Enums::RewardType::Gold) : 0;
    // A negative cost is treated like a lack of gold, and a missing bank counts as 0 gold. With a
    // cost of 100, a balance of 99 ends the step here and a balance of 100 goes on to the upgrade.
    if (cost < 0 || gold < static_cast<float>(cost)) {
      Complete("Not enough coin for next upgrade. Skipping state");
      return;
    }
    // The bar raises the hero tab's event inside this call, which moves the step on.
    Menu().SelectMenu(1, true);
    A::FeatureStep(4, _currentStep);
    // Has to follow SelectMenu: the hero tab handler run by that call ends with StopHand, which
    // would otherwise stop this highlight.
    Highlight(Masks() ? Masks()->UpgradeHeroStateMask.Get() : nullptr, true);
    Menu().PrepareSeasonPassQuests(false);
  });
  // Sub-steps 5 to 9 wait in turn for the tab, the hero panel, the selection, the upgrade and the
  // confirmation. Each handler accepts a single value, so an upgrade made before the hero is
  // selected, for instance, does not advance the step.
  _subs += TutorialEvents::OnBottomHeroButtonPressed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 5) return;
    _currentStep = 6;
    A::FeatureStep(4, 6);
    engine::Debug::Log("Heroes Button Pressed.");
    StopHand();
  });
  _subs += TutorialEvents::OnHeroPanelInitialized.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 6) return;
    _currentStep = 7;
    A::FeatureStep(4, 7);
    engine::Debug::Log("Hero Panel Initialized. Targeting Wizard to pickup.");
    Highlight(Masks() ? Masks()->UpgradeHeroStateMask.Get() : nullptr, true);
  });
  _subs += TutorialEvents::OnRequiredHeroSelected.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 7) return;
    _currentStep = 8;
    A::FeatureStep(4, 8);
    engine::Debug::Log("Required Hero Selected. Witing To Upgrade");
    StopHand();
    Highlight(Masks() ? Masks()->UpgradeHeroStateMask.Get() : nullptr, true);
  });
  _subs += TutorialEvents::OnHeroUpgraded.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 8) return;
    _currentStep = 9;
    A::Attribution(AttributionConstants::hero_tutorial_upgrade);
    A::FeatureStep(4, 9);
    engine::Debug::Log("Required Hero Upgraded.");
    StopHand();
    Highlight(Masks() ? Masks()->SelectHunterButtonMask.Get() : nullptr, true);
  });
  _subs += TutorialEvents::OnRequiredHeroConfirmed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 9) return;
    _currentStep = 10;
    engine::Debug::Log("Required Hero Confirmed.");
    A::FeatureStep(4, 10);
    A::Named("hunterspage_tutorial_select_click");
    StopHand();
    Menu().SelectMenu(2, true);
    PlyStateMachine.LeadToState(PlyStateMachine.NoneState.get(), 0.5f);
  });
  // Checked after subscribing and with the step active, so Exit sends the end event and clears the
  // handlers in this case as well.
  if (Menu().IsSeasonPassRewardClaimed(0, 0)) {
    Complete("Do stg here. Check and pass player to proper stae");
  } else if (Menu().SeasonPassClaimNotifCount() != 0) {
    Menu().PrepareSeasonPassQuests(true);
    Highlight(Masks() ? Masks()->SeasonPassStateButtonMask.Get() : nullptr, true);
  }
}

void TutSeasonPassState::Exit() {
  if (_isActive) End(4);
  _isActive = false;
  _subs.Clear();
  PlyStateMachine.ActivatePiggyBankTutorial();
}

void TutSeasonPassState::ChangeRelatedUISState(bool) { engine::Debug::Log("Disabling Season pass ui s"); }

// ---- Wallet ------------------------------------------------------------------------------------

void TutWalletState::Enter() {
  // There is no early return on _isActive here, so clearing first is what keeps a repeated Enter
  // from stacking a second close handler. Completion is recorded when the offer panel closes,
  // whatever the player did in it.
  _subs.Clear();
  _isActive = true;
  _subs += CorvaniOfferPanel::OnCorvaniOfferPanelClosed.Subscribe(&PlyStateMachine, [this] {
    _subs.Clear();
    if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetWalletCompleted();
    TutorialStateMachine::SaveBasic();
    PlyStateMachine.ChangeState(PlyStateMachine.NoneState.get());
  });
  Menu().DisplayCorvaniOfferPanel();
}

void TutWalletState::Exit() {
  _isActive = false;
  _subs.Clear();
  PlyStateMachine.ActivatePiggyBankTutorial();
}

// These objects fade to alpha 0 and stop taking input; those without a CanvasGroup are left alone.
void TutWalletState::ChangeRelatedUISState(bool isActive) {
  Dim(PlyStateMachine.FirstGameStateDisableUIs, isActive, 0.0f, true, false, false);
}

// ---- Event mode --------------------------------------------------------------------------------

void TutSurviveState::Enter() {
  if (_isActive) return;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // The mode to introduce comes from remote config, with SurvivorIO as the fallback. The events
  // panel is searched first, so a mode with a button in both places is shown there.
  _gameMode = static_cast<Enums::GameMode>(remote ? remote->GetFirstEventMode()
                                                  : static_cast<int>(Enums::GameMode::SurvivorIO));
  if (Menu().EventsPanelHasTutorialButton(_gameMode)) {
    _isEventModePanel = true;
  } else if (Menu().ChangeModeHasTutorialButton(_gameMode)) {
    _isEventModePanel = false;
  } else {
    engine::Debug::Log("Game Mode Not Found --- Events & Change Mode Panel");
    return;
  }
  // Returns with the step still inactive, so a later Enter checks again. With a minimum of 300,
  // for example, 299 trophies stop here and 300 continue.
  if (Trophies() < static_cast<float>(MinTrophy(_gameMode))) return;
  Start(5);
  _isActive = true;
  _currentStep = 0;
  engine::Debug::Log("tutorial Events Survive State");
  // Both routes share EventsPressed and Played; they differ only in the events they listen to and
  // the buttons they point at.
  if (_isEventModePanel) {
    _subs += TutorialEvents::OnBottomEventsButtonPressed.Subscribe(&PlyStateMachine, [this] { EventsPressed(); });
    _subs += TutorialPanelEvents::OnPlayEventButtonPressed.Subscribe(&PlyStateMachine, [this] { Played(); });
    HighlightDelayed(Masks() ? Masks()->SelectEventBottomBarMask.Get() : nullptr, 0.05f);
  } else {
    // The mode sits in the change-mode panel: point at its button, then at the mode's.
    _subs += TutorialEvents::OnChangeModeButtonPressed.Subscribe(&PlyStateMachine, [this] { EventsPressed(); });
    _subs += ChangeMode::OnGameModeSelected.Subscribe(&PlyStateMachine, [this](Enums::GameMode) { Played(); });
    HighlightDelayed(Masks() ? Masks()->SelectModeMask.Get() : nullptr, 0.05f);
  }
}

// The attribution event goes out on each press, while the part after the check runs only for the
// first. Completion is saved as soon as the panel is opened, not when a match is played.
void TutSurviveState::EventsPressed() {
  A::Attribution(AttributionConstants::events_achieved);
  if (_currentStep != 0) return;
  _currentStep = 1;
  if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetSurviveEventCompleted();
  TutorialStateMachine::SaveBasic();
  engine::Debug::Log("Events Button Pressed.");
  StopHand();
  HighlightDelayed(
      _isEventModePanel ? Menu().EventsPanelTutorialButton(_gameMode) : Menu().ChangeModeTutorialButton(_gameMode),
      0.5f);
}

// Requires that the panel was opened first, so starting a mode at sub-step 0 is not counted as
// following the tutorial.
void TutSurviveState::Played() {
  if (_currentStep != 1) return;
  _currentStep = 2;
  A::Attribution(AttributionConstants::events_mode1_achieved);
  StopHand();
}

void TutSurviveState::Exit() {
  if (_isActive) End(5);
  _isActive = false;
  _subs.Clear();
}

// ---- Co-op -------------------------------------------------------------------------------------

void TutCoopState::Enter() {
  if (_isActive) return;
  // Below the trophy minimum only a notice is shown, once per player. _isActive stays false in
  // this branch, so no start or end event is sent and the full step can still be entered once
  // there are enough trophies.
  if (Trophies() < static_cast<float>(MinTrophy(Enums::GameMode::Coop))) {
    if (PlayerPrefsManager::IsPreCoopTutorialPassed()) {
      PlyStateMachine.ChangeState(PlyStateMachine.NoneState.get());
      return;
    }
    Highlight(Masks() ? Masks()->TrophyRoadMask.Get() : nullptr, false);
    if (TutorialDialogBoxManager* b = Box()) b->DisplayInfoBox(_infoKey, 1, true, true, false, Faces::Default);
    // The _isActive check cannot stop a repeated Enter in this branch, so the old handler is
    // cleared to keep a single one.
    _preInfo.Clear();
    // Lifting a finger anywhere dismisses the notice. The passed flag is set before the state
    // change, so the next Enter below the minimum goes directly to NoneState.
    _preInfo += engine::FingerGestures::OnFingerUp().Subscribe(&PlyStateMachine, [this](const engine::Touch&) {
      _preInfo.Clear();
      if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
      StopHand();
      PlayerPrefsManager::SetIsPreCoopTutorialPassed(true);
      PlyStateMachine.ChangeState(PlyStateMachine.NoneState.get());
    });
    return;
  }
  _isActive = true;
  _currentStep = 0;
  Start(6);
  engine::Debug::Log("tutorial Events Coop State");
  _subs += TutorialEvents::OnChangeModeButtonPressed.Subscribe(&PlyStateMachine, [this] {
    if (_currentStep != 0) return;
    _currentStep = 1;
    if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetCoopEventCompleted();
    TutorialStateMachine::SaveBasic();
    engine::Debug::Log("Events Button Pressed.");
    A::Named("coopmode_unlocked_click");
    StopHand();
    HighlightDelayed(Menu().ChangeModeTutorialButton(Enums::GameMode::Coop), 1.25f);
    A::Attribution(AttributionConstants::coopmode_achieved);
  });
  // A match in another mode leaves the step waiting, and so does a co-op match started before the
  // change-mode panel has been opened.
  _subs += GromButton::OnPlayButtonPressed.Subscribe(&PlyStateMachine, [this](Enums::GameMode mode) {
    if (mode != Enums::GameMode::Coop || _currentStep != 1) return;
    _currentStep = 2;
    A::Named("coopmode_tutorialgame_start");
    StopHand();
    PlyStateMachine.ChangeState(PlyStateMachine.NoneState.get());
  });
  _modePanelClosed.Clear();
  // Fires once: after the mode has been picked, the hint moves to the mask that the first match
  // step also uses.
  _modePanelClosed += TutorialEvents::GameModButtonPressed.Subscribe(&PlyStateMachine, [this] {
    _modePanelClosed.Clear();
    StopHand();
    HighlightDelayed(Masks() ? Masks()->FirstGameStateMask.Get() : nullptr, 0.5f);
  });
  HighlightDelayed(Masks() ? Masks()->SelectModeMask.Get() : nullptr, 0.05f);
}

void TutCoopState::Exit() {
  if (_isActive) End(6);
  _isActive = false;
  _subs.Clear();
}

// ---- Grom wheel --------------------------------------------------------------------------------

void TutGromWheelState::Enter() {
  // This step keeps no sub-steps and saves no completion. A spin only takes the hint down; the
  // handler does not change the state.
  if (_isActive) return;
  _isActive = true;
  if (TutorialDialogBoxManager* b = Box())
    b->DisplayInfoBox(_gromWheelInfoTextKey, 3, true, false, true, Faces::CashBoss);
  _subs += GromWheel::OnWheelSpinned.Subscribe(&PlyStateMachine, [this] {
    if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
    StopHand();
    _subs.Clear();
  });
  A::Attribution(AttributionConstants::free_spin_achieved);
}

void TutGromWheelState::Exit() {
  _isActive = false;
  _subs.Clear();
}

// ---- Piggy bank --------------------------------------------------------------------------------

void TutPiggyBankState::Enter() {
  BasicCloudSaveDataController* basic = TutorialStateMachine::Basic();
  // Without a record the step cannot be marked complete, so it does not begin. Missing progress
  // data falls back to a default PlayerTutorialProgressData.
  if (_isActive || !basic ||
      basic->BasicData.Data.TutorialProgressData.value_or(PlayerTutorialProgressData{}).IsPiggyTutorialComplete)
    return;
  // The spin comes from the service, once per player; the bank is re-read with its answer.
  PlyStateMachine.StartCoroutine(GrantSpin());
  // The handlers are nested: on its event, each one drops the current subscription and adds the
  // next, in the order bank opened, wheel spun, result, wheel displayed again, bank closed. So one
  // event is awaited at a time, and _currentStep climbs from 0 to 5 alongside.
  _subs += PiggyBankManager::OnPiggyBankOpened.Subscribe(&PlyStateMachine, [this] {
    // This run's own course decides, not a record re-read racing its save.
    if (_currentStep != 0) return;
    _currentStep = 1;
    _subs.Clear();
    if (TutorialDialogBoxManager* b = Box()) b->DisplayInfoBox(SpinText, 3, false, false, true, Faces::ChooseOne);
    Highlight(Masks() ? Masks()->PiggyBankSpinMask.Get() : nullptr, true);
    Menu().StartPiggyWheel();
    _subs += PiggyWheel::OnPiggyWheelSpined.Subscribe(&PlyStateMachine, [this] {
      if (_currentStep != 1) return;
      _currentStep = 2;
      StopHand();
      if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
      _subs.Clear();
      if (BasicCloudSaveDataController* basic = TutorialStateMachine::Basic()) basic->SetPiggyEventCompleted();
      TutorialStateMachine::SaveBasic();
      _subs += PiggyWheel::OnSpinResulted.Subscribe(&PlyStateMachine, [this](PiggyBankInventoryType) {
        if (_currentStep != 2) return;
        _currentStep = 3;
        if (TutorialDialogBoxManager* b = Box()) b->DisplayInfoBox(EndText, 3, false, false, true, Faces::StopMoving);
        HighlightDelayed(Masks() ? Masks()->PiggyBankOfferMask.Get() : nullptr, 0.35f);
        _subs.Clear();
        // The wheel spent the spin through its own keyed bank change: nothing more is taken here.
        _subs += PiggyWheel::OnPiggyWheelDisplayed.Subscribe(&PlyStateMachine, [this] {
          if (_currentStep != 3) return;
          _currentStep = 4;
          StopHand();
          if (TutorialDialogBoxManager* b = Box()) b->HideInfoBox();
          _subs.Clear();
          _subs += PiggyBankManager::OnPiggyBankClosed.Subscribe(&PlyStateMachine, [this] {
            if (_currentStep != 4) return;
            _currentStep = 5;
            _subs.Clear();
            // With the bank closed, the choice of what to show next goes back to the state
            // machine.
            PlyStateMachine.BeginCurrentTutorialState();
          });
        });
      });
    });
  });
  _isActive = true;
  _currentStep = 0;
  if (TutorialDialogBoxManager* b = Box()) b->DisplayInfoBox(DisplayText, 3, false, false, true, Faces::CashBoss);
  Highlight(Masks() ? Masks()->PiggyBankStateMask.Get() : nullptr, true);
  // Recorded at the start rather than at the end, so an interrupted run is not offered again. That
  // is why the handlers above go by _currentStep: the record already says complete while they are
  // running.
  basic->SetPiggyEventCompleted();
  TutorialStateMachine::SaveBasic();
  Menu().ClosePiggyStore();
}

// Listeners of OnSpinGranted get an answer on both paths: -1 at once when there is no service,
// otherwise the result of the call once it has finished. Enter does not wait for it, so the hints
// may be showing before the spin arrives.
engine::Routine TutPiggyBankState::GrantSpin() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    OnSpinGranted.Raise(-1);
    co_return;
  }
  auto grant = code->CloudCodeGrantTutorialPiggySpin();
  co_await grant;
  OnSpinGranted.Raise(grant.Result());
}

void TutPiggyBankState::Exit() { _isActive = false; }
