#include "wallet/TransferErrorPanel.h"

#include "common/Utilities.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletValues.h"

TransferErrorPanel* TransferErrorPanel::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("TransferErrorPanel");
  engine::DontDestroyOnLoad(root);
  auto* panel = root->AddComponent<TransferErrorPanel>();
  engine::GameObject* content = engine::GameObject::Create("Panel", &root->GetTransform());
  engine::GameObject* balance = engine::GameObject::Create("InsufficientBalance", &content->GetTransform());
  engine::GameObject* time = engine::GameObject::Create("TimeNotPassed", &content->GetTransform());
  auto* minText = engine::GameObject::Create("MinTransferText", &balance->GetTransform())->AddComponent<engine::Text>();
  auto* timeText = engine::GameObject::Create("RemainingTimeText", &time->GetTransform())->AddComponent<engine::Text>();
  content->SetActive(false);
  panel->Wire(content, balance, time, timeText, minText);
  return panel;
}

void TransferErrorPanel::Wire(engine::GameObject* content, engine::GameObject* balanceGroup,
                              engine::GameObject* timeGroup, engine::Text* remainingTimeText,
                              engine::Text* minTransferText) {
  _content = content;
  _balanceGroup = balanceGroup;
  _timeGroup = timeGroup;
  _remainingTime = remainingTimeText;
  _minTransfer = minTransferText;
}

void TransferErrorPanel::Awake() { ClaimInstance(this, true); }

void TransferErrorPanel::OnDestroy() { ReleaseInstance(this); }

int TransferErrorPanel::MissingSeconds() {
  return Utilities::GetTimePassedAfterAccountCreation(WalletValues::TransferBlockDuration());
}

void TransferErrorPanel::ActivatePanel(TransferErrorType errorType) {
  _isActive = true;
  _current = errorType;
  if (_balanceGroup) _balanceGroup->SetActive(false);
  if (_timeGroup) _timeGroup->SetActive(false);
  if (errorType == TransferErrorType::TimeNotPassed) {
    if (_timeGroup) _timeGroup->SetActive(true);
    if (_remainingTime) _remainingTime->SetText(Utilities::GetRemainingTimeInString(MissingSeconds(), false));
  } else {
    if (_balanceGroup) _balanceGroup->SetActive(true);
    if (_minTransfer) _minTransfer->SetText(WalletNumberText::General(WalletValues::GetMinTransfer()) + " USDT");
  }
  if (_content) _content->SetActive(true);
}

void TransferErrorPanel::DeactivatePanel() {
  if (_content) _content->SetActive(false);
}

bool TransferErrorPanel::IsGroupShown(TransferErrorType type) const {
  const engine::Ref<engine::GameObject>& group = type == TransferErrorType::TimeNotPassed ? _timeGroup : _balanceGroup;
  return group && group->ActiveSelf();
}

void TransferErrorPanel::Update() {
  // The countdown runs while the pop-up is open.
  if (!_isActive || _current != TransferErrorType::TimeNotPassed || !_remainingTime) return;
  _remainingTime->SetText(Utilities::GetRemainingTimeInString(MissingSeconds(), true));
}
