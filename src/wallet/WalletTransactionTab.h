#pragma once
// The wallet page's tab for a player signed in with Google. It shows one of three panels: the verify
// panel (type the exchange pay ID and send it), the transfer panel (the verified pay ID, the
// balance and its coin value, the transfer button and the history), or the withdrawal-limit panel
// (how much is missing before the wallet opens), and the three info pop-ups. Its calls are
// WalletFlow's: the tab listens to the flow and tells its panels what changed, also while another
// page is selected.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "wallet/WalletLimitPanel.h"
#include "wallet/WalletTransferPanel.h"
#include "wallet/WalletVerifyPanel.h"

class WalletTransactionTab : public engine::Component {
 public:
  enum class Shown { None, Verify, Transfer, Limit };

  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<WalletVerifyPanel> Verify;
    engine::Ref<WalletTransferPanel> Transfer;
    engine::Ref<WalletLimitPanel> Limit;
    engine::Ref<engine::GameObject> InfoParent;
    engine::Ref<engine::GameObject> InfoPanels[3];
    engine::Ref<engine::Text> InfoRequired;
    engine::Ref<engine::Text> InfoMinimum;
  };
  struct View {
    bool ContentShown = false;
    Shown Panel = Shown::None;
    bool InfoShown = false;
    std::array<bool, 3> InfoPanels{};  // verify-ID, sign-up, first trade; a pressed one stays until closed
    std::string InfoRequired;
    std::string InfoMinimum;
    bool operator==(const View&) const = default;
  };

  static WalletTransactionTab* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The open rule, free of objects.
  static Shown OpenRule(float balance, float minDisplay, float minTransfer, int historyCount,
                        const std::string& verifiedPayId);

  void Initialize();
  void ActivatePanel();
  void DeactivatePanel();
  // The open rule; true when the transfer panel is shown.
  bool CheckIfIDVerificated();
  // The minimum text and the price query (not waited for).
  void SetCurrencyUI();
  void SetTransactionHistory();

  // Buttons.
  void InfoButtonPressed(int infoIndex);
  void CloseInfoPanel();
  void GoToCorvaniToCopyID();
  void DisplayVerifcationInfoButton();
  void SignUpCorvaniButtonPressed();
  void FirstTradeButton();
  // Expands the history over the page, or collapses it (an empty history stays collapsed).
  void ExpandTransactionsButtonPressed();
  void ClaimTaskFirstTrade();
  void CheckFirstTradeStatus();

  const View& State() const { return _view; }
  WalletVerifyPanel* Verify() const { return _parts.Verify.Get(); }
  WalletTransferPanel* Transfer() const { return _parts.Transfer.Get(); }
  WalletLimitPanel* Limit() const { return _parts.Limit.Get(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowFirstTradeElements();
  void ShowPanel(Shown panel);
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};
