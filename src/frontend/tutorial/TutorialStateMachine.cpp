/*
 * Keeps one menu tutorial step current, leaving the old one through Exit before the new one gets
 * Enter. ReadGate collects the stored numbers, ChooseStep and DimmingStep turn them into a step id
 * without side effects, and StepOf turns the id into one of the step objects the machine owns.
 * BeginCurrentTutorialState goes where those rules point, while ChangeState and the delayed
 * LeadToState go to a step named by the caller; they share `_current` and the `_exiting` mark.
 * Create fills the overlay pointers before it activates the root. The analytics senders and the
 * name entry's text handling serve the steps.
 */
#include "frontend/tutorial/TutorialStateMachine.h"

#include <algorithm>

#include "frontend/PlayerNameRule.h"
#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialSteps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"
#include "progression/WheelRequests.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/OfferManager.h"

using Step = Enums::TutorialStates;

// ---- Analytics ---------------------------------------------------------------------------------

void TutorialAnalytics::FeatureStart(int id) {
  // The product call is skipped when there is no controller, but OnSent is raised regardless, so a
  // listener sees the same course with or without the services. The other senders below follow
  // this pattern.
  if (GromvarAnalyticsController* p = CloudAnalyticsController::Product()) p->TutorialFeatureStart(id);
  OnSent.Raise(Sent{Kind::FeatureStart, id, 0, {}});
}

void TutorialAnalytics::FeatureStep(int id, int step) {
  if (GromvarAnalyticsController* p = CloudAnalyticsController::Product()) p->TutorialFeatureStep(id, step);
  OnSent.Raise(Sent{Kind::FeatureStep, id, step, {}});
}

void TutorialAnalytics::FeatureEnd(int id, double startTime) {
  // Whole seconds of game time since the start, truncated.
  const int duration = static_cast<int>(engine::Time::GameTime() - startTime);
  // A start at 10.2 and an end at 14.0 send 3, not 4.
  if (GromvarAnalyticsController* p = CloudAnalyticsController::Product()) p->TutorialFeatureEnd(id, duration);
  OnSent.Raise(Sent{Kind::FeatureEnd, id, duration, {}});
}

void TutorialAnalytics::Named(const char* name) {
  if (PlayerSessionAnalyticsData* s = CloudAnalyticsController::Session()) s->SendNoParamAnalyticsData(name);
  OnSent.Raise(Sent{Kind::Named, 0, 0, name});
}

void TutorialAnalytics::Attribution(const char* token) {
  if (AttributionController* a = AttributionController::Instance()) a->SendAttributionEvent(token);
  OnSent.Raise(Sent{Kind::Attribution, 0, 0, token});
}

// ---- Rules -------------------------------------------------------------------------------------

Step TutorialStateMachine::ChooseStep(const Gate& g) {
  const int m = g.Matches;
  // Progress picks the row, and the match and trophy counts decide whether that row's step may run
  // yet. A row that fails its gate gives None, except row 2, which goes back to the first game.
  // Progress -1, the value without a record, and anything above 7 land in the default.
  switch (g.Progress) {
    case 0:
      return Step::CharacterName;
    case 1:
      return Step::FirstGame;
    case 2:
      return m >= 1 ? Step::Beastiary : Step::FirstGame;
    case 3:
      // Both conditions must hold: with a requirement of 50, two matches and 40 trophies give
      // None, and reaching 50 gives Trophy.
      return m >= 2 && g.Trophies >= static_cast<float>(g.TrophyTutorialTrophyReq) ? Step::Trophy : Step::None;
    case 4:
      // Gated on the matches only: the step's own entry completes it when the first free reward is
      // claimed already, so no claim state can hold the order here for good.
      return m >= 3 ? Step::SeasonPass : Step::None;
    case 5:
      return m >= 4 ? Step::Wallet : Step::None;
    case 6:
      return m >= 5 && g.Trophies >= static_cast<float>(g.SurviveMinTrophy) ? Step::Survive : Step::None;
    case 7:
      return m >= 7 ? Step::Events : Step::None;
    default:
      return Step::None;
  }
}

Step TutorialStateMachine::DimmingStep(const Gate& g) {
  const int m = g.Matches;
  // Differs from ChooseStep between steps: in rows 3 to 6 a match count that is too low falls back
  // to the preceding step instead of None. Trophies are not looked at here. With progress 3 and
  // one match, ChooseStep gives None while this gives Beastiary; with two matches it gives Trophy
  // even if the trophy requirement is unmet.
  switch (g.Progress) {
    case 0:
      return Step::CharacterName;
    case 1:
      return Step::FirstGame;
    case 2:
      return m >= 1 ? Step::Beastiary : Step::FirstGame;
    case 3:
      return m >= 2 ? Step::Trophy : Step::Beastiary;
    case 4:
      return m >= 3 ? Step::SeasonPass : Step::Trophy;
    case 5:
      return m >= 4 ? Step::Wallet : Step::SeasonPass;
    case 6:
      return m >= 5 ? Step::Survive : Step::Wallet;
    case 7:
      return m >= 7 ? Step::Events : Step::None;
    default:
      return Step::None;
  }
}

int TutorialStateMachine::FirstFailingPiggyCondition(const PiggyConditions& c) {
  // The order fixes the number reported: a first menu visit with no savings gained gives 1, not 2.
  if (c.MainMenuCountOnSession < 2) return 1;
  if (!c.SavingGainedLastSession) return 2;
  if (c.DisplayedOnSession) return 3;
  if (c.PiggyTutorialComplete) return 4;
  return 0;
}

std::string TutorialStateMachine::NameCounter(const std::string& name) {
  int n = 0;
  // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so leaving those out
  // counts code points. "Zoé" is four bytes long and counts as 3.
  for (unsigned char c : name)
    if ((c & 0xC0) != 0x80) ++n;
  return std::to_string(n) + "/" + std::to_string(NameLimit);
}

// ---- Machine -----------------------------------------------------------------------------------

TutorialStateMachine::TutorialStateMachine() {
  // The steps are built once and live as long as the machine, so `_current` can be a plain pointer
  // and steps can be compared by address.
  NoneState = std::make_unique<TutNoneState>(*this);
  FirstGameState = std::make_unique<TutFirstGameState>(*this);
  TrophyState = std::make_unique<TutTrophyState>(*this);
  BeastiaryState = std::make_unique<TutBeastiaryState>(*this);
  SeasonPassState = std::make_unique<TutSeasonPassState>(*this);
  CoopState = std::make_unique<TutCoopState>(*this);
  EventsSurviveState = std::make_unique<TutSurviveState>(*this);
  PlayerNameState = std::make_unique<TutPlayerNameState>(*this);
  WalletState = std::make_unique<TutWalletState>(*this);
  GromWheelState = std::make_unique<TutGromWheelState>(*this);
  PiggyBankState = std::make_unique<TutPiggyBankState>(*this);
}

// Defined here because the header only forward-declares the step classes, and unique_ptr needs the
// complete types to delete them.
TutorialStateMachine::~TutorialStateMachine() = default;

TutorialStateMachine* TutorialStateMachine::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TutorialStateMachine", &parent);
  // The root stays inactive until all four overlay pointers are set, so it is not switched on half
  // assembled.
  root->SetActive(false);
  auto* machine = root->AddComponent<TutorialStateMachine>();
  machine->Masks = TutorialMaskController::Create(root->GetTransform());
  machine->DialogBoxController = TutorialDialogBoxManager::Create(root->GetTransform());
  machine->Google = TutorialGoogleSignInPanel::Create(root->GetTransform());
  machine->NameEntry = TutorialNameEntry::Create(root->GetTransform());
  root->SetActive(true);
  return machine;
}

void TutorialStateMachine::Awake() {
  // A machine that fails to claim the instance leaves here and does not install the offers'
  // reader.
  if (!ClaimInstance(this)) return;
  OfferManager::IsThereAnyActiveTutorialReader = [] { return IsThereAnyActiveTutorial(); };
}

void TutorialStateMachine::OnEnable() {
  // The wheels ask for their step (the Grom wheel before the player's first spin ever).
  _subscriptions += WheelRequests::OnTutorialLeadRequested.Subscribe(this, [this](Enums::TutorialStates state, int) {
    // StepOf answers NoneState for ids it does not know, so the comparison drops such requests
    // instead of ending the running step.
    if (TutorialBaseState* step = StepOf(state); step && step != NoneState.get()) LeadToState(step, 0);
  });
  // The step is chosen again from the gate as it stands at that moment, and is re-entered even if
  // it is the one already running.
  _subscriptions +=
      TutorialGoogleSignInPanel::OnSignInPanelClosed.Subscribe(this, [this] { BeginCurrentTutorialState(); });
}

void TutorialStateMachine::OnDisable() { _subscriptions.Clear(); }

void TutorialStateMachine::OnDestroy() {
  // Tested before the instance is released, and only for the owner: a duplicate being destroyed
  // must not remove the reader of the machine still in use.
  if (Instance() == this) OfferManager::IsThereAnyActiveTutorialReader = nullptr;
  ReleaseInstance(this);
}

void TutorialStateMachine::Update() {
  if (_current) _current->UpdateLogic();
}

BasicCloudSaveDataController* TutorialStateMachine::Basic() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerBasicDataController : nullptr;
}

void TutorialStateMachine::SaveBasic() {
  if (BasicCloudSaveDataController* basic = Basic()) (void)basic->SavePlayerBasicData();
}

TutorialStateMachine::Gate TutorialStateMachine::ReadGate() const {
  // Whatever cannot be read keeps its default. Without a basic record Progress stays -1, for which
  // both rules give None; without remote config the thresholds stay 0, so only the match counts
  // hold the trophy-gated steps back.
  Gate g;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (BasicCloudSaveDataController* basic = Basic()) {
    g.Progress = basic->GetTutorialState();
    g.Matches = basic->BasicData.Data.TotalPlayedMatch;
  }
  if (hub && hub->BankDataController) g.Trophies = hub->BankDataController->GetBankData(Enums::RewardType::Trophy);
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance()) {
    g.TrophyTutorialTrophyReq = remote->GameConfigData.TrophyTutorialTrophyReq;
    g.SurviveMinTrophy = remote->GetModeData(Enums::GameMode::SurvivorIO).MinTrophy;
  }
  return g;
}

TutorialBaseState* TutorialStateMachine::StepOf(Step id) const {
  switch (id) {
    case Step::CharacterName:
      return PlayerNameState.get();
    case Step::FirstGame:
      return FirstGameState.get();
    case Step::Beastiary:
      return BeastiaryState.get();
    case Step::Trophy:
      return TrophyState.get();
    case Step::SeasonPass:
      return SeasonPassState.get();
    case Step::Wallet:
      return WalletState.get();
    case Step::Survive:
      return EventsSurviveState.get();
    case Step::Events:
      return CoopState.get();
    case Step::GromWheel:
      return GromWheelState.get();
    case Step::PiggyBank:
      return PiggyBankState.get();
    default:
      // Unlisted ids and None share this answer, so callers can use the result without a null
      // test.
      return NoneState.get();
  }
}

TutorialBaseState* TutorialStateMachine::GetInitialState() { return StepOf(ChooseStep(ReadGate())); }

void TutorialStateMachine::BeginCurrentTutorialState() {
  // The same object is exited and entered again; a piggy change inside that Exit does not exit it twice.
  if (_current && _current != _exiting) {
    _exiting = _current;
    _current->Exit();
    _exiting = nullptr;
  }
  // Read after Exit, so progress the leaving step stores there already counts in the choice.
  TutorialBaseState* chosen = GetInitialState();
  engine::Debug::Log("Current Tutorial State: {0}", ReadGate().Progress);
  _current = chosen;
  chosen->Enter();
}

void TutorialStateMachine::ChangeState(TutorialBaseState* newState) {
  // Asking for the running step does nothing here, unlike BeginCurrentTutorialState, which
  // restarts it.
  if (!newState || newState == _current) return;
  // A change asked for inside the leaving step's Exit (the piggy step) does not exit it again.
  if (_current && _current != _exiting) {
    _exiting = _current;
    _current->Exit();
    _exiting = nullptr;
  }
  // Set before Enter, so a change requested from inside Enter exits this step and not the one
  // already left.
  _current = newState;
  newState->Enter();
}

void TutorialStateMachine::LeadToState(TutorialBaseState* nextState, float delay) {
  StartCoroutine(Lead(nextState, delay));
}

engine::Routine TutorialStateMachine::Lead(TutorialBaseState* next, float delay) {
  co_await engine::WaitForSeconds(delay);
  // The comparison with the current step happens after the wait, so the request is dropped if that
  // step has become current meanwhile.
  ChangeState(next);
}

void TutorialStateMachine::DisableCurrentTutorialPhaseUIS() { DisableCurrentTutorialUIS(); }

void TutorialStateMachine::DisableCurrentTutorialUIS() {
  // Follows the stored progress and not `_current`, so parts can be dimmed while no step is
  // running.
  const Step id = DimmingStep(ReadGate());
  if (id == Step::None) return;
  StepOf(id)->ChangeRelatedUISState(false);
}

std::vector<TutorialStateMachine::DimmedPart> TutorialStateMachine::DimmedParts() const {
  std::vector<DimmedPart> out;
  for (const auto* list : {&FirstGameStateDisableUIs, &FeastiaryStateDisableUIs, &TrophyStateDisableUIs})
    for (const auto& object : *list) {
      if (!object) continue;
      DimmedPart part;
      part.Name = object->GetName();
      // A part without a CanvasGroup keeps alpha 1 and interactable, so it is listed only when it
      // is hidden.
      if (const auto* fader = object->GetComponent<engine::CanvasGroup>()) {
        part.Alpha = fader->GetAlpha();
        part.Interactable = fader->IsInteractable();
      }
      part.Shown = object->ActiveSelf();
      const bool dimmed = part.Alpha < 1.0f || !part.Interactable || !part.Shown;
      // The same part may stand in several lists; the name decides, so only the first entry with a
      // given name is reported.
      const bool listed = std::any_of(out.begin(), out.end(), [&](const DimmedPart& p) { return p.Name == part.Name; });
      if (dimmed && !listed) out.push_back(part);
    }
  return out;
}

void TutorialStateMachine::ActivatePiggyBankTutorial() {
  BasicCloudSaveDataController* basic = Basic();
  PiggyConditions c;
  c.MainMenuCountOnSession = PlayerPrefsManager::MainMenuCountOnSession();
  c.SavingGainedLastSession = PlayerPrefsManager::IsPiggyBankSavingGainedLastSession();
  c.DisplayedOnSession = PlayerPrefsManager::IsPiggyBankDisplayedOnSession();
  // A missing record counts as completed, which blocks the step with condition 4. A record without
  // tutorial progress data is read as the default-constructed data.
  c.PiggyTutorialComplete =
      !basic ||
      basic->BasicData.Data.TutorialProgressData.value_or(PlayerTutorialProgressData{}).IsPiggyTutorialComplete;
  if (FirstFailingPiggyCondition(c) != 0) return;
  // Marked before the savings are checked, so a call that gets this far with zero savings still
  // uses up the session's one offer.
  PlayerPrefsManager::SetIsPiggyBankDisplayedOnSession(true);
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->PiggyBankController && hub->PiggyBankController->PiggyBankData.Data.TotalSaving > 0)
    ChangeState(PiggyBankState.get());
}

bool TutorialStateMachine::IsThereAnyActiveTutorial() {
  BasicCloudSaveDataController* basic = Basic();
  // Progress 7 already gives false, although ChooseStep can still return Events there after seven
  // matches.
  return basic && basic->GetTutorialState() < 7;
}

void TutorialStateMachine::UpdateTextMaxLimit() {
  // Feeds the raw text through Type again, which recomputes the shown name and counter and raises
  // OnNameChanged once more.
  if (NameEntry) NameEntry->Type(NameEntry->Typed());
}

// ---- Name entry --------------------------------------------------------------------------------

TutorialNameEntry* TutorialNameEntry::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("PlayerNamePanel", &parent);
  auto* entry = root->AddComponent<TutorialNameEntry>();
  // Only this child is switched on and off, so the component on the root stays active while the
  // panel is hidden.
  engine::GameObject* panel = engine::GameObject::Create("PlayerNamePanelChild", &root->GetTransform());
  panel->SetActive(false);
  // The inner panel grows in when the step shows it.
  panel->GetTransform().SetLocalScale({0, 0, 0});
  entry->_panel = panel;
  entry->_view.Counter = TutorialStateMachine::NameCounter("");
  return entry;
}

void TutorialNameEntry::Show(bool shown) {
  View v = _view;
  v.Shown = shown;
  Apply(v);
}

void TutorialNameEntry::ScaleIn(float seconds) {
  if (!_panel) return;
  engine::Transform& inner = _panel->GetTransform();
  // A scale tween still running on the same transform is stopped first, or two would write the
  // scale at once.
  engine::tween::Kill(&inner);
  engine::tween::Scale(inner, 1.0f, seconds);
}

float TutorialNameEntry::PanelScale() const { return _panel ? _panel->GetTransform().GetLocalScale().x : 0; }

void TutorialNameEntry::Type(const std::string& text) {
  View v = _view;
  // The field shows the name as it would be stored; what was typed is kept whole, so a tag or a
  // space typed on the way to a longer name is not lost before the rest arrives.
  _typed = text;
  v.Input = PlayerNameRule::Clean(text, "");
  // Counts the cleaned name, not the typed text, so characters the name rule removes do not use up
  // the limit.
  v.Counter = TutorialStateMachine::NameCounter(v.Input);
  Apply(v);
  // Raised after Apply, so a listener that reads State() finds the same name it was handed.
  OnNameChanged.Raise(v.Input);
}

void TutorialNameEntry::Apply(const View& view) {
  // The view is stored even when the panel object is gone, so State() keeps reporting the last
  // request.
  if (_panel) _panel->SetActive(view.Shown);
  _view = view;
}
