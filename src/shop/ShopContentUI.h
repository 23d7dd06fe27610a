#pragma once
// One section of the Shop page: its title, its rows of cards (LineCreateCount a row), or the special
// card of NoAds, SeasonPass and PremiumWheel, and for the Daily section the countdown to its next
// refresh, once a second. When the countdown runs out the section asks for the shop to be built
// again (ShopRequests::OnShopRefreshRequested); the flow's build brings the cards back. The
// premium-wheel card rewrites its time left once a minute.
#include <optional>
#include <string>
#include <vector>

#include "common/ShopContentUIDatas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "shop/ShopFlow.h"

class SingleShopItem;

class ShopContentUI : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Time;
    engine::Ref<engine::GameObject> Rows;
    engine::Ref<engine::Text> Special;
  };
  struct View {
    Enums::ShopContentType Type = Enums::ShopContentType::Daily;
    bool Shown = false;
    std::string Title;     // the section title's term
    std::string TimeText;  // the countdown as written; "" without one
    int Rows = 0;
    std::vector<std::string> CardKeys;  // in card order, row by row
    std::optional<ShopSpecialModel> Special;
    bool operator==(const View&) const = default;
  };

  static ShopContentUI* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // Rows for `cards` cards at `perRow` a row; none when a row holds no card.
  static int RowCount(int cards, int perRow);

  // Builds the section's rows and cards from the flow's model and the section's UI entry.
  void Initialize(const ShopSectionModel& section, const ShopContentUIData& ui);
  const View& State() const { return _view; }
  const std::vector<SingleShopItem*>& Cards() const { return _cards; }
  int RemainingSeconds() const { return _remaining; }

 protected:
  void OnDisable() override { StopAllCoroutines(); }

 private:
  engine::Routine Countdown();
  // The premium-wheel card's time left, once a minute while the view is active.
  engine::Routine PremiumTime();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  std::string _timeMessage;
  int _remaining = 0;
  std::vector<SingleShopItem*> _cards;
};
