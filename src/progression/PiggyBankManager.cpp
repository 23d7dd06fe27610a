/*
 * Draws the piggy bank panel from the saved bank record and plays its break and item effects.
 * Redraw composes a View from the record and the remote config, carries over the display state
 * that the data does not hold, and passes it to Apply, which draws it and stores it as _view.
 * Breaking the bank and using an item are only requested here through WheelRequests; WheelFlow's
 * answers come back through the subscriptions made in Awake. While an item effect counts a number
 * up, record updates are held back, and the effect's end redraws the final values.
 */
#include "progression/PiggyBankManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Utilities.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "progression/PiggyWheel.h"
#include "progression/WheelFlow.h"
#include "progression/WheelRequests.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// Null while there is no save hub, so callers check the result before reading the bank.
PiggyBankCloudDataController* Record() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PiggyBankController : nullptr;
}

// A count-up's start: the value's whole part, 0 for what is not a finite number in range.
int SafeWhole(float value) {
  // Converting NaN or a float outside int's range is undefined in C++, so the check must come
  // before the cast. The limit also leaves room for the step cap that ItemEffect adds to the
  // result. 2.75 gives 2.
  if (!std::isfinite(value) || std::abs(value) > 1e6f) return 0;
  return static_cast<int>(value);
}

// The first entry of the kind decides; later duplicates are not added to it. A bank without an
// item list counts as 0.
int Count(const PiggyBankData& bank, PiggyBankInventoryType kind) {
  if (bank.InventoryItems)
    for (const PiggyBankInventoryItem& item : *bank.InventoryItems)
      if (item.Id == kind) return item.Amount;
  return 0;
}
}  // namespace

const std::vector<PiggyBankInventoryData>& PiggyBankManager::InventoryData() {
  static const std::vector<PiggyBankInventoryData> data = {
      {PiggyBankInventoryType::Hammer, "PiggyItem_Hammer", "A Hammer breaks the bank and pays its saving.", "Hammer"},
      {PiggyBankInventoryType::Beefy, "PiggyItem_Beefy", "Beefy makes the bank bigger.", "Beefy"},
      {PiggyBankInventoryType::Nerdy, "PiggyItem_Nerdy", "Nerdy raises the bank's multiplier.", "Nerdy"},
      {PiggyBankInventoryType::Flash, "PiggyItem_Flash", "Flash gives the bank more time.", "Flash"},
  };
  return data;
}

// The pointer refers to the static table, so the caller does not own it. A kind without an entry
// gives null.
const PiggyBankInventoryData* PiggyBankManager::GetInvData(PiggyBankInventoryType kind) {
  for (const PiggyBankInventoryData& d : InventoryData())
    if (d.InvType == kind) return &d;
  return nullptr;
}

// 3.375 becomes "3.3750", and NaN or infinity becomes "0.0000". snprintf cuts a longer number to
// fit the buffer instead of writing past it.
std::string PiggyBankManager::F4(double value) {
  if (!std::isfinite(value)) value = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

float PiggyBankManager::BarWidth(float saving, float size) {
  // Written as a negated comparison so that a NaN size is caught together with zero and negative
  // ones; all of them draw a full bar.
  if (!(size > 0)) return BankLimitMaxWidth;
  if (!std::isfinite(saving)) return 0;
  // A saving of 25 in a bank of 100 fills a quarter of the width. A quotient that overflows counts
  // as full, and the clamp keeps a negative saving at 0 and an overfull bank at the maximum.
  const float width = saving / size * BankLimitMaxWidth;
  if (!std::isfinite(width)) return BankLimitMaxWidth;
  return std::clamp(width, 0.0f, BankLimitMaxWidth);
}

PiggyBankManager::View PiggyBankManager::Compose(const PiggyBankData& bank, const PiggyBankRemoteData& remote,
                                                 engine::DateTime now) {
  View v;
  v.Saving = engine::ShortestText(bank.TotalSaving);
  v.Multiplier = "X " + engine::ShortestText(bank.RewardMultiplier);
  // Multiplied as doubles, so that the payout is not rounded to float before F4 formats it.
  v.Payout = F4(static_cast<double>(bank.RewardMultiplier) * bank.TotalSaving);
  v.HammerCount = std::to_string(Count(bank, PiggyBankInventoryType::Hammer));
  v.Limit = engine::ShortestText(bank.BankSize) + " $";
  v.BarWidth = BarWidth(bank.TotalSaving, bank.BankSize);
  auto expiry = bank.BankExpireTime ? engine::DateTime::Parse(*bank.BankExpireTime) : std::nullopt;
  // An expiry in the past is held at 0 seconds, while a missing or unreadable one leaves the text
  // empty.
  v.RemainingTime = expiry ? Utilities::ParseTotalSeconds(std::max(0.0, (*expiry - now).TotalSeconds())) : "";
  // The remote config decides which items get a button. The Hammer is left out because it has its
  // own counter and is spent through the break button.
  for (const PiggyBankItems& item : remote.Items)
    if (item.InvType != PiggyBankInventoryType::Hammer) v.Items.push_back({item.InvType, Count(bank, item.InvType)});
  return v;
}

PiggyBankManager* PiggyBankManager::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("PiggyBankPanel", parent);
  // Awake subscribes only to the buttons it finds in _parts, so the root stays inactive until
  // BuildParts has filled them.
  root->SetActive(false);
  auto* panel = root->AddComponent<PiggyBankManager>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  panel->_wheel = PiggyWheel::Create(&root->GetTransform());
  WheelFlow::Ensure();
  return panel;
}

PiggyBankManager::Parts PiggyBankManager::BuildParts(engine::GameObject& root) {
  using engine::GameObject;
  Parts p;
  GameObject* content = GameObject::Create("Content", &root.GetTransform());
  engine::Transform& c = content->GetTransform();
  p.Content = content;
  auto text = [&c](const char* name) { return GameObject::Create(name, &c)->AddComponent<engine::Text>(); };
  p.Saving = text("Saving");
  p.Multiplier = text("Multiplier");
  p.Payout = text("CalculatedPayout");
  p.HammerCount = text("HammerCount");
  p.Limit = text("BankLimit");
  p.RemainingTime = text("RemainingTime");
  p.Warning = text("Warning");
  p.Items = &GameObject::Create("Items", &c)->GetTransform();
  p.Break = GameObject::Create("Convert", &c)->AddComponent<engine::Button>();
  p.Wheel = GameObject::Create("PiggyWheelButton", &c)->AddComponent<engine::Button>();
  p.Close = GameObject::Create("Close", &c)->AddComponent<engine::Button>();
  p.PiggyIcon = GameObject::Create("PiggyIcon", &c);
  p.BreakAnimation = GameObject::Create("PiggyBankAnimation", &c)->AddComponent<engine::SkeletonAnimation>();
  // The length given here is the same constant that BreakIconBack waits for, so the icon returns
  // as the animation ends. Change both together.
  p.BreakAnimation->DefineAnimation(BreakAnimationName, BreakAnimationSeconds);
  p.DollarEffect = GameObject::Create("DollarParticles", &c);
  return p;
}

void PiggyBankManager::Awake() {
  // An object that fails to claim the instance subscribes to nothing, so it does not answer the
  // same events a second time.
  if (!ClaimInstance(this)) return;
  _subscriptions += PiggyBankCloudDataController::OnPiggyBankDataUpdated.Subscribe(this, [this] {
    // A closed panel can skip the update, since DisplayPanel reads the record again when it opens.
    if (!_isActive) return;
    // Drawing now would jump to the final number in the middle of the count-up.
    if (RedrawWaits())
      _redrawWaiting = true;
    else
      Redraw();
  });
  _subscriptions += PiggyWheel::OnPiggyWheelDisplayed.Subscribe(this, [this] {
    PiggyBankCloudDataController* record = Record();
    // Keeps the bank as it was before the spin, as the start of the count-up. An open panel uses
    // the data it last drew, so the count starts from the number on screen; a closed one takes the
    // record.
    _beforeWheel = _isActive || !record ? _shown : record->PiggyBankData.Data;
  });
  _subscriptions +=
      PiggyWheel::OnSpinResulted.Subscribe(this, [this](PiggyBankInventoryType kind) { SpinResulted(kind); });
  _subscriptions += WheelFlow::OnPiggyBreakAnswered.Subscribe(this, [this](bool broken) { BreakAnswered(broken); });
  _subscriptions += WheelFlow::OnPiggyItemUseAnswered.Subscribe(this, [this](PiggyBankInventoryType, bool used) {
    if (!_isActive) return;
    // Redraw comes first because it ends in a new _view; the warning is then added to that one.
    Redraw();
    if (!used) {
      View v = _view;
      v.Warning = "The item could not be used";
      Apply(v);
    }
  });
  if (_parts.Break) _subscriptions += _parts.Break->OnClick.Subscribe(this, [this] { ConvertButtonPressed(); });
  if (_parts.Wheel) _subscriptions += _parts.Wheel->OnClick.Subscribe(this, [this] { PiggyWheelButtonPressed(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { CloseStore(); });
}

void PiggyBankManager::OnDestroy() {
  _subscriptions.Clear();
  ReleaseInstance(this);
}

void PiggyBankManager::DisplayPanel() {
  _isActive = true;
  View v = _view;
  // Redraw carries the warning and the breaking flag over from _view, so they are cleared there
  // before it runs. _isActive is set even earlier, because Redraw copies it into Shown.
  v.Warning.clear();
  v.Breaking = false;
  _view = v;
  Redraw();
  OnPiggyBankOpened.Raise();
}

void PiggyBankManager::Redraw() {
  PiggyBankCloudDataController* record = Record();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  View v = Compose(record ? record->PiggyBankData.Data : PiggyBankData{},
                   remote ? remote->PiggyBankData : PiggyBankRemoteData{}, engine::DateTime::UtcNow());
  v.Shown = _isActive;
  // Compose knows only the bank's data and leaves these fields at their defaults. Without the
  // copies, a record update during a break would reset the animation, the icon and the warning.
  v.Breaking = _view.Breaking;
  v.BreakEnabled = !v.Breaking;
  v.PiggyIconShown = _view.PiggyIconShown;
  v.BreakAnimationShown = _view.BreakAnimationShown;
  v.DollarEffect = _view.DollarEffect;
  v.Warning = _view.Warning;
  // Remembers what is now on screen, for the next wheel's count-up.
  _shown = record ? record->PiggyBankData.Data : PiggyBankData{};
  _redrawWaiting = false;
  Apply(v);
}

bool PiggyBankManager::RedrawWaits() const { return _effectRunning; }

void PiggyBankManager::CloseStore() {
  StopBreakAnimation();
  // Listeners are called while the panel still counts as active; the flag and the content change
  // afterwards.
  OnPiggyBankClosed.Raise();
  _isActive = false;
  View v = _view;
  v.Shown = false;
  Apply(v);
}

// Checks the bank and asks for the break, but takes neither the saving nor the Hammer itself. The
// saving is tested first, so a bank lacking both shows only the warning about the saving. A saving
// below 0.0001, such as 0.00005, counts as none.
void PiggyBankManager::ConvertButtonPressed() {
  PiggyBankCloudDataController* record = Record();
  if (!_isActive || !record || _view.Breaking) return;
  const PiggyBankData& bank = record->PiggyBankData.Data;
  View v = _view;
  if (!std::isfinite(bank.TotalSaving) || std::abs(bank.TotalSaving) < 0.0001f) {
    engine::Debug::Log(NotEnoughSaving);
    v.Warning = NotEnoughSaving;
    Apply(v);
    return;
  }
  if (Count(bank, PiggyBankInventoryType::Hammer) < 1) {
    engine::Debug::Log(NotEnoughHammer);
    v.Warning = NotEnoughHammer;
    Apply(v);
    return;
  }
  v.Warning.clear();
  // Set before the request is raised: it blocks a second press until BreakAnswered clears it, and
  // an answer that arrives during the raise still finds it set.
  v.Breaking = true;
  v.BreakEnabled = false;
  Apply(v);
  PiggyBankAnimationStart();
  WheelRequests::OnPiggyBreakRequested.Raise();
}

void PiggyBankManager::BreakAnswered(bool broken) {
  View v = _view;
  v.Breaking = false;
  // Stored without drawing, because Redraw derives the button's enabled state from this flag.
  _view = v;
  if (_isActive) Redraw();
  if (!broken) {
    // The saving and the Hammer stay: the break may be tried again.
    StopBreakAnimation();
    // Read again, since both Redraw and StopBreakAnimation have replaced _view. The copy keeps
    // Shown as it was, so a failure does not reopen a closed panel.
    v = _view;
    v.Warning = "The piggy bank could not be broken; your saving and Hammer are kept";
    Apply(v);
  }
}

void PiggyBankManager::PiggyBankAnimationStart() {
  // Ends what is left of an earlier break, so that its routines do not change the icon or the
  // dollars during this one.
  StopBreakAnimation();
  if (_parts.BreakAnimation) {
    _parts.BreakAnimation->ClearTracks();
    _parts.BreakAnimation->GetGameObject().SetActive(true);
    _parts.BreakAnimation->SetAnimation(0, BreakAnimationName, false);
  }
  View v = _view;
  v.PiggyIconShown = false;
  v.BreakAnimationShown = true;
  v.DollarEffect = false;
  Apply(v);
  _iconBack = StartCoroutine(BreakIconBack());
  _dollars = StartCoroutine(DollarsFly());
}

// Waits out the animation and then lets the icon bounce back in. The scale is set to zero before
// the icon is shown, so it does not flash at full size first.
engine::Routine PiggyBankManager::BreakIconBack() {
  co_await engine::WaitForSeconds(BreakAnimationSeconds);
  if (_parts.PiggyIcon) {
    engine::Transform& icon = _parts.PiggyIcon->GetTransform();
    icon.SetLocalScale(engine::Vector3::Zero());
    engine::tween::Scale(icon, 1.0f, 0.25f).SetEase(engine::Ease::OutBounce);
  }
  View v = _view;
  v.PiggyIconShown = true;
  Apply(v);
}

// Runs beside BreakIconBack, with both delays counted from the same start. It copies _view only
// after its wait, so changes made meanwhile are kept.
engine::Routine PiggyBankManager::DollarsFly() {
  co_await engine::WaitForSeconds(DollarEffectDelay);
  // Restarted: hidden, then shown.
  View v = _view;
  v.DollarEffect = false;
  Apply(v);
  v.DollarEffect = true;
  Apply(v);
}

void PiggyBankManager::StopBreakAnimation() {
  StopCoroutine(_iconBack);
  StopCoroutine(_dollars);
  if (_parts.PiggyIcon) {
    // Stopping the routine does not end a bounce that has already begun. The tween is killed and
    // the scale reset, or the icon could stay at a partial size.
    engine::tween::Kill(&_parts.PiggyIcon->GetTransform());
    _parts.PiggyIcon->GetTransform().SetLocalScale(engine::Vector3::One());
  }
  View v = _view;
  v.PiggyIconShown = true;
  v.BreakAnimationShown = false;
  v.DollarEffect = false;
  Apply(v);
}

void PiggyBankManager::SpinResulted(PiggyBankInventoryType kind) {
  if (!_isActive) return;
  // Set before the routine starts, so that updates arriving during its opening delay are held back
  // too.
  _effectRunning = true;
  StartCoroutine(ItemEffect(kind, _beforeWheel));
}

void PiggyBankManager::PulseText(Pulse which, int loops) {
  engine::Text* text = nullptr;
  switch (which) {
    case Pulse::HammerCount:
      text = _parts.HammerCount.Get();
      break;
    case Pulse::Limit:
      text = _parts.Limit.Get();
      break;
    case Pulse::Multiplier:
      text = _parts.Multiplier.Get();
      break;
    case Pulse::RemainingTime:
      text = _parts.RemainingTime.Get();
      break;
    case Pulse::None:
      break;
  }
  if (!text) return;
  engine::Transform& t = text->GetTransform();
  // A pulse still running is ended and the scale put back to one, so repeated pulses do not grow
  // from an enlarged text.
  engine::tween::Kill(&t);
  t.SetLocalScale(engine::Vector3::One());
  // One loop lasts half of SingleAnimTime and a yoyo alternates direction, so 2 loops are one
  // swell and return in exactly one step, and 4 loops are two of them.
  engine::tween::Scale(t, {RelatedInvScaleAmount, RelatedInvScaleAmount, 1}, SingleAnimTime * 0.5f)
      .SetLoops(loops, engine::LoopType::Yoyo);
}

// `before` is taken by value and so lives in the coroutine's own frame: a reference to
// _beforeWheel could change under it when the wheel is shown again.
engine::Routine PiggyBankManager::ItemEffect(PiggyBankInventoryType kind, PiggyBankData before) {
  co_await engine::WaitForSeconds(EffectDelay);
  PiggyBankCloudDataController* record = Record();
  // Read after the delay, which gives the record time to receive the spin's result. Without a
  // record both states are equal and no number is counted up.
  const PiggyBankData after = record ? record->PiggyBankData.Data : before;
  // Counts i from `from` while `to` stays above it, one pulsed step each SingleAnimTime.
  auto step = [this](Pulse which, std::string text) {
    View v = _view;
    v.Pulsing = which;
    switch (which) {
      case Pulse::HammerCount:
        v.HammerCount = std::move(text);
        break;
      case Pulse::Limit:
        v.Limit = std::move(text);
        break;
      case Pulse::Multiplier:
        v.Multiplier = std::move(text);
        break;
      case Pulse::RemainingTime:
      case Pulse::None:
        break;
    }
    Apply(v);
    PulseText(which, 2);
  };
  switch (kind) {
    case PiggyBankInventoryType::Hammer:
      // From 2 to 5 Hammers this shows 2, 3 and 4, if the step cap allows, and the closing Redraw
      // shows 5. The cap keeps a large gain from counting for long.
      for (int i = Count(before, kind), end = std::min(Count(after, kind), i + MaxCountSteps); i < end; ++i) {
        step(Pulse::HammerCount, std::to_string(i));
        co_await engine::WaitForSeconds(SingleAnimTime);
      }
      break;
    case PiggyBankInventoryType::Beefy:
      // Only whole numbers are counted: from 10.5 to 12.5 it shows 10, 11 and 12 within the cap,
      // and Redraw then brings the exact size.
      for (int i = SafeWhole(before.BankSize), end = i + MaxCountSteps; i < end && after.BankSize > i; ++i) {
        step(Pulse::Limit, std::to_string(i) + "$");
        co_await engine::WaitForSeconds(SingleAnimTime);
      }
      break;
    case PiggyBankInventoryType::Nerdy:
      for (int i = SafeWhole(before.RewardMultiplier), end = i + MaxCountSteps; i < end && after.RewardMultiplier > i;
           ++i) {
        step(Pulse::Multiplier, "X " + std::to_string(i));
        co_await engine::WaitForSeconds(SingleAnimTime);
      }
      break;
    case PiggyBankInventoryType::Flash: {
      View v = _view;
      v.Pulsing = Pulse::RemainingTime;
      Apply(v);
      PulseText(Pulse::RemainingTime, 4);
      // Four half steps, the same time that the four loops of the pulse take.
      co_await engine::WaitForSeconds(SingleAnimTime * 0.5f * 4);
      break;
    }
  }
  // The flag is cleared even if the panel was closed meanwhile, or later record updates would stay
  // held back. Redraw then shows everything that changed during the effect.
  _effectRunning = false;
  View v = _view;
  v.Pulsing = Pulse::None;
  _view = v;
  if (_isActive) Redraw();
}

void PiggyBankManager::PiggyWheelButtonPressed() {
  if (_wheel) _wheel->StartWheel();
}

void PiggyBankManager::UseItemPressed(PiggyBankInventoryType kind) {
  if (!_isActive) return;
  // The count comes from the drawn buttons, not from the record. The Hammer is not among them, so
  // asking for it here ends in the warning. A request leaves the count as it is; the redraw after
  // the answer updates it.
  for (const ItemButton& item : _view.Items)
    if (item.Kind == kind && item.Count > 0) {
      WheelRequests::OnPiggyItemUseRequested.Raise(kind);
      return;
    }
  engine::Debug::Log("Cannot use inventory Item. Not enough item");
  View v = _view;
  v.Warning = "Cannot use inventory Item. Not enough item";
  Apply(v);
}

void PiggyBankManager::Apply(const View& view) {
  if (_parts.Saving) _parts.Saving->SetText(view.Saving);
  if (_parts.Multiplier) _parts.Multiplier->SetText(view.Multiplier);
  if (_parts.Payout) _parts.Payout->SetText(view.Payout);
  if (_parts.HammerCount) _parts.HammerCount->SetText(view.HammerCount);
  if (_parts.Limit) _parts.Limit->SetText(view.Limit);
  if (_parts.RemainingTime) _parts.RemainingTime->SetText(view.RemainingTime);
  if (_parts.Warning) {
    _parts.Warning->SetText(view.Warning);
    // The warning's object is hidden when there is no text.
    _parts.Warning->GetGameObject().SetActive(!view.Warning.empty());
  }
  if (_parts.Break) _parts.Break->SetInteractable(view.BreakEnabled);
  if (_parts.PiggyIcon) _parts.PiggyIcon->SetActive(view.PiggyIconShown);
  if (_parts.BreakAnimation) _parts.BreakAnimation->GetGameObject().SetActive(view.BreakAnimationShown);
  if (_parts.DollarEffect) _parts.DollarEffect->SetActive(view.DollarEffect);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  // Stored last, so that the next partial change starts from what is on screen.
  _view = view;
}
