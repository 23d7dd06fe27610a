#pragma once
// The pop-up that says why the client refused a transfer before asking the server: the account is
// still too young (with a countdown), or the balance is below the minimum.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class TransferErrorPanel : public engine::Component, public engine::Singleton<TransferErrorPanel> {
 public:
  enum class TransferErrorType { InsufficientBalance = 0, TimeNotPassed = 1 };

  // The pop-up with its two element groups and texts, kept across scene loads; hidden.
  static TransferErrorPanel* CreateDefault();
  void Wire(engine::GameObject* content, engine::GameObject* balanceGroup, engine::GameObject* timeGroup,
            engine::Text* remainingTimeText, engine::Text* minTransferText);

  // TimeNotPassed: the seconds still missing until the account is TransferBlockDuration seconds old,
  // as minutes and seconds at once, then with hours every frame. InsufficientBalance: the minimum
  // followed by " USDT".
  void ActivatePanel(TransferErrorType errorType);
  // Hides the content (the countdown keeps its type).
  void DeactivatePanel();

  bool IsShown() const { return _content && _content->ActiveSelf(); }
  bool IsGroupShown(TransferErrorType type) const;
  TransferErrorType CurrentError() const { return _current; }
  std::string RemainingTimeText() const { return _remainingTime ? _remainingTime->GetText() : std::string(); }
  std::string MinTransferText() const { return _minTransfer ? _minTransfer->GetText() : std::string(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static int MissingSeconds();

  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::GameObject> _balanceGroup;
  engine::Ref<engine::GameObject> _timeGroup;
  engine::Ref<engine::Text> _remainingTime;
  engine::Ref<engine::Text> _minTransfer;
  bool _isActive = false;
  TransferErrorType _current = TransferErrorType::InsufficientBalance;
};
