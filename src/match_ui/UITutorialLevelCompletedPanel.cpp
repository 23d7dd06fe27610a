#include "match_ui/UITutorialLevelCompletedPanel.h"

#include "common/CharacterData.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MatchRecords.h"
#include "match/TimeManager.h"
#include "match_ui/ResultServer.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"

bool UITutorialLevelCompletedPanel::IsGainedUSD() const {
  Player* hero = LocalHero();
  return hero && hero->PlayerXPController() && hero->PlayerXPController()->GetPlayerUSDIncome() > 0;
}

void UITutorialLevelCompletedPanel::InitPanel() {
  if (Map* map = engine::FindObjectOfType<Map>()) map->DeactiveDirectionalLight();
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    PlayerPrefsManager::SetActiveGameMode(remote->GetFirstMode());
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->TutorialGameEnd(0, ResultServer::MatchId(), elapsed);
  if (_playAgainButton) _playAgainButton->SetActive(false);
  ShowContent();
  if (!BeginBuild("intro tutorial")) return;

  if (MatchRecords::TotalPlayedMatchCount() < 2) {
    if (_playAgainButton) _playAgainButton->SetActive(false);
    if (_playAgainButtonEffect) _playAgainButtonEffect->SetActive(false);
  }
  MainApp* app = MainApp::Instance();
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  Player* hero = local ? local->GetPlayer() : nullptr;
  if (clock)
    if (PlayerStatsController* profile = PlayerStatsController::Instance())
      profile->IncreaseTotalPlayTime(clock->SecondsSinceStart());
  if (local && hero) SetGainedRewardPanel(hero);
  if (_gainedTrophyText) _gainedTrophyText->SetText("0");
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");
  if (hero && app && app->IsLocalPlayer(hero)) {
    if (const CharacterData* data = hero->GetCharacterData())
      if (PlayerStatsController* profile = PlayerStatsController::Instance())
        profile->AddMostPlayedCharacter(data->CharacterName);
    ResultServer::RewardPlayerOnLevelComplete(ResultServer::MatchId());
    ResultServer::SendSessionStats();
  }
  SpawnPlayerModel("MenuIdle", -1);
  RewardPlayer(_playerOrder, hero);
  SwitchToPodium();
  if (hero)
    if (auto* listener = hero->GetGameObject().GetComponentInChildren<engine::AudioListener>(true))
      listener->SetEnabled(false);
  CelebrationOfSuccesAnimationsStart(true, _playerOrder);
  _summary.Place = _playerOrder;
  _summary.Header = UILevelCompletedPanel::HeaderFor(_playerOrder);
  _summary.CompletionType = "Victory";
  FinishBuild();
}

void UITutorialLevelCompletedPanel::SetGainedRewardPanel(Player* hero) {
  const float matchDollars = hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerUSDIncome() : 0.0f;
  engine::Debug::Log("Level complete: ******** {0}", matchDollars);
  if (matchDollars <= 0) return;
  engine::Debug::Log("Player Gained USD for killing boss on level complete. Adding usd to player: {0}",
                     hero->GetPlayerName());
  PlayerPrefsManager::SetUsdGainedOnLastSession(true);
  StartMoneyRoutine(MoneyTarget::None);
  // Two decimals, no multiplier and no piggy share in the first match.
  const std::string text = DollarText(matchDollars, 2);
  if (_gainedUSDText) _gainedUSDText->SetText(text);
  if (_animation) _animation->Play("cos_start");
  _summary.DollarLineShown = true;
  _summary.Dollars = text;
  _summary.AnimatorState = "cos_start";
}

void UITutorialLevelCompletedPanel::RewardPlayer(int place, Player* hero) {
  engine::Debug::Log("Rewarding player: {0}", place);
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerStatsCloudDataController* stats = hub ? hub->PlayerStatsController : nullptr;
  const int playCount = stats ? stats->GetModeData(0).Play : 0;
  RewardManager* rewards = RewardManager::Ensure();
  const RewardManager::EndGameRoll roll = rewards->RollEndGameRewards(playCount, place);
  if (PlayerStatsController* profile = PlayerStatsController::Instance()) profile->SetHighestTrophy(roll.Trophies);
  if (stats) stats->GameCompleted(Enums::GameMode::Hunt, true, 1);
  const int score = hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerGainTotalXP() : 0;
  if (_scoreText) _scoreText->SetText(std::to_string(score));
  if (_currentRankText) _currentRankText->SetText(std::to_string(place + 1));
  if (_rankText) _rankText->SetText(UILevelCompletedPanel::RankName(place));
  if (_gainedTrophyText) _gainedTrophyText->SetText("+" + std::to_string(roll.Trophies));
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("+" + std::to_string(roll.BattleTokens));
  // What the panel shows is granted: its trophies and battle tokens (with the energy they cost).
  SingleRewardContent shown;
  shown.RewardContentType = Enums::RewardContentType::Box;
  for (const SingleReward& entry : roll.Bundle.Reward)
    if (entry.RewardType == Enums::RewardType::Trophy || entry.RewardType == Enums::RewardType::BattleToken ||
        entry.RewardType == Enums::RewardType::TokenBoost)
      shown.Reward.push_back(entry);
  if (roll.TierFound)
    rewards->GainReward(shown, false, RewardManager::RewardSource::ENDGAME, ResultServer::MatchId() + ":ENDGAME");
  engine::Debug::Log("Game Completed Panel. Player Order: {0}", place);
}
