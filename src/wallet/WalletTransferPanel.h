#pragma once
// The transaction tab's transfer panel: the verified pay ID, the balance and its coin value, the
// minimum, the transfer button and its failure text, the history rows and the first-trade elements.
// The tab tells it what to show; its button asks WalletFlow to transfer.
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "records/TransectionHistoryData.h"

class UISingleTransectionHistory;

class WalletTransferPanel : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Text> IdLabel;
    engine::Ref<engine::Button> TransferButton;
    engine::Ref<engine::Text> Failure;
    engine::Ref<engine::Text> CurrentAmount;
    engine::Ref<engine::Text> CurrentWithdraw;
    engine::Ref<engine::GameObject> MinimumObject;
    engine::Ref<engine::Text> Minimum;
    // Its first child is the row template's place; it stays.
    engine::Ref<engine::Transform> RowParent;
    engine::Ref<engine::GameObject> FirstTrade;
    engine::Ref<engine::GameObject> BottomPanel;
  };
  // One history row as shown: its status is the row's S (the text is that status's key).
  struct Row {
    std::string Amount;
    std::string Date;
    int Status = 0;
    bool operator==(const Row&) const = default;
  };
  struct View {
    bool Shown = false;
    std::string IdLabel;
    bool TransferEnabled = true;
    bool FailureShown = true;
    std::string FailureText;
    std::string CurrentAmount;
    std::string CurrentWithdraw;
    std::string Minimum;
    bool FirstTradeShown = true;
    std::vector<Row> Rows;
    // Times the minimum pulsed (a refused transfer under the minimum).
    int MinimumPulses = 0;
    // The history expanded over the page: the bottom panel hidden, the heights the layout goes to.
    bool HistoryExpanded = false;
    bool BottomPanelShown = true;
    float TopHeight = CollapsedTopHeight;
    float HistoryHeight = CollapsedHistoryHeight;
    bool operator==(const View&) const = default;
  };
  static constexpr float CollapsedTopHeight = 950;
  static constexpr float CollapsedHistoryHeight = 255;
  static constexpr float ExpandedTopHeight = 2000;
  static constexpr float ExpandedHistoryHeight = 750;
  static constexpr float ExpandSeconds = 0.5f;

  static WalletTransferPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The rules, free of objects.
  static std::vector<Row> RowsOf(const TransectionHistoryData& history);
  static std::string CoinText(float balance, float rate);
  static std::string WithdrawText(float balance);
  static std::string MinimumText(float minDisplay);
  // The expand button: an empty history stays collapsed; otherwise it toggles.
  static View ExpandToggled(View shown, int historyCount);

  // The tab's calls.
  void SetShown(bool shown);
  void ShowIdentity(const std::string& payId);
  void ShowRows(std::vector<Row> rows);
  void ShowMinimum(const std::string& text);
  void ShowPrice(const std::string& coins, const std::string& withdraw);
  void ShowFirstTrade(bool shown);
  void SetTransferEnabled(bool enabled);
  void HideFailure();
  // A result's failure text (none: left as it was; empty: hidden).
  void ShowFailure(const std::string& text);
  void PulseMinimum();
  void ExpandTransactions(int historyCount);

  // Transfer button.
  void TransferAssets();

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  // The row objects, in order (the View holds what they show).
  std::vector<UISingleTransectionHistory*> RowObjects() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};
