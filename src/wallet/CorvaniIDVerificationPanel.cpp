/*
 * Drives a pop-up where one of two buttons shows at a time: the link button while the text field
 * is empty, the verify button once it holds text. Pressing verify puts up a processing overlay and
 * raises a check request. The reply arrives through a static event of CloudWalletController, which
 * takes the overlay down and, on status 200, closes the pop-up. Subscriptions last from OnEnable
 * to OnDisable, and Wire has to supply the parts before the field and buttons can be followed.
 */
#include "wallet/CorvaniIDVerificationPanel.h"

#include "common/Utilities.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/UrlOpener.h"
#include "services/CloudAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/CloudWalletController.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletPanelRequests.h"

CorvaniIDVerificationPanel* CorvaniIDVerificationPanel::CreateDefault() {
  WalletFlow::Ensure();
  engine::GameObject* root = engine::GameObject::Create("CorvaniIDVerificationPanel");
  engine::DontDestroyOnLoad(root);
  engine::GameObject* content = engine::GameObject::Create("Panel", &root->GetTransform());
  auto* field = engine::GameObject::Create("PayIdField", &content->GetTransform())->AddComponent<engine::InputField>();
  auto* getPayId =
      engine::GameObject::Create("GetPayIDButton", &content->GetTransform())->AddComponent<engine::Button>();
  auto* verify = engine::GameObject::Create("VerifyIDButton", &content->GetTransform())->AddComponent<engine::Button>();
  engine::GameObject* reconfirm = engine::GameObject::Create("ReconfirmText", &content->GetTransform());
  reconfirm->AddComponent<engine::Text>();
  // Only the content is hidden. Were the root switched off instead, OnDisable would drop the
  // subscriptions.
  content->SetActive(false);
  auto* panel = root->AddComponent<CorvaniIDVerificationPanel>();
  panel->Wire(content, field, getPayId, verify, reconfirm);
  return panel;
}

// Clearing the subscriptions before taking them again keeps the reply handler, which needs no
// part, from being subscribed twice. A disabled component is left unsubscribed until its next
// OnEnable.
void CorvaniIDVerificationPanel::Wire(engine::GameObject* content, engine::InputField* field,
                                      engine::Button* getPayIdButton, engine::Button* verifyIdButton,
                                      engine::GameObject* reconfirmText) {
  _content = content;
  _field = field;
  _getPayIdButton = getPayIdButton;
  _verifyIdButton = verifyIdButton;
  _reconfirm = reconfirmText;
  // Wired after enabling: follow the new field and buttons now.
  OnDisable();
  if (IsActiveAndEnabled()) OnEnable();
}

void CorvaniIDVerificationPanel::Awake() { ClaimInstance(this, true); }

void CorvaniIDVerificationPanel::OnDestroy() { ReleaseInstance(this); }

void CorvaniIDVerificationPanel::OnEnable() {
  if (_field)
    _subscriptions += _field->OnValueChanged.Subscribe(this, [this](const std::string& t) { FieldChanged(t); });
  if (_getPayIdButton) _subscriptions += _getPayIdButton->OnClick.Subscribe(this, [this] { GoToCorvaniToGetID(); });
  if (_verifyIdButton) _subscriptions += _verifyIdButton->OnClick.Subscribe(this, [this] { VerifyCorvaniId(); });
  // The reply is not matched to a request from this pop-up: a result for an ID typed into the
  // micro-task panel lands here too.
  _subscriptions += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      this, [this](const CloudWalletController::IDVerificationResponse& reply) {
        WalletPanelRequests::HideProcessing();
        engine::Debug::Log("Id verification Resulted: {0}", reply.status);
        // Any other status leaves the content as it stands.
        if (reply.status == 200) QuitPanel();
      });
}

void CorvaniIDVerificationPanel::OnDisable() { _subscriptions.Clear(); }

bool CorvaniIDVerificationPanel::IsGetPayIdButtonShown() const {
  return _getPayIdButton && _getPayIdButton->GetGameObject().ActiveSelf();
}

bool CorvaniIDVerificationPanel::IsVerifyButtonShown() const {
  return _verifyIdButton && _verifyIdButton->GetGameObject().ActiveSelf();
}

void CorvaniIDVerificationPanel::DisplayPanel(bool isReactivateID) {
  if (_reconfirm) _reconfirm->SetActive(isReactivateID);
  if (_getPayIdButton) _getPayIdButton->GetGameObject().SetActive(true);
  if (_verifyIdButton) _verifyIdButton->GetGameObject().SetActive(false);
  if (_content) _content->SetActive(true);
}

void CorvaniIDVerificationPanel::FieldChanged(const std::string& text) {
  if (_getPayIdButton) _getPayIdButton->GetGameObject().SetActive(text.empty());
  if (_verifyIdButton) _verifyIdButton->GetGameObject().SetActive(!text.empty());
}

// The close request goes out even when the content is already hidden; MicroTaskController answers
// it by hiding its panel and blocker.
void CorvaniIDVerificationPanel::QuitPanel() {
  if (_content) _content->SetActive(false);
  WalletPanelRequests::OnMicroTaskPanelCloseRequested.Raise();
}

void CorvaniIDVerificationPanel::GoToCorvani() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // The opener takes https links only and never hands them to a shell.
  if (remote) sdk::UrlOpener::OpenUrl(remote->GameConfigData.CorvaniCopyID);
}

void CorvaniIDVerificationPanel::VerifyCorvaniIDButtonPressed() {
  std::string id = Utilities::GetTrimmedString(_field ? _field->GetText() : std::string());
  // FieldChanged tests the raw text, so a field of blanks does show the verify button, but after
  // trimming nothing is left and nothing is sent or counted.
  if (id.empty()) return;
  if (PlayerSessionAnalyticsData* analytics = CloudAnalyticsController::Session())
    analytics->SendMicroTaskAnalyticsData("microtask_verifyid_go");
  // The overlay goes up before the request, so a reply given during the raise would still find it
  // there to hide.
  WalletPanelRequests::ShowProcessing(false, "PRC3");
  WalletPanelRequests::OnPayIdCheckRequested.Raise(id);
}
