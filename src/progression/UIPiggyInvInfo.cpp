/*
 * Fills a card with the text and picture of one inventory kind. Create stores the kind and builds
 * the widgets, Initialize looks up the display data, and Apply writes the result and keeps it.
 */
#include "progression/UIPiggyInvInfo.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "progression/PiggyBankManager.h"

UIPiggyInvInfo* UIPiggyInvInfo::Create(engine::Transform& parent, PiggyBankInventoryType kind) {
  using engine::GameObject;
  GameObject* root = GameObject::Create("UIPiggyInvInfo", &parent);
  auto* card = root->AddComponent<UIPiggyInvInfo>();
  // Must be set before Initialize, which uses it as the key of the lookup.
  card->_invType = kind;
  card->_parts.Description = GameObject::Create("Description", &root->GetTransform())->AddComponent<engine::Text>();
  card->_parts.Picture = GameObject::Create("Picture", &root->GetTransform())->AddComponent<engine::Image>();
  card->Initialize();
  return card;
}

void UIPiggyInvInfo::Initialize() {
  // A fresh View means that a repeated Initialize clears the old text and picture when the lookup
  // finds no data.
  View v;
  v.Kind = _invType;
  if (const PiggyBankInventoryData* data = PiggyBankManager::GetInvData(_invType)) {
    v.Description = data->Description;
    v.Picture = data->ItemImage;
  }
  Apply(v);
}

void UIPiggyInvInfo::Apply(const View& view) {
  if (_parts.Description) _parts.Description->SetText(view.Description);
  if (_parts.Picture) _parts.Picture->SetSprite(view.Picture);
  _view = view;
}
