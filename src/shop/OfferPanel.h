#pragma once
// The generic offer pop-up (the currency offers, their follow-ups and the mega box): a few shop
// items found by key in the catalogue, shown as cards with the offer's own texts and pictures. A
// card's press raises ShopRequests (the shop flow pays); a completed purchase closes the panel; a
// close follows the chain (Gold -> Gold_Close, Diamond -> Diamond_Close_1 -> Diamond_Close_2).
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/OfferUIDatas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "shop/OfferType.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class OfferPanel : public engine::Component {
 public:
  struct Card {
    int Slot = 0;
    std::string Key;
    Enums::ShopContentType Section = Enums::ShopContentType::Daily;
    std::string PriceText;
    bool operator==(const Card&) const = default;
  };
  struct View {
    bool Shown = false;
    OfferType Type = OfferType::Gold;
    std::vector<std::string> TextKeys;
    std::string PanelSprite, BannerSprite, BgSprite;
    std::vector<Card> Cards;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::Ref<engine::GameObject> Body;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Cards;
  };

  static OfferPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // The view of an offer type from its UI data; nothing shown (and `missing` the key) when a key
  // is not in the catalogue.
  static View Compose(OfferType type, const OfferContentUIData& ui, std::string& missing);
  // The type that follows a closed panel; the same type when the chain ends.
  static OfferType NextInChain(OfferType type);

  // The panel created last while it lives (the manager keeps one on screen).
  static OfferPanel* Current() { return _current.Get(); }
  const View& State() const { return _view; }
  void Initialize(OfferType type);
  // A card's buy button.
  void PressCard(int slot);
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

  static inline engine::Ref<OfferPanel> _current;
  Parts _parts;
  View _view;
  bool _closed = false;
  engine::Subscriptions _subscriptions;
};
