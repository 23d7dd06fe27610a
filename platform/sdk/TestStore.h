#pragma once
// The store the game sells real-money products through: a test store that takes no payment. Its
// products and price texts come from the setting "store.products" ("id=price text;..."). A
// purchase answers a receipt signed with the store's key (setting "store.receiptKey", read through
// Secrets and never logged), or a cancelled, failed, pending or already-owned answer; which one is
// switchable ("store.answer" or SetNextAnswer). A receipt's transaction stays unfinished until the
// game has had the service's answer for it; unfinished ones and owned products are kept in the
// store's own file under the data path, so they come back at the next start whatever the game's
// preferences hold. The products the player holds from the start ("store.owned": ad-free play, the
// premium season pass, premium-wheel time, the mega cash wheel) answer AlreadyOwned and are never
// sold. The season-end offers' keys are listed for their price texts, which label those offers.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "platform/sdk/Secret.h"

namespace sdk {

enum class StoreAnswer { Ok, Cancelled, Failed, Pending, AlreadyOwned };

struct StoreReceipt {
  std::string OrderId;
  std::string ProductId;
  std::string PlayerId;
  std::string Signature;  // hex HMAC-SHA256 of SignedText() under the store's key

  // What the signature covers: order id, product and player, one per line.
  std::string SignedText() const { return OrderId + "\n" + ProductId + "\n" + PlayerId; }
  GAME_JSON_RECORD(StoreReceipt, OrderId, ProductId, PlayerId, Signature)
};

struct StoreProduct {
  std::string Id;
  std::string PriceText;
};

struct StorePurchase {
  StoreAnswer Answer = StoreAnswer::Failed;
  std::optional<StoreReceipt> Receipt;  // set for Ok only
  std::string Message;
};

class TestStore {
 public:
  // The products the settings list; an entry without an id or a price text is left out (logged).
  static std::vector<StoreProduct> Products();
  static std::optional<StoreProduct> Find(const std::string& productId);

  // Buys a product for a player. An unknown product fails. Answers Ok with a receipt, or what the
  // switch says; a product already owned answers AlreadyOwned. The receipt's transaction is kept
  // unfinished until Finish.
  static StorePurchase Purchase(const std::string& productId, const std::string& playerId);
  // Ends a transaction once the service answered it; `owned` keeps the product as held (one-off
  // products such as no-ads).
  static void Finish(const std::string& orderId, bool owned);
  static std::vector<StoreReceipt> Unfinished();
  static bool Owns(const std::string& productId);

  // The answer of the next purchase only (tests and `game shop --store`); otherwise "store.answer".
  static void SetNextAnswer(StoreAnswer answer);
  static std::optional<StoreAnswer> ParseAnswer(const std::string& text);
  static const char* AnswerName(StoreAnswer answer);

  static Secret Key();
  // Hex HMAC-SHA256.
  static std::string Sign(const std::string& text, const Secret& key);
  // The receipt's signature is the store's for its fields.
  static bool Verify(const StoreReceipt& receipt, const Secret& key);

  // Forgets the switch and the store's file (tests).
  static void Reset();
};

}  // namespace sdk
