/*
 * Posts the held trophy and dollar balances as leaderboard scores, then has the panel load again.
 * Start covers a backend client that was ready first, and the login event covers one that signs in
 * later. Both lead to Post, where `_posting` holds back a second round until the answers to the
 * first are in.
 */
#include "frontend/LeaderboardScoreFlow.h"

#include "frontend/LeaderboardManager.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/OrbelFabManager.h"

namespace {

float Held(Enums::RewardType type) {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(type) : 0.0f;
}

}  // namespace

void LeaderboardScoreFlow::Awake() { ClaimInstance(this); }
void LeaderboardScoreFlow::OnDestroy() { ReleaseInstance(this); }

void LeaderboardScoreFlow::OnEnable() {
  _subscriptions += OrbelFabManager::OnLoginUserResulted.Subscribe(this, [this](const OrbelFab::LoginResponse* reply) {
    if (reply) Post();
  });
  _subscriptions += OrbelFabManager::OnSetLeaderboardResulted.Subscribe(this, [this](const std::string*) {
    OrbelFabManager* backend = OrbelFabManager::Instance();
    // With two posts out, an answer that leaves PostsOut at 1 keeps the round open; one that
    // leaves 0 closes it.
    if (!_posting || (backend && backend->PostsOut > 0)) return;
    _posting = false;
    if (LeaderboardManager* panel = LeaderboardManager::Instance()) panel->StartLeaderboard(nullptr);
  });
}

void LeaderboardScoreFlow::OnDisable() { _subscriptions.Clear(); }

void LeaderboardScoreFlow::Start() {
  if (OrbelFabManager* backend = OrbelFabManager::Instance(); backend && backend->IsInited) Post();
}

void LeaderboardScoreFlow::Post() {
  OrbelFabManager* backend = OrbelFabManager::Instance();
  // A round still out answers for this one too.
  if (!backend || !backend->IsInited || _posting) return;
  ++_rounds;
  _posting = true;
  // The cast drops any fraction, so 120.7 trophies post as 120, while the dollars stay a float.
  backend->SetLeaderboard(static_cast<int>(Held(Enums::RewardType::Trophy)), LeaderboardManager::HeroBoard);
  backend->SetCashLeaderboard(Held(Enums::RewardType::USD), LeaderboardManager::CashBoard);
}
