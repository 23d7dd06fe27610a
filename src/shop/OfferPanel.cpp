/*
 * Builds the generic offer panel and turns an offer's UI data into a view of cards priced from the
 * shop catalogue. Compose makes the view, Apply writes it to the text objects and keeps it as the
 * current state, and presses and closings leave as events. Create must come before Initialize,
 * which either shows the view or closes the panel when an item is missing. Once closed, a panel
 * raises no further closing event.
 */
#include "shop/OfferPanel.h"

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "shop/OfferManager.h"
#include "shop/Requests.h"
#include "shop/ShopFlow.h"

// The root stays inactive until the parts exist and an empty view is applied, so the panel is
// never active half built.
OfferPanel* OfferPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("OfferPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<OfferPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

OfferPanel::Parts OfferPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* body = engine::GameObject::Create("Body", &root.GetTransform());
  parts.Body = body;
  parts.Title = engine::GameObject::Create("Title", &body->GetTransform())->AddComponent<engine::Text>();
  parts.Cards = engine::GameObject::Create("Cards", &body->GetTransform())->AddComponent<engine::Text>();
  return parts;
}

// All or nothing: the first key missing from the catalogue drops the cards gathered so far, and
// `missing` is written only in that case.
OfferPanel::View OfferPanel::Compose(OfferType type, const OfferContentUIData& ui, std::string& missing) {
  View view;
  view.Type = type;
  view.TextKeys = ui.OfferTextKeys;
  view.PanelSprite = ui.PanelSprite;
  view.BannerSprite = ui.BannerSprite;
  view.BgSprite = ui.BgSprite;
  for (size_t i = 0; i < ui.Keys.size(); ++i) {
    auto found = ShopFlow::FindItem(ui.Keys[i]);
    if (!found) {
      missing = ui.Keys[i];
      return View{false, type, {}, {}, {}, {}, {}};
    }
    Card card;
    // Keys beyond the end of OpenIndexes use their own position. With two keys and OpenIndexes
    // {3}, the slots are 3 and 1.
    card.Slot = i < ui.OpenIndexes.size() ? ui.OpenIndexes[i] : static_cast<int>(i);
    card.Key = ui.Keys[i];
    card.Section = found->first;
    card.PriceText = ShopFlow::CardOf(found->second, found->first, static_cast<int>(i)).PriceText;
    view.Cards.push_back(std::move(card));
  }
  view.Shown = true;
  return view;
}

OfferType OfferPanel::NextInChain(OfferType type) {
  switch (type) {
    case OfferType::Gold:
      return OfferType::Gold_Close;
    case OfferType::Diamond:
      return OfferType::Diamond_Close_1;
    case OfferType::Diamond_Close_1:
      return OfferType::Diamond_Close_2;
    default:
      return type;
  }
}

void OfferPanel::OnEnable() {
  // A real-money card of the panel: "offer_claim" before the completion closes the panel.
  _subscriptions += ShopFlow::OnItemPurchaseCompleted.Subscribe(this, [this](const std::string& key) {
    if (!_view.Shown) return;
    for (const Card& c : _view.Cards)
      if (c.Key == key) ShopRequests::OnOfferClaimed.Raise(_view.Type, key);
  });
  // Raises the closed event directly instead of calling Close, so a purchase ends the chain:
  // buying from Gold does not bring up Gold_Close.
  _subscriptions += OfferManager::OnCompletedPurchase.Subscribe(this, [this] {
    if (!_view.Shown || _closed) return;
    _closed = true;
    Apply(View{false, _view.Type, {}, {}, {}, {}, {}});
    OfferManager::OnOfferPanelClosed.Raise(_view.Type);
  });
}

void OfferPanel::Initialize(OfferType type) {
  std::string missing;
  View view = Compose(type, OfferManager::GetOfferUIData(type), missing);
  if (!missing.empty()) {
    engine::Debug::LogWarning("Offer {0}: the item '{1}' is not in the shop catalogue; the panel closes",
                              engine::EnumToString(type), missing);
    // A new panel's view still has the default type Gold, and Close reads the type from it.
    // Without this line the chain would go on from the wrong offer.
    _view.Type = type;
    Close();
    return;
  }
  Apply(view);
}

void OfferPanel::PressCard(int slot) {
  for (const Card& c : _view.Cards) {
    if (c.Slot != slot) continue;
    auto found = ShopFlow::FindItem(c.Key);
    // Real-money items go to the store request. The rest, including an item the catalogue no
    // longer finds, go to the shop's buy request with their section.
    if (found && found->second.CostType == Enums::CostType::IAP)
      ShopRequests::OnStorePurchaseRequested.Raise(c.Key);
    else
      ShopRequests::OnBuyRequested.Raise(c.Section, c.Key);
    return;
  }
}

void OfferPanel::Close() {
  if (_closed) return;
  _closed = true;
  // Copied because the raise below can lead the manager to delete this panel; no member is used
  // after it.
  const OfferType type = _view.Type;
  Apply(View{false, type, {}, {}, {}, {}, {}});
  const OfferType next = NextInChain(type);
  if (next != type)
    OfferManager::OnOfferPanelView.Raise(next);
  else
    OfferManager::OnOfferPanelClosed.Raise(type);
}

void OfferPanel::Apply(const View& view) {
  // The first text key itself is written as the title, and an empty list clears it.
  if (_parts.Title) _parts.Title->SetText(view.TextKeys.empty() ? std::string() : view.TextKeys.front());
  if (_parts.Cards) {
    std::string cards;
    for (const Card& c : view.Cards) cards += (cards.empty() ? "" : ", ") + c.Key + " " + c.PriceText;
    _parts.Cards->SetText(cards);
  }
  if (_parts.Body) _parts.Body->SetActive(view.Shown);
  _view = view;
}
