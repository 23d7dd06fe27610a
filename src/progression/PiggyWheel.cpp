/*
 * Runs a wheel panel along one chain of stages: Opening, Waiting, Asking, Spinning, Result,
 * Closing and back to Closed. Each step copies _view, changes the copy and hands it to Apply,
 * which writes the scene objects and keeps it as the new _view. The slice is not picked here: a
 * press raises OnPiggySpinRequested, and the chain rests in Asking until SpinAnswered or
 * SpinFailed is called. Coroutines time the steps, and those that bring up buttons look at the
 * stage again after their wait.
 */
#include "progression/PiggyWheel.h"

#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "progression/PiggyBankManager.h"
#include "progression/UIPiggyInvInfo.h"
#include "progression/WheelRequests.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "sound/SoundManager.h"

namespace {
constexpr float OpeningSeconds = 0.2f + 0.075f;
constexpr float CloseSequenceSeconds = 0.35f + 0.075f;

void Sound(Enums::MainMenuSoundTypes type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(type);
}
}  // namespace

// The root stays inactive until _parts is filled, because OnEnable subscribes only to the buttons
// it finds there.
PiggyWheel* PiggyWheel::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("PiggyWheel", parent);
  root->SetActive(false);
  auto* wheel = root->AddComponent<PiggyWheel>();
  wheel->_parts = BuildParts(*root);
  wheel->Apply(View{});
  root->SetActive(true);
  return wheel;
}

// Everything hangs under Content, so Apply hides the panel by switching Content off while the root
// stays active and keeps its subscriptions.
PiggyWheel::Parts PiggyWheel::BuildParts(engine::GameObject& root) {
  using engine::GameObject;
  Parts parts;
  GameObject* content = GameObject::Create("Content", &root.GetTransform());
  engine::Transform& c = content->GetTransform();
  parts.Content = content;
  parts.Slices = &GameObject::Create("Slices", &c)->GetTransform();
  parts.SpinCount = GameObject::Create("WheelCount", &c)->AddComponent<engine::Text>();
  parts.Result = GameObject::Create("ResultText", &c)->AddComponent<engine::Text>();
  parts.Warning = GameObject::Create("Warning", &c)->AddComponent<engine::Text>();
  parts.Spin = GameObject::Create("Spin", &c)->AddComponent<engine::Button>();
  parts.Claim = GameObject::Create("Claim", &c)->AddComponent<engine::Button>();
  parts.Close = GameObject::Create("Close", &c)->AddComponent<engine::Button>();
  GameObject* info = GameObject::Create("PiggyInventoryInfo", &c);
  parts.InventoryInfo = info;
  for (const PiggyBankInventoryData& data : PiggyBankManager::InventoryData())
    UIPiggyInvInfo::Create(info->GetTransform(), data.InvType);
  return parts;
}

void PiggyWheel::OnEnable() {
  if (_parts.Spin) _subscriptions += _parts.Spin->OnClick.Subscribe(this, [this] { SpinButtonPressed(); });
  if (_parts.Claim) _subscriptions += _parts.Claim->OnClick.Subscribe(this, [this] { ClaimButtonPressed(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { ExitButtonPressed(); });
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] {
    // From the press until the result, record updates are passed over, so the spin count does not
    // change under a turning wheel.
    if (_isPanelActive && !_isSpinning) UpdateUI();
  });
}

// Reads 0 when the hub or its bank controller is absent, which leaves the spin button disabled.
int PiggyWheel::SpinsLeft() {
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  return bank ? static_cast<int>(bank->GetBankData(Enums::RewardType::PiggyWheel)) : 0;
}

void PiggyWheel::StartWheel() {
  // Without a remote config the wheel keeps the data it had, and Open judges that.
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance()) _wheelData = remote->PiggyWheelData;
  OnPiggyWheelDisplayed.Raise();
  Open();
}

void PiggyWheel::Open() {
  if (_isPanelActive) return;
  _isPanelActive = true;
  _isSpinning = false;
  _spunThisOpening = false;
  // Starts from a blank view, so the last opening's rotation, result and warning are gone.
  View v;
  v.Shown = true;
  v.At = Stage::Opening;
  const std::string problem = WheelMechanics::Problem(_wheelData);
  if (!problem.empty()) {
    v.Warning = "The piggy wheel cannot spin: " + problem;
    engine::Debug::LogWarning("{0}", v.Warning);
  } else {
    for (PiggyBankInventoryType kind : _wheelData.WheelRewards) {
      const PiggyBankInventoryData* data = PiggyBankManager::GetInvData(kind);
      if (!data) engine::Debug::LogWarning("The piggy item {0} has no display data", static_cast<int>(kind));
      // A kind without display data still adds an empty label, because Apply pairs labels and
      // poses by index.
      v.SliceLabels.push_back(data ? data->WheelText : std::string());
    }
    v.SlicePoses = WheelMechanics::Layout(_wheelData.GetSliceCount(), NormalOverrides, PieceRotate, false);
  }
  Apply(v);
  // Must follow Apply: UpdateUI builds on _view and reads the warning just stored there to keep
  // the button disabled.
  UpdateUI();
  Sound(Enums::MainMenuSoundTypes::GromWheelOpen);
  StartCoroutine(OpenRoutine());
}

void PiggyWheel::UpdateUI() {
  const int spins = SpinsLeft();
  View v = _view;
  v.SpinCount = std::to_string(spins);
  v.SpinEnabled = spins > 0 && v.Warning.empty() && !_spunThisOpening;
  Apply(v);
}

engine::Routine PiggyWheel::OpenRoutine() {
  co_await engine::WaitForSeconds(OpeningSeconds);
  // A Close during the wait has moved the stage on, and its buttons must stay hidden.
  if (_view.At != Stage::Opening) co_return;
  View v = _view;
  v.At = Stage::Waiting;
  v.SpinShown = true;
  v.CloseShown = true;
  Apply(v);
}

void PiggyWheel::SpinButtonPressed() {
  if (!_isPanelActive || _isSpinning || _spunThisOpening || !_view.SpinEnabled) return;
  // SpinEnabled dates from the last UpdateUI, so the bank is asked again before a spin is
  // requested.
  if (SpinsLeft() <= 0) return;
  _isSpinning = true;
  _spunThisOpening = true;
  OnPiggyWheelSpined.Raise();
  View v = _view;
  v.At = Stage::Asking;
  v.SpinShown = false;
  v.CloseShown = false;
  v.SpinEnabled = false;
  // The Asking stage is stored before the request is raised; an answer given within the Raise
  // would otherwise be dropped by SpinAnswered.
  Apply(v);
  WheelRequests::OnPiggySpinRequested.Raise();
}

void PiggyWheel::SpinAnswered(int index, PiggyBankInventoryType kind) {
  if (_view.At != Stage::Asking) return;
  _selectedIndex = index;
  _reward = kind;
  View v = _view;
  v.At = Stage::Spinning;
  // The angle is added to the present rotation, which is 0 at the start of an opening.
  v.WheelRotation += WheelMechanics::SpinAngle(_wheelData.GetSliceCount(), index, _wheelData.RotateCount);
  Apply(v);
  Sound(Enums::MainMenuSoundTypes::GromWheelRotate);
  StartCoroutine(SpinRoutine());
}

void PiggyWheel::SpinFailed(const std::string& why) {
  if (_view.At != Stage::Asking) return;
  engine::Debug::LogWarning("The piggy wheel's spin failed: {0}", why);
  // Cleared so that Close works again. _spunThisOpening stays set, so another try needs a new
  // opening.
  _isSpinning = false;
  View v = _view;
  v.At = Stage::Waiting;
  v.Warning = "The spin could not be made: " + why;
  v.CloseShown = true;
  Apply(v);
  UpdateUI();
}

// With a RotateSecond of 4, the result shows 5 seconds after the answer and the claim button at
// 5.4. A value of 0 or less skips the first wait only.
engine::Routine PiggyWheel::SpinRoutine() {
  if (_wheelData.RotateSecond > 0) co_await engine::WaitForSeconds(_wheelData.RotateSecond);
  Sound(Enums::MainMenuSoundTypes::GromWheelConfetti);
  co_await engine::WaitForSeconds(1.0f);
  const PiggyBankInventoryData* data = PiggyBankManager::GetInvData(_reward);
  _isSpinning = false;
  View v = _view;
  v.At = Stage::Result;
  v.Result = data ? data->Description : std::string();
  Apply(v);
  co_await engine::WaitForSeconds(0.4f);
  if (_view.At != Stage::Result) co_return;
  // Copied afresh, since a record update during the wait may have changed the spin count, and the
  // older copy would undo it.
  v = _view;
  v.ClaimShown = true;
  Apply(v);
}

void PiggyWheel::ClaimButtonPressed() {
  if (_view.At != Stage::Result || !_view.ClaimShown) return;
  View v = _view;
  // Hidden before the event is raised, so a second press fails the check above and the result is
  // raised once.
  v.ClaimShown = false;
  Apply(v);
  // The service applied the item already; the panel shows its effect.
  OnSpinResulted.Raise(_reward);
  Close();
}

// Refused from the press until the result or a failure. The panel counts as inactive at once,
// though its content stays visible until CloseRoutine ends.
void PiggyWheel::Close() {
  if (!_isPanelActive || _isSpinning) return;
  _isPanelActive = false;
  View v = _view;
  v.At = Stage::Closing;
  v.CloseShown = false;
  v.ClaimShown = false;
  v.SpinShown = false;
  Apply(v);
  StartCoroutine(CloseRoutine());
}

engine::Routine PiggyWheel::CloseRoutine() {
  co_await engine::WaitForSeconds(CloseSequenceSeconds);
  // The default view hides the content, removes the slices and sets the stage to Closed.
  Apply(View{});
}

void PiggyWheel::DisplayInventoryInfo() {
  View v = _view;
  v.InventoryInfoShown = true;
  Apply(v);
}

void PiggyWheel::CloseInventoryInfo() {
  View v = _view;
  v.InventoryInfoShown = false;
  Apply(v);
}

void PiggyWheel::Apply(const View& view) {
  if (_parts.InventoryInfo) _parts.InventoryInfo->SetActive(view.InventoryInfoShown);
  // Slices are rebuilt only when labels or poses differ from _view, so _view must be replaced
  // last, after this comparison.
  if (_parts.Slices && (view.SliceLabels != _view.SliceLabels || view.SlicePoses != _view.SlicePoses)) {
    // The loop below ends only because DestroyImmediate takes each child away at once; a deferred
    // destroy would leave the count unchanged.
    engine::Transform& slices = *_parts.Slices;
    while (slices.ChildCount() > 0) engine::World::DestroyImmediate(&slices.GetChild(0)->GetGameObject());
    for (size_t i = 0; i < view.SliceLabels.size() && i < view.SlicePoses.size(); ++i) {
      engine::GameObject* piece = engine::GameObject::Create("PiggyWheelPieces", &slices);
      piece->GetTransform().SetLocalPosition({view.SlicePoses[i].X, view.SlicePoses[i].Y, 0});
      piece->GetTransform().SetLocalEulerAngles({0, 0, view.SlicePoses[i].Rotation});
      piece->AddComponent<engine::Text>()->SetText(view.SliceLabels[i]);
    }
  }
  if (_parts.Slices) _parts.Slices->SetLocalEulerAngles({0, 0, view.WheelRotation});
  if (_parts.SpinCount) _parts.SpinCount->SetText(view.SpinCount);
  if (_parts.Result) _parts.Result->SetText(view.Result);
  if (_parts.Warning) _parts.Warning->SetText(view.Warning);
  if (_parts.Spin) {
    _parts.Spin->GetGameObject().SetActive(view.SpinShown);
    _parts.Spin->SetInteractable(view.SpinEnabled);
  }
  if (_parts.Claim) _parts.Claim->GetGameObject().SetActive(view.ClaimShown);
  if (_parts.Close) _parts.Close->GetGameObject().SetActive(view.CloseShown);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}
