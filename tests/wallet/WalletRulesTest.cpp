// The wallet page's small rules: the history's expand button, the transfer button's wait for a
// balance and the exchange's price, and which results read the history again.
#include <gtest/gtest.h>

#include "wallet/WalletFlow.h"
#include "wallet/WalletTransferPanel.h"

namespace {

using View = WalletTransferPanel::View;

// Expanding hides the bottom panel and sets both heights along with the flag, so all four have to
// change together for two views to compare equal.
View Expanded() {
  View v;
  v.HistoryExpanded = true;
  v.BottomPanelShown = false;
  v.TopHeight = WalletTransferPanel::ExpandedTopHeight;
  v.HistoryHeight = WalletTransferPanel::ExpandedHistoryHeight;
  return v;
}

TEST(WalletExpandRule, AnEmptyHistoryStaysCollapsedOtherwiseItToggles) {
  struct Row {
    const char* Name;
    View Before;
    int Count;
    View After;
  };
  // The last row is the edge case: an expanded history whose rows have gone collapses, but from
  // the collapsed state an empty one cannot be opened.
  const Row rows[] = {
      {"collapsed, no rows", View{}, 0, View{}},
      {"collapsed, rows", View{}, 3, Expanded()},
      {"expanded, rows", Expanded(), 3, View{}},
      {"expanded, rows gone", Expanded(), 0, View{}},
  };
  for (const Row& r : rows) EXPECT_EQ(WalletTransferPanel::ExpandToggled(r.Before, r.Count), r.After) << r.Name;
}

TEST(WalletTransferButtonRule, WaitsForABalanceAndThePrice) {
  struct Row {
    float Balance, Rate;
    bool On;
  };
  // The balance has to be above 0.001, so 0.001 itself stays off and 0.0011 turns on. A rate of 0
  // means no price yet and keeps the button off at any balance.
  const Row rows[] = {{5, 2, true}, {5, 0, false}, {0.001f, 2, false}, {0.0011f, 0.5f, true}, {0, 0, false}};
  for (const Row& r : rows)
    EXPECT_EQ(WalletFlow::TransferButtonAfterResult(r.Balance, r.Rate), r.On) << r.Balance << " at " << r.Rate;
}

TEST(WalletRereadRule, BookedPendingAndRefundedTransfersReadTheHistoryAgain) {
  // These three leave something in the history to show. A refusal such as 428 adds no row, and 666
  // means that no reply came.
  for (int status : {200, 500, 502}) EXPECT_TRUE(WalletFlow::RereadsHistory(status)) << status;
  for (int status : {400, 403, 423, 424, 425, 428, 503, 666})
    EXPECT_FALSE(WalletFlow::RereadsHistory(status)) << status;
}

}  // namespace
