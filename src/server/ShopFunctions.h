#pragma once
// The shop's money on the service: "purchaseShopItem" {section, key, purchaseKey}, "verifyPurchase"
// {orderId, receipt}, "claimRewardLadder" {step, period} and "rewardLadderState".
//
// A purchase finds the item in the service's own copy: a Daily, Weekly or Monthly section in the
// refresh entry the service stamped (the catalogue's own items before the first one), any other
// section among its remote card candidates (the service draws the amount inside the candidate's
// range) or in the catalogue. It counts buys per (section, key) itself, the Daily section's per
// period, against the item's BuyCount; takes the price (gold, diamonds or dollars; never below 0),
// then grants, in one transaction with a ledger row per change, at most
// "cloud.shop.purchasesPerDay" (100) purchases per player and UTC day. Real-money items are
// refused here: they are paid by a store receipt through "verifyPurchase", which checks the test
// store's signature, the player and the product, and grants the catalogue's bundle once per order.
//
// The refresh record's Shop and RewardLadder entries are the service's: "SetRefreshTime" starts
// their period only when none is running and takes only content the service could have drawn (see
// CheckRefreshEntry). A ladder step is claimed once per period, in order, from the stored path.
#include <optional>
#include <string>

#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"
#include "records/PlayerRefreshData.h"

namespace cloud {
class FunctionRegistry;
}

class ShopFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // For "SetRefreshTime" of the Shop and RewardLadder lists: the refusal when the sent entry may
  // not be stamped (a period still running, or content that is no possible draw); nothing when it
  // may.
  static std::optional<cloud::FunctionReply> CheckRefreshEntry(cloud::FunctionContext& ctx, int refreshType,
                                                               const CS_RefreshData& sent,
                                                               const std::vector<CS_RefreshData>& stored);
  static int PurchasesPerDay();
};
