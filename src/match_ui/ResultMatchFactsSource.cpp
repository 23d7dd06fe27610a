/*
 * Connects the result panels' reader slots to the running match for as long as one component
 * lives. Awake installs closures that hold no manager pointer but ask the singletons at the moment
 * a panel reads, so a manager created later is still found. Where a manager is missing, they
 * answer zero or an empty optional. The slots are static, so the instance that filled them also
 * has to empty them when it is destroyed.
 */
#include "match_ui/ResultMatchFactsSource.h"

#include <functional>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "match/MatchScenes.h"
#include "match/ResultMatchFacts.h"
#include "match/modes/CoopGameManager.h"
#include "match/modes/SurviveGameManager.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "match/spawning/MiniBossController.h"
#include "match/spawning/SurvivorEnemySpawnArea.h"
#include "platform/engine/GameObject.h"

void ResultMatchFactsSource::AddToMatchScenes() {
  // The builder set so far is copied and runs first, so registrations add up instead of replacing
  // one another.
  std::function<void()> before = MatchScenes::InterfaceBuilder;
  MatchScenes::InterfaceBuilder = [before] {
    if (before) before();
    engine::GameObject::Create("ResultMatchFactsSource")->AddComponent<ResultMatchFactsSource>();
  };
}

void ResultMatchFactsSource::Awake() {
  if (!ClaimInstance(this)) return;
  // The managers come and go with the scene's objects: every read looks them up again.
  ResultMatchFacts::CoopCurrentWave = [] {
    CoopGameManager* coop = CoopGameManager::Instance();
    return coop ? coop->GetCurrentWave() : 0;
  };
  ResultMatchFacts::SurviveEarnings = [](Enums::RewardType type) {
    SurviveGameManager* survive = SurviveGameManager::Instance();
    return survive ? survive->GetCurrentRecord(type).amount : 0;
  };
  ResultMatchFacts::MiniBoss = []() -> std::optional<MiniBossFacts> {
    MiniBossController* bosses = MiniBossController::Instance();
    if (!bosses) return std::nullopt;
    return MiniBossFacts{bosses->TotalSpawnedBossCount(), bosses->IsActiveMiniBoss()};
  };
  ResultMatchFacts::BossInMap = []() -> std::optional<BossLifeFacts> {
    MiniBossController* bosses = MiniBossController::Instance();
    EnemyAI* boss = bosses ? bosses->BossInMap() : nullptr;
    // Empty means there is no boss whose life can be read, which a reader can tell apart from a
    // boss at 0 life.
    if (!boss || !boss->LifeController) return std::nullopt;
    return BossLifeFacts{boss->LifeController->EnemyCurrentLife(), boss->LifeController->EnemyMaxLife()};
  };
  ResultMatchFacts::SurvivorSpawnAreaWave = []() -> std::optional<int> {
    // The first area of the survivor type decides; other kinds of area are skipped.
    for (EnemySpawnAreaBase* area : EnemySpawnAreaBase::AllAreas())
      if (dynamic_cast<SurvivorEnemySpawnArea*>(area)) return area->CurrentWave();
    return std::nullopt;
  };
  ResultMatchFacts::EnemySpawnAreaWave = [] {
    const auto& areas = EnemySpawnAreaBase::AllAreas();
    return areas.empty() ? 0 : areas.front()->CurrentWave();
  };
  _nextWave = CoopGameManager::OnNextWave.Subscribe(this, [] { ResultMatchFacts::OnNextWave.Raise(); });
}

void ResultMatchFactsSource::OnDestroy() {
  // A duplicate that failed to claim the instance must not clear the readers the holder installed.
  if (Instance() == this) {
    _nextWave.Reset();
    ResultMatchFacts::Reset();
  }
  ReleaseInstance(this);
}
