/*
 * Builds a list of stat rows for the local hero and refreshes it whenever that hero's stat
 * controller reports a change. The match start finds the hero, subscribes to its controller and
 * creates one row per obtainable stat. From then on a change runs through StatChanged into each
 * surviving row, which reads its own numbers again. Visibility is separate: the button only
 * toggles the content object.
 */
#include "match_ui/UIPlayerStats.h"

#include "heroes/Player.h"
#include "heroes/SkillStatController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match_ui/UIPlayerSingleStatData.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

UIPlayerStats* UIPlayerStats::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("UIPlayerStats", &parent);
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  engine::GameObject* rows = engine::GameObject::Create("StatParent", &content->GetTransform());
  auto* panel = root->AddComponent<UIPlayerStats>();
  panel->Wire(&rows->GetTransform(), content, false);
  return panel;
}

// Empties the stat parent of existing children, so the rows built later are its only content. Call
// it before the match starts, because rows made earlier would be destroyed with the rest.
void UIPlayerStats::Wire(engine::Transform* statParent, engine::GameObject* panelContent, bool isPanelActive) {
  _statParent = statParent;
  _panelContent = panelContent;
  _isPanelActive = isPanelActive;
  if (statParent)
    for (engine::Transform* child : statParent->Children()) engine::World::Destroy(&child->GetGameObject());
  if (panelContent) panelContent->SetActive(isPanelActive);
}

void UIPlayerStats::Awake() {
  if (!ClaimInstance(this)) return;
  if (_panelContent) _panelContent->SetActive(_isPanelActive);
}

void UIPlayerStats::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void UIPlayerStats::OnDisable() {
  _statSubscription.Clear();
  _subscriptions.Clear();
}

void UIPlayerStats::GameStarted() {
  if (_isInited) return;
  MainApp* app = MainApp::Instance();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
  // Without a local hero there is nothing to list; a later start may still find one.
  if (!stats) return;
  _isInited = true;
  _player = hero;
  // BuildRows reads the controller from _stats, so this must be set before it is called.
  _stats = stats;
  _statSubscription += stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) { StatChanged(s); });
  BuildRows();
}

UIPlayerSingleStatData* UIPlayerStats::CreateRow() {
  engine::Transform* parent = _statParent.Get();
  engine::GameObject* row = engine::GameObject::Create("StatRow", parent);
  auto text = [row](const char* name) {
    return engine::GameObject::Create(name, &row->GetTransform())->AddComponent<engine::Text>();
  };
  auto* data = row->AddComponent<UIPlayerSingleStatData>();
  // C++ leaves the evaluation order of these arguments open, so the sibling order of the three
  // texts is not fixed; reach them through the wired pointers, not by child index.
  data->Wire(text("StatName"), text("StatValue"), text("StatLevel"));
  return data;
}

void UIPlayerStats::BuildRows() {
  _statDatas.clear();
  SkillStatController* stats = _stats.Get();
  if (!stats) return;
  for (Enums::StatTypes type : stats->OtainableSkills()) {
    UIPlayerSingleStatData* row = CreateRow();
    row->Init(type, stats);
    _statDatas.emplace_back(row);
  }
}

// The changed stat is ignored and all rows are read again. _refreshCount counts events, not rows:
// one change with five rows adds 1.
void UIPlayerStats::StatChanged(Enums::StatTypes) {
  ++_refreshCount;
  for (const auto& row : _statDatas)
    if (row) row->StatChanged();
}

void UIPlayerStats::PanelButtonPressed() {
  _isPanelActive = !_isPanelActive;
  if (_panelContent) _panelContent->SetActive(_isPanelActive);
}

// Rows whose object is gone are left out, so the result can be shorter than _statDatas and its
// indexes can shift.
std::vector<UIPlayerSingleStatData*> UIPlayerStats::Rows() const {
  std::vector<UIPlayerSingleStatData*> out;
  for (const auto& row : _statDatas)
    if (row) out.push_back(row.Get());
  return out;
}
