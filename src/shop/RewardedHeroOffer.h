#pragma once
// The hero offer: before a match it lends the offered hero for that match (HeroRewardedSelect,
// after a rewarded step when the offer says so), after a match it sells that hero for real money
// (HeroRewardedOffer). The lending and the purchase are the shop flow's (ShopRequests); the panel
// closes once the hero is lent or bought, or on "later". Closing the pre-match offer starts the
// match, through the Grom wheel in a hunt when it can display.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "remote/RemoteHeroOfferInfo.h"
#include "shop/OfferType.h"

class RewardedHeroOffer : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Body;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Message;
    engine::Ref<engine::Text> HeroName;
    engine::Ref<engine::Button> Lend;
    engine::Ref<engine::Text> LendLabel;
    engine::Ref<engine::GameObject> AdIcon;
    engine::Ref<engine::Button> Buy;
    engine::Ref<engine::Text> BuyLabel;
    engine::Ref<engine::Button> Later;
  };
  struct View {
    bool Shown = false;
    OfferType Type = OfferType::HeroRewardedSelect;
    int HeroId = -1;
    std::string HeroKey;
    std::string Title, Message, HeroName;  // terms; the message and name carry "HeroName=<name>"
    bool LendShown = false;
    std::string LendLabel;
    bool AdIcon = false;
    bool BuyShown = false;
    std::string BuyLabel;  // the store's price text of the hero's item
    bool LaterShown = false;
    bool operator==(const View&) const = default;
  };

  static RewardedHeroOffer* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  static View Compose(OfferType type, const HeroOfferInfo& offer, const std::vector<std::string>& textKeys,
                      const std::string& heroName, const std::string& priceText);
  static RewardedHeroOffer* Current() { return _current.Get(); }

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  // Reads the active hero offer again and opens; nothing shown without one.
  void Initialize(OfferType type);
  void Close();

 protected:
  void Awake() override { _current = this; }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override {
    if (_current.Get() == this) _current.Reset();
  }

 private:
  void Apply(const View& view);

  static inline engine::Ref<RewardedHeroOffer> _current;
  Parts _parts;
  View _view;
  HeroOfferInfo _offer;
  bool _closed = false;
  engine::Subscriptions _subscriptions;
};
