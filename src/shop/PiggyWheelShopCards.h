#pragma once
// The shop cards inside the piggy wheel's panel: one ordinary card per key (section PiggyWheel,
// the card's position as its index), bound each time the wheel is displayed, and the bank's spin
// count. A card's press is the shop flow's like any card's; the wheel redraws its own count when
// the re-read bank arrives.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

class SingleShopItem;

class PiggyWheelShopCards : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Cards;
    engine::Ref<engine::Text> Spins;
  };
  struct View {
    std::vector<std::string> Keys;  // the bound cards, in order
    std::string Spins;              // the bank's piggy-wheel spins
    bool operator==(const View&) const = default;
  };

  static PiggyWheelShopCards* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // The keys of the catalogue's PiggyWheel section, in card order.
  static std::vector<std::string> CatalogueKeys();
  // The cards of the piggy wheel's panel, made under it the first time it is displayed.
  static PiggyWheelShopCards* AttachToWheel();

  std::vector<std::string> Keys;
  // Binds one card per key; a key the catalogue does not hold is logged and gets no card.
  void Bind();
  const View& State() const { return _view; }
  const std::vector<SingleShopItem*>& Cards() const { return _cards; }

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  std::vector<SingleShopItem*> _cards;
  engine::Subscriptions _subscriptions;
};
