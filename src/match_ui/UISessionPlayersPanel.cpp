/*
 * Builds a lobby panel and collects its rows for callers. Create lays out the objects and
 * references, and Start then gathers the row components, so PlayerInfos is empty until Start has
 * run. Showing and hiding acts on the content child, which leaves the panel's own object active.
 */
#include "match_ui/UISessionPlayersPanel.h"

#include "platform/engine/GameObject.h"

UISessionPlayersPanel* UISessionPlayersPanel::Create(engine::Transform& parent, int rows) {
  engine::GameObject* root = engine::GameObject::Create("SessionPlayersPanel", &parent);
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  engine::GameObject* records = engine::GameObject::Create("SessionPlayerRecords", &content->GetTransform());
  // A count of zero or less creates no rows.
  for (int i = 0; i < rows; ++i) UISessionPlayerInfo::Create(records->GetTransform());
  engine::GameObject* button = engine::GameObject::Create("ForcePlayButton", &content->GetTransform());
  auto* panel = root->AddComponent<UISessionPlayersPanel>();
  panel->_panelContent = content;
  panel->_sessionPlayerRecordsParent = &records->GetTransform();
  panel->_forcePlayButton = button;
  return panel;
}

void UISessionPlayersPanel::Start() {
  _playerInfos.clear();
  if (engine::Transform* parent = _sessionPlayerRecordsParent.Get())
    for (engine::Transform* child : parent->Children())
      if (auto* info = child->GetGameObject().GetComponent<UISessionPlayerInfo>()) _playerInfos.emplace_back(info);
}

void UISessionPlayersPanel::ChangePanelState(bool shown) {
  if (engine::GameObject* content = _panelContent.Get()) content->SetActive(shown);
}

void UISessionPlayersPanel::Debug_ForceRaidStart() {
  if (engine::GameObject* button = _forcePlayButton.Get()) button->SetActive(false);
}
