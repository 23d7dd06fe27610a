#pragma once
// One shop card: an item's price (red when the player cannot pay), its drawn amount, the buys left,
// the rewarded steps watched, the free mark and the claimed state. A press asks the shop flow
// (ShopRequests): a priced card opens the confirm panel first, a free, watch or real-money card and
// the confirm panel's card buy at once, a used-up card does nothing. The card shows the reply: the
// service's grant with the success effect, or, refused, the fail effect with nothing else changed.
// The same card serves the shop's sections, its confirm panel and the offer pop-ups.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "shop/ShopFlow.h"

class SingleShopItem : public engine::Component {
 public:
  enum class Effect { None, Success, Fail };
  enum class Press { Nothing, Confirm, Buy };

  struct Parts {
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::Text> BuysLeft;
    engine::Ref<engine::GameObject> WatchGroup;
    engine::Ref<engine::Text> Watch;
    engine::Ref<engine::GameObject> FreeMark;
    engine::Ref<engine::GameObject> ClaimedText;
    engine::Ref<engine::Text> Grant;
    engine::Ref<engine::Button> Buy;
  };
  struct View {
    std::string Key;
    std::string Price;      // the cost, "FREE", or the store's price text; "" once claimed
    bool PriceRed = false;  // the player cannot pay it
    std::string Value;      // the drawn amount as the card writes it
    std::string BuysLeft;   // "" when unlimited
    std::string Watch;      // "watched/needed"; "" for a card without rewarded steps
    bool FreeMark = false;
    bool Claimed = false;
    bool ButtonActs = false;
    std::string Grant;  // what the service granted for the last press
    Effect LastEffect = Effect::None;
    bool operator==(const View&) const = default;
  };

  // A card in a section row or an offer; `inConfirm` makes it the confirm panel's card, which buys.
  static SingleShopItem* Create(engine::Transform& parent, bool inConfirm = false);
  static Parts BuildParts(engine::GameObject& root);

  static View Compose(const ShopCardModel& card, Enums::ShopContentType section);
  // The value text: gems (and an offer's diamonds) as two halves, piggy-wheel spins with " Spin",
  // a hero token with "+", otherwise the amount.
  static std::string ValueText(const PurchaseItem& item, Enums::ShopContentType section);
  static Press PressOf(const ShopCardModel& card, bool inConfirm);
  // "Gold +100, Diamond +5": a reply's grant.
  static std::string GrantText(const std::vector<SingleReward>& rewards);

  void Initialize(const ShopCardModel& card, Enums::ShopContentType section);
  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  const ShopCardModel& Card() const { return _card; }
  Enums::ShopContentType Section() const { return _section; }
  // The card whose press is being raised (so a page's confirm panel can tell its own cards); none
  // outside a press.
  static SingleShopItem* Pressing() { return _pressing.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void Pressed();
  void Answered(const PurchaseOutcome& outcome);
  // The records changed: the card re-reads its counts and affordability, keeping its last reply.
  void Reread();
  void Apply(const View& view);

  static inline engine::Ref<SingleShopItem> _pressing;
  Parts _parts;
  View _view;
  ShopCardModel _card;
  Enums::ShopContentType _section = Enums::ShopContentType::Daily;
  bool _inConfirm = false;
  bool _bound = false;
  bool _waiting = false;  // a press is with the shop flow until its answer
  engine::Subscriptions _subscriptions;
};
