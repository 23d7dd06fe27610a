/*
 * Decides when the offer pop-up appears and runs its turning glow. Once the cloud records are
 * loaded, CheckDisplay gathers preferences, wallet values and the clock, lets DisplayRule judge
 * them, stores what the outcome carries and shows the pop-up if told to. The last display time is
 * kept as text, so StoredTimeText and ParseStoredTime must agree on its form. Apply switches the
 * contents and keeps the matching state in _view.
 */
#include "wallet/CorvaniOfferPanel.h"

#include <cstdio>

#include "platform/engine/Debug.h"
#include "platform/engine/Tweening.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "shop/OfferManager.h"
#include "wallet/MicroTaskController.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletValues.h"

CorvaniOfferPanel* CorvaniOfferPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("CorvaniOfferPanel", &parent);
  // Inactive until the parts exist: OnEnable subscribes to the claim button, and on an active root
  // it would run before there was one.
  root->SetActive(false);
  auto* panel = root->AddComponent<CorvaniOfferPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

CorvaniOfferPanel::Parts CorvaniOfferPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* contents = engine::GameObject::Create("PanelContents", &root.GetTransform());
  parts.Contents = contents;
  parts.Glow = engine::GameObject::Create("Glow", &contents->GetTransform());
  parts.Claim = engine::GameObject::Create("ClaimButton", &contents->GetTransform())->AddComponent<engine::Button>();
  return parts;
}

std::string CorvaniOfferPanel::StoredTimeText(const engine::DateTime& t) {
  // With a four-digit year the text takes 19 characters and its terminator; snprintf cuts anything
  // longer instead of writing past the end.
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.Month(), t.Day(), t.Year(), t.Hour(), t.Minute(),
                t.Second());
  return text;
}

// Tries the general parser first and takes its result only if the text has a slash, then falls
// back to reading the 24-hour form field by field.
std::optional<engine::DateTime> CorvaniOfferPanel::ParseStoredTime(const std::string& text) {
  // The AM/PM form the preference's first read writes.
  if (auto withSuffix = engine::DateTime::Parse(text); withSuffix && text.find('/') != std::string::npos)
    return withSuffix;
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0, n = 0;
  // The %n is not counted in the result, so 6 means that every field was read, and n then holds
  // where the reading stopped.
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &n) != 6) return std::nullopt;
  // Only blanks may follow the seconds; a text ending in "14:07:09x" is refused.
  if (text.find_first_not_of(' ', static_cast<size_t>(n)) != std::string::npos) return std::nullopt;
  // A %2d also accepts a sign, so a field such as -5 passes sscanf and is stopped here.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  return engine::DateTime::FromParts(y, mo, d, h, mi, s);
}

// Works on its inputs alone; an optional left empty in the outcome means that the preference stays
// untouched.
CorvaniOfferPanel::RuleOutcome CorvaniOfferPanel::DisplayRule(const RuleInputs& in) {
  RuleOutcome out;
  if (in.TutorialActive || in.FirstTransferClaimed) return out;
  // First reach: once per installation, with enough dollars and no transfer yet.
  if (in.FirstDisplayCompleted <= 0 && in.Balance >= in.MinTransfer && in.HistoryCount == 0) {
    // A stored 0 becomes 1, which closes this branch for later checks. The display time is not
    // written here, so the periodic branch starts its own count.
    out.FirstDisplayCompleted = in.FirstDisplayCompleted + 1;
    out.Show = true;
    return out;
  }
  if (in.AppOpenCount <= 1) return out;
  std::optional<engine::DateTime> last = in.LastDisplayTime ? ParseStoredTime(*in.LastDisplayTime) : std::nullopt;
  if (!last) {
    // Absent, or a time that cannot be read: counted from now, so the pop-up waits a whole period.
    if (in.LastDisplayTime) engine::Debug::LogWarning("The exchange offer's last display time is unreadable");
    out.LastDisplayTime = StoredTimeText(in.Now);
    return out;
  }
  // Strictly more than the threshold: with 86400, a gap of 86400 seconds does not show the pop-up
  // and 86401 does. A stored time later than now gives a negative gap, which changes nothing.
  if ((in.Now - *last).TotalSeconds() > in.ThresholdSeconds) {
    out.LastDisplayTime = StoredTimeText(in.Now);
    out.Show = true;
  }
  return out;
}

void CorvaniOfferPanel::Awake() { ClaimInstance(this); }

void CorvaniOfferPanel::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { CheckDisplay(); });
  if (_parts.Claim) _subscriptions += _parts.Claim->OnClick.Subscribe(this, [this] { ClaimButtonPressed(); });
}

void CorvaniOfferPanel::OnDisable() {
  _subscriptions.Clear();
  EndGlowAnim();
}

// Covers records that were loaded before this panel subscribed, whose event it has missed.
void CorvaniOfferPanel::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) CheckDisplay();
}

void CorvaniOfferPanel::CheckDisplay() {
  if (!InMainMenu) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  RuleInputs in;
  in.TutorialActive = OfferManager::IsThereAnyActiveTutorialReader && OfferManager::IsThereAnyActiveTutorialReader();
  in.FirstTransferClaimed = hub && hub->WelcomeOfferDataController &&
                            hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstTransferClaimed;
  in.FirstDisplayCompleted = PlayerPrefsManager::CorvaniOfferFirstDisplayCompleted();
  in.Balance = WalletValues::Balance();
  in.MinTransfer = WalletValues::GetMinTransfer();
  in.HistoryCount = static_cast<int>(WalletValues::History().Transactions.size());
  in.AppOpenCount = PlayerPrefsManager::PlayerTotalAppOpenCount();
  // The key is tested first because reading an absent preference writes a time into it, and the
  // rule has to see that it was absent.
  if (PlayerPrefsManager::HasKey("LastCorvaniOfferDisplayTime"))
    in.LastDisplayTime = PlayerPrefsManager::GetStringPlayerData("LastCorvaniOfferDisplayTime");
  in.Now = engine::DateTime::UtcNow();
  in.ThresholdSeconds = ThresholdSeconds;
  RuleOutcome out = DisplayRule(in);
  if (out.FirstDisplayCompleted) PlayerPrefsManager::SetCorvaniOfferFirstDisplayCompleted(*out.FirstDisplayCompleted);
  if (out.LastDisplayTime) PlayerPrefsManager::SetLastCorvaniOfferDisplayTime(*out.LastDisplayTime);
  if (out.Show) DisplayPanel();
}

void CorvaniOfferPanel::DisplayPanel() {
  if (_parts.Glow) {
    engine::Transform& glow = _parts.Glow->GetTransform();
    // Both loops below are endless, so a second display without this would stack new ones on those
    // still running.
    engine::tween::Kill(&glow);
    engine::tween::LocalRotate(glow, {0, 0, 359}, 0.5f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
    engine::tween::Scale(glow, 1.1f, 1.5f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
  }
  Apply(View{true, true});
}

// Stops the endless loops and puts rotation and scale back to rest, so the next display starts
// from there. Whether the pop-up is shown stays as it was.
void CorvaniOfferPanel::EndGlowAnim() {
  if (!_parts.Glow) return;
  engine::Transform& glow = _parts.Glow->GetTransform();
  engine::tween::Kill(&glow);
  glow.SetLocalEulerAngles(engine::Vector3::Zero());
  glow.SetLocalScale(engine::Vector3::One());
  View view = _view;
  view.Glowing = false;
  Apply(view);
}

void CorvaniOfferPanel::HidePanel() {
  EndGlowAnim();
  Apply(View{});
  OnCorvaniOfferPanelClosed.Raise();
}

void CorvaniOfferPanel::TouchedOutside() {
  // HidePanel raises the closed event whether or not the pop-up was up, so touches while it is
  // hidden must stop here.
  if (_view.Shown) HidePanel();
}

void CorvaniOfferPanel::ClaimButtonPressed() {
  WalletPanelRequests::OnBottomBarSelectRequested.Raise(4);
  if (MicroTaskController* tasks = MicroTaskController::Instance()) tasks->OpenPanel(false);
  HidePanel();
}

void CorvaniOfferPanel::Apply(const View& view) {
  // The root stays active, which keeps the subscriptions alive while the pop-up is hidden.
  if (_parts.Contents) _parts.Contents->SetActive(view.Shown);
  _view = view;
}
