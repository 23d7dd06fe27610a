#pragma once
// The pop-ups that sell one real-money item the player may already hold: the premium Grom wheel
// (GromWheelOffer), the mega cash wheel (MegaCashWheelOffer) and ad-free play (AdsOffer). The item
// is the first key of the type's offer UI data; the price is the store's text. A buy press goes to
// the shop flow (ShopRequests), which buys through the store and the service's receipt check: a
// product the player holds answers "already owned" and nothing is granted. A grant sends
// "offer_claim" and closes the panel; a refusal plays the fail effect and changes nothing; the
// close button reports the panel closed (these offers have no follow-up).
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "shop/OfferType.h"

struct OfferContentUIData;
struct PurchaseOutcome;

class StoreOfferPanel : public engine::Component {
 public:
  enum class Effect { None, Success, Fail };
  struct Parts {
    engine::Ref<engine::GameObject> Body;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Info;
    engine::Ref<engine::Text> Detail;
    engine::Ref<engine::Button> Buy;
    engine::Ref<engine::Text> BuyLabel;
    engine::Ref<engine::Text> Answer;
    engine::Ref<engine::Button> Close;
  };
  struct View {
    bool Shown = false;
    OfferType Type = OfferType::GromWheelOfferShop;
    std::string Key;    // the item it sells
    std::string Title;  // terms, from the offer UI data
    std::string Info;
    std::string Detail;     // what the panel adds: premium time, spins held, whether ads show
    std::string PriceText;  // the store's; "" when the store does not list the item
    bool Owned = false;     // the store holds it for the player already
    std::string Answer;     // the last press's answer as the player reads it
    Effect LastEffect = Effect::None;
    bool operator==(const View&) const = default;
  };

  static Parts BuildParts(engine::GameObject& root);
  // The view of a type from its UI data and the store (Owned and PriceText by the store's word).
  static View Compose(OfferType type, const OfferContentUIData& ui, const std::string& detail);
  // What a press's answer reads as.
  static std::string AnswerText(const PurchaseOutcome& outcome);

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  void PressBuy();
  void Close();

 protected:
  // Creates the panel's object under the offer parent with its parts, hidden.
  template <class T>
  static T* CreateAs(engine::Transform& parent, const char* name) {
    engine::GameObject* root = engine::GameObject::Create(name, &parent);
    root->SetActive(false);
    auto* panel = root->AddComponent<T>();
    panel->_parts = BuildParts(*root);
    panel->Apply(View{});
    root->SetActive(true);
    return panel;
  }
  // Fills and opens the panel for a type, with the panel's own detail line.
  void Show(OfferType type, const std::string& detail);
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void Answered(const PurchaseOutcome& outcome);
  void Apply(const View& view);

  Parts _parts;
  View _view;
  bool _waiting = false;
  bool _closed = false;
  engine::Subscriptions _subscriptions;
};

// Types GromWheelOfferEndGame and GromWheelOfferShop: premium Grom-wheel time.
class GromWheelOffer : public StoreOfferPanel {
 public:
  static GromWheelOffer* Create(engine::Transform& parent) {
    return CreateAs<GromWheelOffer>(parent, "GromWheelOffer");
  }
  static GromWheelOffer* Current() { return _current.Get(); }
  // Opens with the premium time left today.
  void Open(OfferType type);

 protected:
  void Awake() override { _current = this; }

 private:
  static inline engine::Ref<GromWheelOffer> _current;
};

// Types MegaWheelOffer, MegaWheelOfferStartGame and MegaWheelOfferEndGame: the mega cash wheel.
class MegaCashWheelOffer : public StoreOfferPanel {
 public:
  static MegaCashWheelOffer* Create(engine::Transform& parent) {
    return CreateAs<MegaCashWheelOffer>(parent, "MegaCashWheelOffer");
  }
  static MegaCashWheelOffer* Current() { return _current.Get(); }
  // Opens with the mega-wheel spins the bank holds.
  void Initialize(OfferType type);

 protected:
  void Awake() override { _current = this; }

 private:
  static inline engine::Ref<MegaCashWheelOffer> _current;
};

// Types AdSkipOffer, NoAdsOffer and NoAdsMenuOffer: ad-free play.
class AdsOffer : public StoreOfferPanel {
 public:
  static AdsOffer* Create(engine::Transform& parent) { return CreateAs<AdsOffer>(parent, "AdsOffer"); }
  static AdsOffer* Current() { return _current.Get(); }
  void SetType(OfferType type) { _type = type; }
  // Reads the ad controller: whether ads show to the player.
  void AdInitialize();
  void Open();

 protected:
  void Awake() override { _current = this; }

 private:
  static inline engine::Ref<AdsOffer> _current;
  OfferType _type = OfferType::NoAdsOffer;
  std::string _adState;
};
