/*
 * Keeps a list of trophy rows in step with the backend's replies. Start either posts the score and
 * waits for the answer or fetches at once; the replies come in through the subscriptions made in
 * OnEnable, and a page ends up in Initialize, which rebuilds the scene objects and the View's rows
 * together. Without a ready backend Start does nothing, and a later login sets off the fetch.
 */
#include "frontend/TrophyLeaderboardPanelController.h"

#include <utility>

#include "frontend/LeaderboardManager.h"
#include "platform/engine/Text.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabManager.h"

namespace {

std::string LocalName() {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  return basic ? basic->GetPlayerBasicData() : std::string();
}

int BankTrophies() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BankDataController) return 0;
  return static_cast<int>(hub->BankDataController->GetBankData(Enums::RewardType::Trophy));
}

}  // namespace

void TrophyLeaderboardPanelController::Awake() { ClaimInstance(this); }
void TrophyLeaderboardPanelController::OnDestroy() { ReleaseInstance(this); }

void TrophyLeaderboardPanelController::Wire(engine::GameObject* content) { _content = content; }

void TrophyLeaderboardPanelController::OnEnable() {
  _subscriptions += OrbelFabManager::OnLoginUserResulted.Subscribe(this, [this](const OrbelFab::LoginResponse* reply) {
    if (reply) Fetch();
  });
  _subscriptions += OrbelFabManager::OnTrophyLeaderboardResulted.Subscribe(
      this, [this](const OrbelFab::GetLeaderboardResponse* page) { Initialize(page); });
  _subscriptions += OrbelFabManager::OnSetLeaderboardResulted.Subscribe(this, [this](const std::string*) {
    // The board is fetched once every post out, ours among them, has been answered.
    OrbelFabManager* backend = OrbelFabManager::Instance();
    // An answer that comes while Posting is false belongs to someone else's post and is passed
    // over. If another post is still out when ours is answered, the fetch waits for that one's
    // answer.
    if (!_view.Posting || (backend && backend->PostsOut > 0)) return;
    _view.Posting = false;
    Fetch();
  });
}

void TrophyLeaderboardPanelController::OnDisable() { _subscriptions.Clear(); }

void TrophyLeaderboardPanelController::Start() {
  OrbelFabManager* backend = OrbelFabManager::Instance();
  if (!backend || !backend->IsInited) return;
  if (backend->GetLeaderboardResponse) {
    // Set before the call, so that an answer raised during it would already count as ours.
    _view.Posting = true;
    backend->SetLeaderboard(BankTrophies(), TrophyBoard);
    return;
  }
  Fetch();
}

void TrophyLeaderboardPanelController::Fetch() {
  if (OrbelFabManager* backend = OrbelFabManager::Instance(); backend && backend->IsInited)
    backend->GetTrophyLeaderboard(1, TrophyBoard);
}

void TrophyLeaderboardPanelController::Clear() {
  for (auto& object : _rowObjects) engine::Destroy(object);
  _rowObjects.clear();
  _view.Rows.clear();
}

void TrophyLeaderboardPanelController::Initialize(const OrbelFab::GetLeaderboardResponse* page) {
  Clear();
  ++_view.Pages;
  if (!page) return;
  const std::string ownId = PlayerPrefsManager::PlayerOrbelFabID();
  for (size_t p = 0; p < page->Data.size(); ++p) {
    const OrbelFab::LeaderboardResponseRow& row = page->Data[p];
    RowView view;
    // Without a stored id no row is the own one, not even a row whose id is empty as well.
    view.IsOwner = !ownId.empty() && row.QXId == ownId;
    view.ObjectName = "TrophyRow/" + std::to_string(p);
    view.Name = LeaderboardManager::PlainName(view.IsOwner ? LocalName() : row.UserResponse.DisplayName);
    // The rank is the place within the page, which holds because Fetch asks for page 1: index 0
    // becomes rank 1.
    view.Rank = std::to_string(p + 1);
    view.Score = LeaderboardManager::ScoreText(row.MaxScore, false);
    engine::GameObject* object =
        engine::GameObject::Create(view.ObjectName, _content ? &_content->GetTransform() : nullptr);
    // These entries point at the strings inside view, so the texts have to be set before view is
    // moved into the list below.
    const std::pair<const char*, const std::string*> labels[] = {
        {"Name", &view.Name}, {"Rank", &view.Rank}, {"Score", &view.Score}};
    for (const auto& [name, text] : labels)
      engine::GameObject::Create(name, &object->GetTransform())->AddComponent<engine::Text>()->SetText(*text);
    _rowObjects.emplace_back(object);
    _view.Rows.push_back(std::move(view));
  }
}
