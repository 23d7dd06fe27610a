/*
 * Runs one visit to the multiplier wheel as a chain of stages, from opening through the spin
 * request, the turn and the result to the close. Each step copies the current View, changes it and
 * hands it to Apply, the one place that writes to the scene parts and stores the new state.
 * StartWheel must come first, as it loads the settings that Open shows. The spin itself is decided
 * elsewhere: SpinWheel raises a request, and SpinAnswered or SpinFailed carries the outcome back.
 * Timed routines check the stage after a wait where the wheel may have moved on meanwhile.
 */
#include "progression/GromWheel.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "progression/WheelFlow.h"
#include "progression/WheelRequests.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"
#include "sound/SoundManager.h"

namespace {
constexpr float OpeningSeconds = 0.2f + 0.075f;
constexpr float ResultSeconds = 0.25f + 0.35f + 0.4f;
constexpr float CloseSequenceSeconds = 0.35f + 0.075f;

GromvarAnalyticsController* Analytics() { return CloudAnalyticsController::Product(); }

void AfterGromWheelSteps(int step) {
  if (auto* analytics = Analytics()) analytics->AfterGromWheelSteps(step);
}

void Sound(Enums::MainMenuSoundTypes type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(type);
}

// Falls back to the key itself when there is no text manager, so a label is never blank for that
// reason.
std::string Translation(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}
}  // namespace

engine::TimeSpan GromWheel::RemainingPremiumTime(engine::DateTime now) {
  // Adding a day to today's midnight, not 1 to the day number, carries over month and year ends.
  // At 18:45 the result is 5 h 15 min.
  const engine::DateTime midnight = engine::DateTime::FromParts(now.Year(), now.Month(), now.Day()).AddDays(1);
  return midnight - now;
}

std::string GromWheel::SpinTimeText(engine::TimeSpan remaining) {
  return std::to_string(std::max(0, remaining.Hours())) + " h " + std::to_string(std::max(0, remaining.Minutes())) +
         " m";
}

std::vector<std::string> GromWheel::SliceLabels(const SingleWheelData& data) {
  std::vector<std::string> labels;
  for (int value : data.WheelRewards) labels.push_back("x" + std::to_string(value));
  return labels;
}

GromWheel* GromWheel::CreateDefault() { return Create(nullptr); }

GromWheel* GromWheel::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("GromWheel", parent);
  // The root stays inactive until the parts are set, because OnEnable subscribes to the buttons
  // and skips those that are missing. Activated earlier, the wheel would have buttons that do
  // nothing.
  root->SetActive(false);
  auto* wheel = root->AddComponent<GromWheel>();
  wheel->_parts = BuildParts(*root);
  wheel->Apply(View{});
  root->SetActive(true);
  WheelFlow::Ensure();
  return wheel;
}

GromWheel::Parts GromWheel::BuildParts(engine::GameObject& root) {
  using engine::GameObject;
  Parts parts;
  GameObject* content = GameObject::Create("Content", &root.GetTransform());
  engine::Transform& c = content->GetTransform();
  parts.Content = content;
  parts.Slices = &GameObject::Create("Slices", &c)->GetTransform();
  parts.TutorialBackdrop = GameObject::Create("TutorialBG", &c);
  parts.BackEffect = GameObject::Create("BackEffect", &c);
  parts.Confetti = GameObject::Create("Confetti", &c);
  parts.RemainingTime = GameObject::Create("PremiumCount", &c)->AddComponent<engine::Text>();
  parts.Result = GameObject::Create("ResultText", &c)->AddComponent<engine::Text>();
  parts.Warning = GameObject::Create("Warning", &c)->AddComponent<engine::Text>();
  parts.Spin = GameObject::Create("SpinPremium", &c)->AddComponent<engine::Button>();
  parts.Claim = GameObject::Create("Claim", &c)->AddComponent<engine::Button>();
  parts.Close = GameObject::Create("Close", &c)->AddComponent<engine::Button>();
  return parts;
}

void GromWheel::Awake() { ClaimInstance(this, true); }

void GromWheel::OnEnable() {
  if (_parts.Spin) _subscriptions += _parts.Spin->OnClick.Subscribe(this, [this] { SpinButtonPressed(); });
  if (_parts.Claim) _subscriptions += _parts.Claim->OnClick.Subscribe(this, [this] { ClaimButtonPressed(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { Close(); });
}

void GromWheel::OnDisable() { _subscriptions.Clear(); }

void GromWheel::OnDestroy() { ReleaseInstance(this); }

void GromWheel::ResetUSDMultiplyData() { PlayerPrefsManager::SetUSDMultiply(1); }

// A stored multiplier of 2 or more is still waiting for its match and blocks the wheel; 1 or less
// means none. Ask before StartWheel, since Open resets the value to 1 and the test would then
// pass. Without a config manager only the multiplier decides.
bool GromWheel::CanDisplayWheel() const {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (remote && remote->GameConfigData.GromWheelDisabled) return false;
  return PlayerPrefsManager::USDMultiply() <= 1;
}

void GromWheel::StartWheel() {
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    _wheelData = remote->GetWheelData(Enums::WheelType::Premium);
  // Read before Open, because Dressed uses it to choose the tutorial backdrop.
  _firstSpinEver = PlayerPrefsManager::TotalGromWheelSpinCount() == 0;
  if (_firstSpinEver) WheelRequests::OnTutorialLeadRequested.Raise(Enums::TutorialStates::GromWheel, 0);
  // Holds the game time at which the wheel was started, not a duration; ClaimButtonPressed
  // subtracts it to report how long the visit took.
  _elapsedTimeOnWheelSpin = engine::Time::GameTime();
  if (auto* analytics = Analytics()) analytics->MultiplierWheelOpen();
  Open();
}

// Builds on a fresh View, so the rotation, result, effects and warning of an earlier visit are
// gone.
GromWheel::View GromWheel::Dressed() const {
  View v;
  v.Shown = true;
  v.At = Stage::Opening;
  v.TutorialBackdrop = _firstSpinEver;
  std::string text = Translation("REMAINING_TIME_SPINS");
  const std::string spinTime = SpinTimeText(RemainingPremiumTime(engine::DateTime::UtcNow()));
  // The placeholder is 10 characters long, which is the length replaced below. A text without it
  // gets the time at its end, as the bare key does: "REMAINING_TIME_SPINS 5 h 15 m".
  const size_t at = text.find("{SPINTIME}");
  if (at != std::string::npos)
    text.replace(at, 10, spinTime);
  else
    text += " " + spinTime;
  v.RemainingTime = text;
  // Checked before the slices are laid out, so settings that cannot be spun never reach Layout.
  // The warning set here also makes CanSpin false.
  const std::string problem = WheelMechanics::Problem(_wheelData);
  if (!problem.empty()) {
    // Nothing to spin: the way out is offered at once.
    v.Warning = "The Grom wheel cannot spin: " + problem;
    v.CloseShown = true;
    return v;
  }
  v.SliceLabels = SliceLabels(_wheelData);
  v.SlicePoses = WheelMechanics::Layout(_wheelData.GetSliceCount(), PremiumOverrides, PieceRotate, true);
  return v;
}

void GromWheel::Open() {
  // A second call while the panel is open must not restart the stages or wipe a won multiplier.
  if (_isPanelActive) return;
  PlayerPrefsManager::SetUSDMultiply(1);
  _isSpinning = false;
  _isPanelActive = true;
  View v = Dressed();
  if (!v.Warning.empty()) engine::Debug::LogWarning("{0}", v.Warning);
  Apply(v);
  Sound(Enums::MainMenuSoundTypes::GromWheelOpen);
  StartCoroutine(OpenRoutine());
}

engine::Routine GromWheel::OpenRoutine() {
  co_await engine::WaitForSeconds(OpeningSeconds);
  // CanSpin already allows a spin during the opening, and the wheel may also have been closed.
  // Going on would pull either back to Waiting.
  if (_view.At != Stage::Opening) co_return;
  View v = _view;
  v.At = Stage::Waiting;
  v.SpinShown = v.Warning.empty();
  Apply(v);
}

// The warning test also covers a failed spin: SpinFailed returns to Waiting but leaves its
// warning, so another spin needs the wheel to be opened anew.
bool GromWheel::CanSpin() const {
  return _isPanelActive && !_isSpinning && (_view.At == Stage::Opening || _view.At == Stage::Waiting) &&
         _view.Warning.empty();
}

void GromWheel::SpinButtonPressed() {
  // The spin buttons are hidden outside the wait for a spin; a press then does nothing.
  if (!CanSpin()) return;
  OnWheelSpinned.Raise();
  SpinWheel();
  // Counted after SpinWheel, which reads a count of 0 as the first spin and drops the tutorial
  // backdrop. A call straight to SpinWheel is not counted.
  PlayerPrefsManager::SetTotalGromWheelSpinCount(PlayerPrefsManager::TotalGromWheelSpinCount() + 1);
}

void GromWheel::SpinWheel() {
  // Tested again because SpinWheel can be called on its own, and because listeners of
  // OnWheelSpinned run before it.
  if (!CanSpin()) return;
  if (auto* analytics = Analytics()) analytics->MultiplierWheelClick(1);
  // From here until the turn ends Close is refused, so the wheel cannot ask for the match while
  // the answer is still open.
  _isSpinning = true;
  View v = _view;
  v.At = Stage::Asking;
  v.SpinShown = false;
  v.CloseShown = false;
  // The first spin ever fades the tutorial backdrop.
  if (PlayerPrefsManager::TotalGromWheelSpinCount() == 0) v.TutorialBackdrop = false;
  Apply(v);
  // Raised last: an answer given during this call already finds the stage at Asking. In any other
  // stage it would be dropped.
  WheelRequests::OnGromSpinRequested.Raise();
}

void GromWheel::SpinAnswered(int index, int value) {
  // Accepts one answer for each request; a late or repeated one would start a second turn over the
  // first.
  if (_view.At != Stage::Asking) return;
  _selectedIndex = index;
  // A multiplier below 1 is kept and shown as x1.
  _resultValue = std::max(1, value);
  // The display copy: it keeps the wheel closed until the match the service bound the value to.
  PlayerPrefsManager::SetUSDMultiply(_resultValue);
  View v = _view;
  v.At = Stage::Spinning;
  v.Result = "x" + std::to_string(_resultValue);
  // The angle is added to the current rotation, which Dressed starts at 0.
  v.WheelRotation += SpinAngle(_wheelData.GetSliceCount(), index, _wheelData.RotateCount);
  // A mismatch is only logged and the service's pick stands. The raw value is compared, not the
  // one raised to 1.
  if (!_wheelData.IsValidSlice(index) || _wheelData.GetSliceReward(index, 0) != value)
    engine::Debug::LogWarning("The service picked slice {0} (x{1}), which the wheel's settings show otherwise", index,
                              value);
  Apply(v);
  Sound(Enums::MainMenuSoundTypes::GromWheelRotate);
  StartCoroutine(SpinRoutine());
}

void GromWheel::SpinFailed(const std::string& why) {
  if (_view.At != Stage::Asking) return;
  engine::Debug::LogWarning("The Grom wheel's spin failed: {0}", why);
  // Cleared so that Close works again; otherwise the close button shown below would do nothing.
  _isSpinning = false;
  View v = _view;
  v.At = Stage::Waiting;
  v.Warning = "The spin could not be made: " + why;
  v.CloseShown = true;
  Apply(v);
}

engine::Routine GromWheel::SpinRoutine() {
  // The back effect and the confetti start at their own lead before the turn's end (at once when
  // the turn is shorter than the lead).
  const float turn = std::max(0.0f, _wheelData.RotateSecond);
  const float back = std::max(0.0f, turn - BackEffectMinusDelay);
  const float confetti = std::max(0.0f, turn - ConfettiMinusDelay);
  // Sorted so that the waits run forward whichever lead is longer. A turn of 4 s gives marks at 3
  // and 3.5: wait 3, show the back effect, wait 0.5, start the confetti, then wait the last 0.5.
  // With 0.75 s the marks are 0 and 0.25, and the back effect shows at once.
  const std::array<float, 2> marks{std::min(back, confetti), std::max(back, confetti)};
  float at = 0;
  for (const float mark : marks) {
    if (mark > at) co_await engine::WaitForSeconds(mark - at);
    // Takes the mark itself, not a sum of waits, so the comparisons with back and confetti below
    // are exact.
    at = std::max(at, mark);
    if (_view.At != Stage::Spinning) co_return;
    View v = _view;
    v.BackEffect = v.BackEffect || back <= at;
    v.Confetti = v.Confetti || confetti <= at;
    Apply(v);
  }
  // The stage needs no check after this wait, since Close is refused while _isSpinning is set.
  if (turn > at) co_await engine::WaitForSeconds(turn - at);
  Sound(Enums::MainMenuSoundTypes::GromWheelConfetti);
  _isSpinning = false;
  View v = _view;
  v.At = Stage::Result;
  v.BackEffect = false;
  Apply(v);
  // Raised after Apply, so listeners see the Result stage. HasResult is still false for them until
  // the claim button appears.
  OnWheelResult.Raise(_selectedIndex, _resultValue);
  co_await engine::WaitForSeconds(ResultSeconds);
  // Close is allowed again once the turn has ended, so the wheel may be closing by now; a claim
  // button must not appear then.
  if (_view.At != Stage::Result) co_return;
  v = _view;
  v.ClaimShown = true;
  Apply(v);
}

void GromWheel::ClaimButtonPressed() {
  // A second press does nothing, because Close hides the claim button and leaves the Result stage.
  if (!HasResult()) return;
  if (auto* analytics = Analytics())
    analytics->MultiplierWheelCollect(static_cast<float>(engine::Time::GameTime() - _elapsedTimeOnWheelSpin));
  Close();
}

void GromWheel::Close() {
  AfterGromWheelSteps(0);
  // _isSpinning covers both the wait for the answer and the turn.
  if (!_isPanelActive || _isSpinning) return;
  // Cleared at once, not after the closing time, so a repeated call cannot start a second
  // CloseRoutine and ask for the match twice.
  _isPanelActive = false;
  View v = _view;
  v.At = Stage::Closing;
  v.ClaimShown = false;
  v.CloseShown = false;
  Apply(v);
  StartCoroutine(CloseRoutine());
}

engine::Routine GromWheel::CloseRoutine() {
  co_await engine::WaitForSeconds(CloseSequenceSeconds);
  AfterGromWheelSteps(1);
  // The empty View returns the stage to Closed, hides the content and removes the slices. It comes
  // before the requests below, so the wheel is hidden by the time they are raised.
  Apply(View{});
  AfterGromWheelSteps(2);
  if (engine::SceneManager::GetActiveScene().Name == "Transition")
    WheelRequests::OnStartMatchRequested.Raise();
  else
    WheelRequests::OnLoadTransitionRequested.Raise();
}

void GromWheel::Apply(const View& view) {
  // Slices are rebuilt only when their labels or poses differ from the state last applied; the
  // other steps of a visit keep the same objects. The old ones are destroyed immediately because
  // the loop runs until ChildCount reaches 0, and a delayed destroy would never let it end.
  if (_parts.Slices && (view.SliceLabels != _view.SliceLabels || view.SlicePoses != _view.SlicePoses)) {
    engine::Transform& slices = *_parts.Slices;
    while (slices.ChildCount() > 0) engine::World::DestroyImmediate(&slices.GetChild(0)->GetGameObject());
    for (size_t i = 0; i < view.SliceLabels.size() && i < view.SlicePoses.size(); ++i) {
      engine::GameObject* piece = engine::GameObject::Create("GromWheelPiece", &slices);
      piece->GetTransform().SetLocalPosition({view.SlicePoses[i].X, view.SlicePoses[i].Y, 0});
      piece->GetTransform().SetLocalEulerAngles({0, 0, view.SlicePoses[i].Rotation});
      piece->AddComponent<engine::Text>()->SetText(view.SliceLabels[i]);
    }
  }
  // Turning the parent carries all slices along, so their own poses stay as laid out.
  if (_parts.Slices) _parts.Slices->SetLocalEulerAngles({0, 0, view.WheelRotation});
  if (_parts.TutorialBackdrop) _parts.TutorialBackdrop->SetActive(view.TutorialBackdrop);
  if (_parts.BackEffect) _parts.BackEffect->SetActive(view.BackEffect);
  if (_parts.Confetti) _parts.Confetti->SetActive(view.Confetti);
  if (_parts.RemainingTime) _parts.RemainingTime->SetText(view.RemainingTime);
  if (_parts.Result) _parts.Result->SetText(view.Result);
  if (_parts.Warning) _parts.Warning->SetText(view.Warning);
  if (_parts.Spin) _parts.Spin->GetGameObject().SetActive(view.SpinShown);
  if (_parts.Claim) _parts.Claim->GetGameObject().SetActive(view.ClaimShown);
  if (_parts.Close) _parts.Close->GetGameObject().SetActive(view.CloseShown);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  // Stored last, because the slice test above needs the previous state to compare with.
  _view = view;
}
