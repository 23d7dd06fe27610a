#include "wallet/MicroTaskController.h"

#include <cctype>
#include <numeric>

#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletValues.h"

MicroTaskController* MicroTaskController::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("MicroTaskPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<MicroTaskController>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

MicroTaskController::Parts MicroTaskController::BuildParts(engine::GameObject& root) {
  Parts parts;
  parts.Filter = engine::GameObject::Create("PanelFilter", &root.GetTransform());
  engine::GameObject* panel = engine::GameObject::Create("Panel", &root.GetTransform());
  parts.Panel = panel;
  parts.TotalReward =
      engine::GameObject::Create("TotalRewardText", &panel->GetTransform())->AddComponent<engine::Text>();
  const char* names[] = {"MicroTaskSignup", "MicroTaskVerify", "MicroTaskFirstTrade"};
  for (int i = 0; i < 3; ++i) parts.Sections[i] = engine::GameObject::Create(names[i], &panel->GetTransform());
  return parts;
}

bool MicroTaskController::IsTaskLocked(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
    case MicroTaskType::Google:
    case MicroTaskType::Signup:
      return false;
    case MicroTaskType::Verify:
      return !f.Offer.IsCorvaniSignupClaimed;
    case MicroTaskType::FirstTrade:
      return !f.Offer.IsAccountVerifyClaimed;
  }
  return true;
}

bool MicroTaskController::IsTaskEnded(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
      return f.Offer.IsFirstGameClaimed;
    case MicroTaskType::Google:
      return f.Offer.IsGoogleSignClaimed;
    case MicroTaskType::Signup:
      return f.Offer.IsCorvaniSignupClaimed;
    case MicroTaskType::Verify:
      return f.HasVerifiedId && f.Offer.IsAccountVerifyClaimed;
    case MicroTaskType::FirstTrade:
      return f.Offer.IsFirstTransferClaimed;
  }
  return false;
}

bool MicroTaskController::IsReadyToClaim(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
      return f.Offer.IsFirstGamePlayed;
    case MicroTaskType::Google:
      return f.Offer.IsGoogleSignedIn;
    case MicroTaskType::Signup:
      return f.IsCorvaniSignup;
    case MicroTaskType::Verify:
      return f.HasVerifiedId && f.Offer.IsAccountVerified;
    case MicroTaskType::FirstTrade:
      return f.IsFirstTransferComplete;
  }
  return false;
}

bool MicroTaskController::IsReadyToStart(const Facts& f, MicroTaskType type) {
  switch (type) {
    case MicroTaskType::FirstMatch:
    case MicroTaskType::Google:
      return false;
    case MicroTaskType::Signup:
      return !f.IsCorvaniSignup;
    case MicroTaskType::Verify:
      return !f.HasVerifiedId || !f.Offer.IsAccountVerified;
    case MicroTaskType::FirstTrade:
      return !f.IsFirstTransferComplete;
  }
  return false;
}

MicroTaskController::CardState MicroTaskController::CardOf(const Facts& f, MicroTaskType type) {
  if (IsTaskLocked(f, type)) return CardState::Locked;
  if (IsTaskEnded(f, type)) return CardState::Completed;
  if (IsReadyToClaim(f, type)) return CardState::Claimable;
  if (IsReadyToStart(f, type)) return CardState::Startable;
  return CardState::Scene;
}

MicroTaskController::Section MicroTaskController::ChooseSection(const Facts& f) {
  if (!f.IsCorvaniSignup || !f.Offer.IsCorvaniSignupClaimed) return Section::Signup;
  if (!f.HasVerifiedId || !f.Offer.IsAccountVerified || !f.Offer.IsAccountVerifyClaimed) return Section::Verify;
  if (f.IsFirstTransferComplete && f.Offer.IsFirstTransferClaimed) return Section::None;
  return Section::FirstTrade;
}

std::string MicroTaskController::TotalRewardText(const std::vector<float>& prices) {
  float total = std::accumulate(prices.begin(), prices.end(), 0.0f);
  return "$ " + WalletNumberText::General(total);
}

std::optional<std::string> MicroTaskController::ExchangeLink(const std::string& base, const std::string& subId) {
  if (base.rfind("https://", 0) != 0) {
    if (!base.empty()) engine::Debug::LogWarning("An exchange link that is not https is not opened");
    return std::nullopt;
  }
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : subId) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "sub_id=" + encoded;
}

MicroTaskController::Facts MicroTaskController::CurrentFacts() {
  Facts f;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->WelcomeOfferDataController) f.Offer = hub->WelcomeOfferDataController->WelcomeOfferData.Data;
  if (hub && hub->ImpactDataController) {
    f.IsCorvaniSignup = hub->ImpactDataController->IsTaskCompleted(ImpactDataType::IsCorvaniSignup);
    f.IsFirstTransferComplete = hub->ImpactDataController->IsTaskCompleted(ImpactDataType::FirstTradeComplete);
  }
  f.HasVerifiedId = !WalletValues::VerifiedPayId().empty();
  return f;
}

void MicroTaskController::Awake() {
  if (Instance() && Instance() != this) engine::Debug::LogError("Multiple MicroTask controllers.");
  ClaimInstance(this, true);
}

void MicroTaskController::OnDestroy() { ReleaseInstance(this); }

void MicroTaskController::OnEnable() {
  _subscriptions += WalletPanelRequests::OnMicroTaskPanelOpenRequested.Subscribe(this, [this] { OpenPanel(false); });
  _subscriptions +=
      WalletPanelRequests::OnMicroTaskPanelCloseRequested.Subscribe(this, [this] { CloseButtonPressed(false); });
  _subscriptions += CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe(this, [this](const std::string&, int) {
    _claimOut = false;
    WalletPanelRequests::HideProcessing();
    // The records were read back: the cards and the section follow them.
    if (_view.PanelShown) InitializeTasks();
  });
}

void MicroTaskController::OnDisable() { _subscriptions.Clear(); }

void MicroTaskController::OpenPanel(bool isSudden) {
  View view = _view;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  view.TotalReward = TotalRewardText(remote ? remote->GameConfigData.MicroTaskPrices : std::vector<float>{});
  view.BlockerShown = !isSudden || view.BlockerShown;
  view.PanelShown = true;
  Apply(view);
  InitializeTasks();
}

void MicroTaskController::CloseButtonPressed(bool) {
  View view = _view;
  view.BlockerShown = false;
  view.PanelShown = false;
  view.Shown = Section::None;
  Apply(view);
}

void MicroTaskController::InitializeTasks() {
  Section section = ChooseSection(CurrentFacts());
  if (section == Section::None) {
    CloseButtonPressed(false);
    return;
  }
  ShowSection(section);
}

void MicroTaskController::ActivatePanel(int panelIndex) {
  ShowSection(panelIndex == 4 ? Section::FirstTrade : panelIndex == 3 ? Section::Verify : Section::Signup);
}

void MicroTaskController::ShowSection(Section section) {
  CloudSaveController* hub = CloudSaveController::Instance();
  // The sign-up and first-trade sections read the welcome-offer record again (not waited for).
  if (section != Section::Verify && hub && hub->WelcomeOfferDataController)
    hub->WelcomeOfferDataController->UpdateData();
  View view = _view;
  view.Shown = section;
  Facts facts = CurrentFacts();
  for (int i = 0; i < 5; ++i) view.Cards[static_cast<size_t>(i)] = CardOf(facts, static_cast<MicroTaskType>(i));
  Apply(view);
}

void MicroTaskController::ClaimTask(int claimIndex, bool displayProcessingPanel) {
  if (claimIndex < 0 || claimIndex > 4 || _claimOut) return;
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) return;
  if (displayProcessingPanel) WalletPanelRequests::ShowProcessing(false, "Claiming Task.");
  _claimOut = true;
  View view = _view;
  view.CurrentProcessingTask = claimIndex;
  Apply(view);
  code->CloudCodeClaimMicroTask(std::to_string(claimIndex));
}

void MicroTaskController::SetRaycastBlockerState(bool state) {
  View view = _view;
  view.BlockerShown = state;
  Apply(view);
}

void MicroTaskController::PanelExpired(bool) {
  View view = _view;
  view.Expired = true;
  Apply(view);
  OnMicroTaskExpired.Raise();
}

void MicroTaskController::Apply(const View& view) {
  if (_parts.Filter) _parts.Filter->SetActive(view.BlockerShown);
  if (_parts.Panel) _parts.Panel->SetActive(view.PanelShown);
  if (_parts.TotalReward) _parts.TotalReward->SetText(view.TotalReward);
  // Sign-up shows all three, verify the last two, first trade only itself.
  const int first = view.Shown == Section::Signup ? 0 : view.Shown == Section::Verify ? 1 : 2;
  for (int i = 0; i < 3; ++i)
    if (_parts.Sections[i]) _parts.Sections[i]->SetActive(view.Shown != Section::None && i >= first);
  _view = view;
}
