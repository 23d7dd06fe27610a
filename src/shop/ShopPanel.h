#pragma once
// The Shop page: one section view per visible section of the flow's last build, in screen order
// (a type listed twice gets two views), the badge of free cards still to be claimed, and the
// confirm panel. It listens to the flow (ShopFlow::OnShopBuilt, NotificationControl) and never
// pays or saves itself: it asks for a build when it starts with the records loaded and at every
// records load. Opening the Shop tab asks for "shop_open". A page is a view like any other: a second
// one (a command's beside the menu's) shows the same builds with views of its own.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "shop/ShopFlow.h"

class ShopContentUI;
class SingleShopItem;

// The confirm panel of a priced card: the same item on a card of its own, whose press buys. It
// closes on a completed purchase and on its close button; a refused purchase leaves it open. It
// opens for the cards of its own page (and for cards shown outside any page).
class ShopConfirmPanel : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Transform> CardParent;
    engine::Ref<engine::Button> Close;
  };
  struct View {
    bool Shown = false;
    std::string Key;
    Enums::ShopContentType Section = Enums::ShopContentType::Daily;
    bool operator==(const View&) const = default;
  };

  static ShopConfirmPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }
  // The card shown while open; none when closed.
  SingleShopItem* Card() const { return _card.Get(); }
  const Parts& GetParts() const { return _parts; }
  void Open(Enums::ShopContentType section, const std::string& key, int index);
  void Close();

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Ref<SingleShopItem> _card;
  engine::Subscriptions _subscriptions;
};

class ShopPanel : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Sections;
    engine::Ref<ShopConfirmPanel> Confirm;
  };
  struct View {
    std::vector<Enums::ShopContentType> Sections;  // the section views, top to bottom
    int Badge = 0;
    bool operator==(const View&) const = default;
  };

  static ShopPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // The scrollbar's value that puts the first view of that type at the top; nothing when none.
  static std::optional<float> ScrollValueOf(const std::vector<Enums::ShopContentType>& order,
                                            Enums::ShopContentType type);

  const View& State() const { return _view; }
  const std::vector<ShopContentUI*>& SectionViews() const { return _sections; }
  ShopConfirmPanel* Confirm() const { return _parts.Confirm.Get(); }
  // The bottom bar's page changed: opening the Shop tab asks for "shop_open".
  void OnMenuTabChanged(Enums::MenuState state);
  // Views for the sections of a build (also called on the flow's OnShopBuilt).
  void Show(const ShopModel& model);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  std::vector<ShopContentUI*> _sections;
  engine::Subscriptions _subscriptions;
};
