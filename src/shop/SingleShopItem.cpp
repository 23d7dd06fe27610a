/*
 * Draws one shop card from a ShopCardModel and turns its press into a request to the shop flow.
 * Initialize binds the model, Compose derives a View from it, and Apply writes that View to the
 * parts and keeps it as the base for later changes. A buy sets _waiting, which Answered clears
 * when an outcome with the same section and key arrives. Record updates go through Reread, which
 * renews the figures but carries the last reply over. Presses, answers and rereads are ignored
 * until Initialize has run.
 */
#include "shop/SingleShopItem.h"

#include <utility>

#include <fmt/format.h>

#include "common/GameDataManager.h"
#include "platform/engine/Numbers.h"
#include "records/CloudSaveController.h"
#include "shop/Requests.h"

namespace {
std::string Amount(float v) { return engine::ShortestText(v); }
}  // namespace

SingleShopItem* SingleShopItem::Create(engine::Transform& parent, bool inConfirm) {
  engine::GameObject* root = engine::GameObject::Create(inConfirm ? "ConfirmCard" : "ShopCard", &parent);
  // OnEnable hooks the buy button only if it already exists, so the parts are built before
  // activation.
  root->SetActive(false);
  auto* card = root->AddComponent<SingleShopItem>();
  card->_inConfirm = inConfirm;
  card->_parts = BuildParts(*root);
  card->Apply(View{});
  root->SetActive(true);
  return card;
}

SingleShopItem::Parts SingleShopItem::BuildParts(engine::GameObject& root) {
  Parts parts;
  auto text = [&root](const char* name) {
    return engine::GameObject::Create(name, &root.GetTransform())->AddComponent<engine::Text>();
  };
  parts.Price = text("Price");
  parts.Value = text("Value");
  parts.BuysLeft = text("BuysLeft");
  parts.WatchGroup = engine::GameObject::Create("WatchGroup", &root.GetTransform());
  // The step text hangs under WatchGroup, so Apply hides both by switching off the group.
  parts.Watch = engine::GameObject::Create("Watch", &parts.WatchGroup->GetTransform())->AddComponent<engine::Text>();
  parts.FreeMark = engine::GameObject::Create("FreeMark", &root.GetTransform());
  parts.ClaimedText = engine::GameObject::Create("Claimed", &root.GetTransform());
  parts.Grant = text("Grant");
  parts.Buy = engine::GameObject::Create("Buy", &root.GetTransform())->AddComponent<engine::Button>();
  return parts;
}

std::string SingleShopItem::ValueText(const PurchaseItem& item, Enums::ShopContentType section) {
  // A box shows its name instead.
  if (item.Reward.Reward.empty() || item.Reward.RewardContentType != Enums::RewardContentType::Single) return "";
  // front() relies on the empty list having returned above. Only this first reward is written;
  // others in the item do not show here.
  const SingleReward& first = item.Reward.Reward.front();
  const float amount = first.MinAmount;
  if (section == Enums::ShopContentType::Gems ||
      (section == Enums::ShopContentType::Offer && first.RewardType == Enums::RewardType::Diamond)) {
    // A minimum of 80 reads as "40 + 40", each half in its own colour. In the Offer section only
    // diamonds are split; other rewards fall through to the cases below.
    const std::string half = Amount(amount * 0.5f);
    return "<color=#DF40FF>" + half + " + <color=#FFFFFF>" + half;
  }
  if (first.RewardType == Enums::RewardType::PiggyWheel) return Amount(amount) + " Spin";
  if (item.Reward.RewardContentType == Enums::RewardContentType::Single &&
      first.RewardType == Enums::RewardType::CharacterToken)
    return "+" + Amount(amount);
  return Amount(amount);
}

SingleShopItem::View SingleShopItem::Compose(const ShopCardModel& card, Enums::ShopContentType section) {
  View view;
  const PurchaseItem& item = card.Item;
  view.Key = item.Key;
  view.Value = ValueText(item, section);
  if (card.Claimed) {
    // Used up: the price, the marks and the watch group give way to the claimed text.
    view.Claimed = true;
    view.BuysLeft = "0";
    // Returning here leaves the remaining fields at their defaults; the empty Watch is what makes
    // Apply hide the watch group.
    return view;
  }
  view.Price = card.PriceText;
  view.ButtonActs = card.Affordable;
  // Red means the player is short of the price. A real-money item can be out of reach for other
  // reasons, so it stays uncoloured.
  view.PriceRed = !card.Affordable && item.CostType != Enums::CostType::IAP;
  view.BuysLeft = card.BuysLeft < 0 ? "" : std::to_string(card.BuysLeft);
  view.FreeMark = item.CostValue <= 0;
  // With 1 step watched out of 3 this gives "1/3".
  if (item.WatchCount > 0) view.Watch = std::to_string(card.Watched) + "/" + std::to_string(item.WatchCount);
  return view;
}

SingleShopItem::Press SingleShopItem::PressOf(const ShopCardModel& card, bool inConfirm) {
  const PurchaseItem& item = card.Item;
  if (card.Claimed) return Press::Nothing;
  // A real-money item the store does not sell (or the player holds) does not act.
  if (item.CostType == Enums::CostType::IAP) return card.Affordable ? Press::Buy : Press::Nothing;
  // Free, rewarded and unaffordable cards go to the flow at once (it routes the last to an offer).
  if (inConfirm || item.CostValue <= 0 || item.WatchCount != 0 || !card.Affordable) return Press::Buy;
  // What is left is an affordable card with a positive price and no watch steps, outside the
  // confirm panel. Such a card priced 50 asks for confirmation here, while the same item on the
  // confirm card got Buy above, so the panel does not ask again for itself.
  return Press::Confirm;
}

std::string SingleShopItem::GrantText(const std::vector<SingleReward>& rewards) {
  // A still empty text marks the first reward, which therefore gets no leading comma. No rewards
  // give an empty string.
  std::string text;
  for (const SingleReward& r : rewards)
    text += fmt::format("{}{} +{}", text.empty() ? "" : ", ", engine::EnumToString(r.RewardType), Amount(r.MaxAmount));
  return text;
}

void SingleShopItem::Initialize(const ShopCardModel& card, Enums::ShopContentType section) {
  _card = card;
  _section = section;
  _bound = true;
  // A newly bound card accepts presses at once, even if the previous item's answer is still
  // outstanding.
  _waiting = false;
  Apply(Compose(card, section));
}

void SingleShopItem::OnEnable() {
  if (_parts.Buy) _subscriptions += _parts.Buy->OnClick.Subscribe(this, [this] { Pressed(); });
  _subscriptions += ShopFlow::OnPurchaseAnswered.Subscribe(this, [this](const PurchaseOutcome& o) { Answered(o); });
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] { Reread(); });
  _subscriptions += CloudSaveController::OnShopCloudDataUpdated.Subscribe(this, [this] { Reread(); });
}

void SingleShopItem::Pressed() {
  // One card cannot have two buys under way: after a buy, only a matching answer or a new
  // Initialize lets presses through again.
  if (!_bound || _waiting) return;
  switch (PressOf(_card, _inConfirm)) {
    case Press::Nothing: {
      View view = _view;
      view.LastEffect = _card.Claimed ? Effect::None : Effect::Fail;
      Apply(view);
      return;
    }
    case Press::Confirm:
      // Listeners read _pressing during the raise to find the page this card belongs to, so it
      // must be set before the event and cleared right after it.
      _pressing = this;
      ShopRequests::OnConfirmRequested.Raise(_section, _card.Item.Key, _card.Index);
      _pressing.Reset();
      return;
    case Press::Buy:
      // Set before the raise, so that an answer delivered inside that call finds the flag and
      // clears it; set afterwards, it would lock the card.
      _waiting = true;
      ShopRequests::OnBuyRequested.Raise(_section, _card.Item.Key);
      return;
  }
}

void SingleShopItem::Answered(const PurchaseOutcome& outcome) {
  // Matching by section and key lets every bound card of the item through, so a section's card
  // also follows a buy made on the confirm card.
  if (!_bound || outcome.Section != _section || outcome.Key != _card.Item.Key) return;
  // Reads and clears the flag before the refusal branch can return, so a refused card can be
  // pressed again.
  const bool pressed = std::exchange(_waiting, false);
  if (!outcome.Granted && !outcome.WatchStep) {
    // Only the card that was pressed plays it; the item's other cards changed nothing.
    if (!pressed) return;
    // Refused or failed: the fail effect, and the card shows what it showed.
    View view = _view;
    view.LastEffect = Effect::Fail;
    Apply(view);
    return;
  }
  // The item stays the same, but its counts and affordability may have changed with the purchase,
  // so the model is rebuilt.
  _card = ShopFlow::CardOf(_card.Item, _section, _card.Index);
  View view = Compose(_card, _section);
  if (outcome.Granted) {
    view.Grant = GrantText(outcome.Rewards);
    view.LastEffect = Effect::Success;
  } else {
    // A watch step that grants nothing yet keeps the earlier grant text, while the effect falls
    // back to None from Compose.
    view.Grant = _view.Grant;
  }
  Apply(view);
}

void SingleShopItem::Reread() {
  if (!_bound) return;
  _card = ShopFlow::CardOf(_card.Item, _section, _card.Index);
  View view = Compose(_card, _section);
  // Compose starts with no grant and no effect, so without these copies a record update following
  // a purchase would wipe the reply off the card.
  view.Grant = _view.Grant;
  view.LastEffect = _view.LastEffect;
  Apply(view);
}

void SingleShopItem::Apply(const View& view) {
  if (_parts.Price) _parts.Price->SetText(view.Price);
  if (_parts.Value) _parts.Value->SetText(view.Value);
  if (_parts.BuysLeft) _parts.BuysLeft->SetText(view.BuysLeft);
  if (_parts.Watch) _parts.Watch->SetText(view.Watch);
  if (_parts.WatchGroup) _parts.WatchGroup->SetActive(!view.Watch.empty());
  if (_parts.FreeMark) _parts.FreeMark->SetActive(view.FreeMark);
  if (_parts.ClaimedText) _parts.ClaimedText->SetActive(view.Claimed);
  if (_parts.Grant) _parts.Grant->SetText(view.Grant);
  // A card that does not act still takes the press: it plays the fail effect or routes to an offer.
  if (_parts.Buy) _parts.Buy->SetInteractable(!view.Claimed);
  // Handlers build their next view from this copy, so text set directly on a part would be
  // overwritten by the next Apply.
  _view = view;
}
