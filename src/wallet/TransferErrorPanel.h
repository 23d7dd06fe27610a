#pragma once
// The pop-up that says why the client refused a transfer before asking the server: the account is
// still too young (with a countdown), or the balance is below the minimum.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class TransferErrorPanel : public engine::Component, public engine::Singleton<TransferErrorPanel> {
 public:
  enum class TransferErrorType { InsufficientBalance = 0, TimeNotPassed = 1 };

  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> BalanceGroup;
    engine::Ref<engine::GameObject> TimeGroup;
    engine::Ref<engine::Text> RemainingTime;
    engine::Ref<engine::Text> MinTransfer;
  };
  struct View {
    bool Shown = false;
    TransferErrorType Error = TransferErrorType::InsufficientBalance;
    bool TimeGroupShown = false;
    bool BalanceGroupShown = false;
    std::string RemainingTime;
    std::string MinTransfer;
    bool operator==(const View&) const = default;
  };

  // The pop-up with its two element groups and texts, hidden. `parent` must be kept across scene
  // loads (the pop-up is).
  static TransferErrorPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // TimeNotPassed: the seconds still missing, as minutes and seconds at once, then with hours every
  // frame while open. InsufficientBalance: the minimum followed by " USDT". The other group's text
  // stays as it was.
  static View Opened(View shown, TransferErrorType type, int missingSeconds, float minTransfer);
  // The running countdown's text for this frame.
  static View Ticked(View shown, int missingSeconds);

  void ActivatePanel(TransferErrorType errorType);
  // Hides the content (the countdown keeps its type).
  void DeactivatePanel();

  const View& State() const { return _view; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static int MissingSeconds();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  bool _isActive = false;
};
