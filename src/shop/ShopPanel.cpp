/*
 * Builds the Shop page and its confirm panel and keeps both in step with the shop flow through
 * event subscriptions. A build published by the flow reaches ShopPanel::Show, which replaces the
 * old section views with new ones; a confirm request reaches ShopConfirmPanel, which puts the
 * requested item on a fresh card. Both panels keep their state in a View that is swapped as a
 * whole through Apply. Subscriptions are made in OnEnable and dropped in OnDisable, so a disabled
 * panel misses whatever is raised meanwhile.
 */
#include "shop/ShopPanel.h"

#include <algorithm>

#include "common/Utilities.h"
#include "records/CloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/OfferManager.h"
#include "shop/Requests.h"
#include "shop/ShopContentUI.h"
#include "shop/SingleShopItem.h"

ShopConfirmPanel* ShopConfirmPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("ConfirmPanel", &parent);
  // OnEnable subscribes to the close button only if _parts.Close is set, so the parts have to be
  // in place before the object is activated.
  root->SetActive(false);
  auto* panel = root->AddComponent<ShopConfirmPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

ShopConfirmPanel::Parts ShopConfirmPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  parts.Content = content;
  parts.CardParent = &engine::GameObject::Create("Card", &content->GetTransform())->GetTransform();
  parts.Close = engine::GameObject::Create("Close", &content->GetTransform())->AddComponent<engine::Button>();
  return parts;
}

void ShopConfirmPanel::OnEnable() {
  _subscriptions += ShopRequests::OnConfirmRequested.Subscribe(
      this, [this](Enums::ShopContentType section, const std::string& key, int index) {
        // Another page's card opens that page's confirm panel.
        SingleShopItem* pressed = SingleShopItem::Pressing();
        // The request carries no sender, so its origin is read from Pressing(), which is set only
        // while the event is being raised. A card with no page above it leaves `from` null and is
        // not filtered out.
        ShopPanel* from = pressed ? pressed->GetComponentInParent<ShopPanel>() : nullptr;
        if (from && from != GetComponentInParent<ShopPanel>()) return;
        Open(section, key, index);
      });
  _subscriptions += OfferManager::OnCompletedPurchase.Subscribe(this, [this] { Close(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { Close(); });
}

void ShopConfirmPanel::Open(Enums::ShopContentType section, const std::string& key, int index) {
  // An unknown key leaves the panel as it was, open or closed.
  auto found = ShopFlow::FindItem(key);
  if (!found || !_parts.CardParent) return;
  // The old card goes first, so a request that arrives while the panel is open replaces the card
  // instead of adding a second one.
  Utilities::DeleteTransformchilds(_parts.CardParent.Get(), true);
  SingleShopItem* card = SingleShopItem::Create(*_parts.CardParent, true);
  card->Initialize(ShopFlow::CardOf(found->second, section, index), section);
  _card = card;
  Apply(View{true, key, section});
}

void ShopConfirmPanel::Close() {
  // OnCompletedPurchase carries no key, so this also runs for purchases that did not start here; a
  // hidden panel is then left alone.
  if (!_view.Shown) return;
  if (_parts.CardParent) Utilities::DeleteTransformchilds(_parts.CardParent.Get(), true);
  _card.Reset();
  Apply(View{});
}

void ShopConfirmPanel::Apply(const View& view) {
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}

ShopPanel* ShopPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("ShopPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<ShopPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

ShopPanel::Parts ShopPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  parts.Sections = engine::GameObject::Create("Sections", &root.GetTransform());
  parts.Confirm = ShopConfirmPanel::Create(root.GetTransform());
  return parts;
}

std::optional<float> ShopPanel::ScrollValueOf(const std::vector<Enums::ShopContentType>& order,
                                              Enums::ShopContentType type) {
  // Divides the number of views below the first match by the total. For {Offer, Gems, Daily,
  // Gems}, Gems is found at index 1 and gives (4 - 1 - 1) / 4 = 0.5. The top view gives 0.75
  // there, not 1, and the last position gives 0. An empty order never enters the loop, so there is
  // no division by zero.
  const size_t n = order.size();
  for (size_t i = 0; i < n; ++i)
    if (order[i] == type) return static_cast<float>(n - 1 - i) / static_cast<float>(n);
  return std::nullopt;
}

void ShopPanel::Start() {
  // The page builds once the player's records are there, and again at every load of them.
  CloudSaveController* hub = CloudSaveController::Instance();
  // Covers records that were loaded before this page subscribed; later loads arrive through the
  // event in OnEnable.
  if (hub && hub->IsLoadedData) ShopRequests::OnShopRefreshRequested.Raise();
}

void ShopPanel::OnEnable() {
  _subscriptions +=
      CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [] { ShopRequests::OnShopRefreshRequested.Raise(); });
  _subscriptions += ShopFlow::OnShopBuilt.Subscribe(this, [this](const ShopModel& model) { Show(model); });
  _subscriptions += ShopFlow::NotificationControl.Subscribe(this, [this](int badge) {
    // Starts from the current view so that the section list survives a badge change.
    View view = _view;
    view.Badge = badge;
    Apply(view);
  });
}

void ShopPanel::Show(const ShopModel& model) {
  if (!_parts.Sections) return;
  Utilities::DeleteTransformchilds(&_parts.Sections->GetTransform(), true);
  // These raw pointers belong to the views just deleted, so the two must be emptied together.
  _sections.clear();
  View view;
  view.Badge = model.Badge;
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const std::vector<Enums::ShopContentType> none;
  const auto& visible = remote ? remote->RandomlyRemoteShopData.VisibleContentTypes : none;
  for (const ShopSectionModel& section : model.Sections) {
    if (!section.Visible) continue;
    ShopContentUIData ui;
    if (remote)
      for (const ShopContentUIData& entry : remote->ShopContentUIData.ShopContentUIDataList)
        if (entry.ContentType == section.Type) {
          // The first entry of the type wins; without one, the section gets default UI data.
          ui = entry;
          break;
        }
    // One view per listing of the type among the visible sections.
    const auto listed = std::count(visible.begin(), visible.end(), section.Type);
    // A type listed twice gets two neighbouring views. A count of 0, as when there is no remote
    // data, is raised to 1, so a visible section is still drawn once.
    for (long i = 0; i < std::max<long>(1, listed); ++i) {
      ShopContentUI* sectionView = ShopContentUI::Create(_parts.Sections->GetTransform());
      sectionView->Initialize(section, ui);
      _sections.push_back(sectionView);
      view.Sections.push_back(section.Type);
    }
  }
  Apply(view);
}

void ShopPanel::OnMenuTabChanged(Enums::MenuState state) {
  // The flag comes from the last applied badge, so opening the tab does not need a new build.
  if (state == Enums::MenuState::Shop) ShopRequests::OnShopOpened.Raise(_view.Badge > 0);
}

void ShopPanel::Apply(const View& view) { _view = view; }
