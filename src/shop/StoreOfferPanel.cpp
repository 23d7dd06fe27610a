/*
 * Shows a store-priced offer and carries its purchase from the press to the closing of the panel.
 * Show reads the offer's UI data, Compose adds the store's price and ownership for its item, and
 * Apply puts the result on screen. A press raises a store purchase request; Answered displays the
 * reply, and the completed purchase of the same key reports the claim and closes the panel. Both
 * closing paths check _closed, so whichever comes first raises the closed event and the other does
 * nothing. The offers at the end differ in the detail text they hand to Show.
 */
#include "shop/StoreOfferPanel.h"

#include "common/OfferUIDatas.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/TestStore.h"
#include "progression/GromWheel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/Requests.h"
#include "shop/ShopFlow.h"
#include "shop/SingleShopItem.h"

StoreOfferPanel::Parts StoreOfferPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* body = engine::GameObject::Create("Body", &root.GetTransform());
  // The texts and buttons all hang under Body, so Apply can hide them with one call while the root
  // object stays active.
  parts.Body = body;
  engine::Transform& at = body->GetTransform();
  auto text = [&at](const char* name) { return engine::GameObject::Create(name, &at)->AddComponent<engine::Text>(); };
  parts.Title = text("Title");
  parts.Info = text("Info");
  parts.Detail = text("Detail");
  engine::GameObject* buy = engine::GameObject::Create("Buy", &at);
  parts.Buy = buy->AddComponent<engine::Button>();
  parts.BuyLabel = engine::GameObject::Create("Label", &buy->GetTransform())->AddComponent<engine::Text>();
  parts.Answer = text("Answer");
  parts.Close = engine::GameObject::Create("Close", &at)->AddComponent<engine::Button>();
  return parts;
}

StoreOfferPanel::View StoreOfferPanel::Compose(OfferType type, const OfferContentUIData& ui,
                                               const std::string& detail) {
  View view;
  view.Shown = true;
  view.Type = type;
  // Only the first key is offered for sale. The texts go by position, title then info, and a
  // missing one becomes an empty string.
  view.Key = ui.Keys.empty() ? std::string() : ui.Keys.front();
  view.Title = ui.OfferTextKeys.empty() ? std::string() : ui.OfferTextKeys[0];
  view.Info = ui.OfferTextKeys.size() > 1 ? ui.OfferTextKeys[1] : std::string();
  view.Detail = detail;
  if (!view.Key.empty()) {
    // A key the store does not list leaves the price text at its default.
    if (auto product = sdk::TestStore::Find(view.Key)) view.PriceText = product->PriceText;
    view.Owned = sdk::TestStore::Owns(view.Key);
  }
  return view;
}

std::string StoreOfferPanel::AnswerText(const PurchaseOutcome& outcome) {
  if (outcome.Granted) return "granted: " + SingleShopItem::GrantText(outcome.Rewards);
  // The message is added only when it does not already contain the answer's name: "Cancelled" with
  // "try later" gives "the store answered Cancelled: try later", but with "Cancelled by user" it
  // gives only "the store answered Cancelled". An Ok answer falls through, so that a later refusal
  // is reported instead.
  if (!outcome.StoreAnswer.empty() && outcome.StoreAnswer != sdk::TestStore::AnswerName(sdk::StoreAnswer::Ok))
    return "the store answered " + outcome.StoreAnswer +
           (outcome.Message.find(outcome.StoreAnswer) != std::string::npos ? "" : ": " + outcome.Message);
  // Reached when the store said Ok or gave no answer; a status of 409 gives "refused (409): " and
  // the message.
  if (outcome.Status != 0) return "refused (" + std::to_string(outcome.Status) + "): " + outcome.Message;
  return "not bought: " + outcome.Message;
}

void StoreOfferPanel::OnEnable() {
  if (_parts.Buy) _subscriptions += _parts.Buy->OnClick.Subscribe(this, [this] { PressBuy(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { Close(); });
  _subscriptions += ShopFlow::OnPurchaseAnswered.Subscribe(this, [this](const PurchaseOutcome& o) { Answered(o); });
  // The item's grant: "offer_claim", then the panel is done.
  _subscriptions += ShopFlow::OnItemPurchaseCompleted.Subscribe(this, [this](const std::string& key) {
    // The event names whichever item was completed, so other keys are skipped, as is a panel that
    // is hidden or already closed.
    if (!_view.Shown || _closed || key != _view.Key) return;
    ShopRequests::OnOfferClaimed.Raise(_view.Type, key);
    // Set before the closed event goes out, so a listener that calls Close returns at once.
    _closed = true;
    View view = _view;
    view.Shown = false;
    Apply(view);
    OfferManager::OnOfferPanelClosed.Raise(_view.Type);
  });
}

void StoreOfferPanel::Show(OfferType type, const std::string& detail) {
  const OfferContentUIData ui = OfferManager::GetOfferUIData(type);
  // The view is composed anew, so an answer or effect from an earlier showing does not carry over.
  View view = Compose(type, ui, detail);
  if (view.Key.empty())
    engine::Debug::LogWarning("Offer {0}: its UI data names no item; the buy button does not act",
                              engine::EnumToString(type));
  Apply(view);
}

void StoreOfferPanel::PressBuy() {
  if (!_view.Shown || _closed || _waiting) return;
  // An offer without an item fails on the spot; no request is sent, so _waiting must stay clear.
  if (_view.Key.empty()) {
    View view = _view;
    view.LastEffect = Effect::Fail;
    Apply(view);
    return;
  }
  // The store says whether the player holds it; the service grants only a receipt it checked.
  _waiting = true;
  // _waiting is already set here, so an answer that arrives during this call is accepted by
  // Answered.
  ShopRequests::OnStorePurchaseRequested.Raise(_view.Key);
}

void StoreOfferPanel::Answered(const PurchaseOutcome& outcome) {
  // Unlike a shop card, this panel ignores answers to purchases it did not ask for, even for the
  // same key.
  if (!_waiting || outcome.Key != _view.Key) return;
  _waiting = false;
  View view = _view;
  view.Answer = AnswerText(outcome);
  view.LastEffect = outcome.Granted ? Effect::Success : Effect::Fail;
  // Ownership is asked again because the purchase may have changed it; once owned, Apply writes
  // OFFER_OWNED in place of the price.
  view.Owned = sdk::TestStore::Owns(_view.Key);
  Apply(view);
}

void StoreOfferPanel::Close() {
  if (_closed) return;
  _closed = true;
  View view = _view;
  view.Shown = false;
  Apply(view);
  OfferManager::OnOfferPanelClosed.Raise(_view.Type);
}

void StoreOfferPanel::Apply(const View& view) {
  if (_parts.Title) _parts.Title->SetText(view.Title);
  if (_parts.Info) _parts.Info->SetText(view.Info);
  if (_parts.Detail) _parts.Detail->SetText(view.Detail);
  if (_parts.BuyLabel) _parts.BuyLabel->SetText(view.Owned ? "OFFER_OWNED" : view.PriceText);
  if (_parts.Answer) _parts.Answer->SetText(view.Answer);
  if (_parts.Body) _parts.Body->SetActive(view.Shown);
  _view = view;
}

void GromWheelOffer::Open(OfferType type) {
  // The remaining time is worked out once, at opening, and the text then stands until the next
  // Show.
  Show(type, GromWheel::SpinTimeText(GromWheel::RemainingPremiumTime(engine::DateTime::UtcNow())));
}

void MegaCashWheelOffer::Initialize(OfferType type) {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Without the save hub or its bank controller the detail reads "spins 0".
  const int spins = hub && hub->BankDataController ? hub->BankDataController->BankData.Data.MegaCashWheel : 0;
  Show(type, "spins " + std::to_string(spins));
}

void AdsOffer::AdInitialize() {
  AdManager* ads = AdManager::Instance();
  // Open shows this stored text, so a later change of the ad setting appears only after
  // AdInitialize has run again.
  _adState = ads && ads->_showAds ? "ads show" : "no ads";
}

void AdsOffer::Open() { Show(_type, _adState); }
