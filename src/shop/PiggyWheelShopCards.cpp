/*
 * Fills the piggy wheel with shop cards for its catalogue items and shows the player's spin
 * balance beside them. AttachToWheel finds or creates the component and binds it, which rebuilds
 * the cards from Keys. Later bank updates change only the spin text, working from the view that
 * Apply last stored.
 */
#include "shop/PiggyWheelShopCards.h"

#include "common/GameDataManager.h"
#include "common/Utilities.h"
#include "platform/engine/Debug.h"
#include "progression/PiggyWheel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "shop/ShopFlow.h"
#include "shop/SingleShopItem.h"

namespace {
// Gives "0" while the cloud save or its bank is not there; a fractional balance is cut to a whole
// number.
std::string SpinsText() {
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  return std::to_string(bank ? static_cast<int>(bank->GetBankData(Enums::RewardType::PiggyWheel)) : 0);
}
}  // namespace

PiggyWheelShopCards* PiggyWheelShopCards::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("PiggyWheelShopCards", &parent);
  root->SetActive(false);
  auto* cards = root->AddComponent<PiggyWheelShopCards>();
  cards->_parts = BuildParts(*root);
  cards->Keys = CatalogueKeys();
  cards->Apply(View{});
  root->SetActive(true);
  return cards;
}

PiggyWheelShopCards::Parts PiggyWheelShopCards::BuildParts(engine::GameObject& root) {
  Parts parts;
  parts.Cards = engine::GameObject::Create("Cards", &root.GetTransform());
  parts.Spins = engine::GameObject::Create("Spins", &root.GetTransform())->AddComponent<engine::Text>();
  return parts;
}

// Only the first PiggyWheel section is read. Without game data the list is empty and no cards are
// made.
std::vector<std::string> PiggyWheelShopCards::CatalogueKeys() {
  std::vector<std::string> keys;
  if (GameDataManager* data = GameDataManager::Instance())
    for (const ShopContent& s : data->Content().Shop.ShopContentList)
      if (s.ContentType == Enums::ShopContentType::PiggyWheel) {
        for (const PurchaseItem& item : s.PurchasedItems) keys.push_back(item.Key);
        break;
      }
  return keys;
}

// Can be called repeatedly: a component already under the wheel is used again, and its cards are
// rebuilt each time. Without a wheel it returns null.
PiggyWheelShopCards* PiggyWheelShopCards::AttachToWheel() {
  PiggyWheel* wheel = PiggyWheel::Instance();
  if (!wheel) return nullptr;
  PiggyWheelShopCards* cards = wheel->GetGameObject().GetComponentInChildren<PiggyWheelShopCards>();
  if (!cards) cards = Create(wheel->GetTransform());
  cards->Bind();
  return cards;
}

void PiggyWheelShopCards::OnEnable() {
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] {
    View view = _view;
    view.Spins = SpinsText();
    Apply(view);
  });
}

void PiggyWheelShopCards::Bind() {
  if (!_parts.Cards) return;
  // The old cards go first, so that binding again does not double them, and the list is emptied
  // with them so that it keeps no pointers to deleted cards.
  Utilities::DeleteTransformchilds(&_parts.Cards->GetTransform(), true);
  _cards.clear();
  View view;
  for (size_t i = 0; i < Keys.size(); ++i) {
    auto found = ShopFlow::FindItem(Keys[i]);
    if (!found) {
      engine::Debug::LogWarning("Piggy wheel: the shop catalogue has no item '{0}'; its card is left out", Keys[i]);
      continue;
    }
    SingleShopItem* card = SingleShopItem::Create(_parts.Cards->GetTransform());
    // The index is the place in Keys, not the number of cards made. If the second of three keys is
    // missing, the remaining cards have indexes 0 and 2.
    card->Initialize(ShopFlow::CardOf(found->second, Enums::ShopContentType::PiggyWheel, static_cast<int>(i)),
                     Enums::ShopContentType::PiggyWheel);
    _cards.push_back(card);
    view.Keys.push_back(Keys[i]);
  }
  view.Spins = SpinsText();
  Apply(view);
}

void PiggyWheelShopCards::Apply(const View& view) {
  if (_parts.Spins) _parts.Spins->SetText(view.Spins);
  _view = view;
}
