/*
 * Builds a lobby row and finds its parts by looking at the object itself and its direct children.
 * Awake caches the background and name text and writes the placeholder; SetPlayerName later
 * replaces it.
 */
#include "match_ui/UISessionPlayerInfo.h"

#include "platform/engine/GameObject.h"
#include "services/TextLocalizationManager.h"

UISessionPlayerInfo* UISessionPlayerInfo::Create(engine::Transform& parent) {
  engine::GameObject* row = engine::GameObject::Create("SessionPlayerInfo", &parent);
  row->AddComponent<engine::Image>();
  engine::GameObject* name = engine::GameObject::Create("PlayerName", &row->GetTransform());
  name->AddComponent<engine::Text>();
  // The row component is added last so that its Awake can already find the image and the text
  // child.
  return row->AddComponent<UISessionPlayerInfo>();
}

void UISessionPlayerInfo::Awake() {
  _bgImage = GetGameObject().GetComponent<engine::Image>();
  // The loop does not stop at the first match, so with several text children the last one is used.
  for (engine::Transform* child : GetTransform().Children())
    if (auto* text = child->GetGameObject().GetComponent<engine::Text>()) _playerNameText = text;
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  if (engine::Text* text = _playerNameText.Get()) text->SetText(texts ? texts->GetKeyTranslation("WAI1") : "WAI1");
}

void UISessionPlayerInfo::SetPlayerName(const std::string& name) {
  if (!_bgImage) _bgImage = GetGameObject().GetComponent<engine::Image>();
  if (engine::Text* text = _playerNameText.Get()) text->SetText(name);
}
