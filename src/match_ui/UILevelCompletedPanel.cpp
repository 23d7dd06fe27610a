#include "match_ui/UILevelCompletedPanel.h"

#include "common/AppConstants.h"
#include "common/CharacterData.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "match/TimeManager.h"
#include "match_ui/ResultHooks.h"
#include "match_ui/ResultMatchFacts.h"
#include "match_ui/ResultPlacing.h"
#include "match_ui/ResultServer.h"
#include "match_ui/UIPiggyRewards.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "progression/GromWheel.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

using GromvarConstants::AppConstants;

namespace {
std::string Term(const char* key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

const char* RankNames[] = {"#1", "#2", "#3", "#4"};

PlayerStatsCloudDataController* Stats() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerStatsController : nullptr;
}
}  // namespace

void UILevelCompletedPanel::Awake() {
  if (!ClaimInstance(this)) return;
  _subscriptions += GameManager::OnLastHeroStanding.Subscribe(this, [this] { ActivateEndOrContinuePanel(); });
}

void UILevelCompletedPanel::OnEnable() {
  _enabledSubscriptions += RewardManager::OnCloseRewardPanel.Subscribe(this, [this] {
    if (_waitingForChest) InitPanel();
  });
}

void UILevelCompletedPanel::OnDisable() { _enabledSubscriptions.Clear(); }

void UILevelCompletedPanel::Wire(engine::GameObject* endOrContinuePanel, engine::GameObject* adIconOnContinueButton,
                                 engine::GameObject* continueButton, engine::Text* victoryOrContinueDesc,
                                 engine::Text* remTimeText) {
  _endOrContinuePanel = endOrContinuePanel;
  _adIconOnContinueButton = adIconOnContinueButton;
  _continueButton = continueButton;
  _victoryOrContinueDesc = victoryOrContinueDesc;
  _remTimeText = remTimeText;
}

std::string UILevelCompletedPanel::RankName(int place) {
  if (place < 0 || place > 3) {
    engine::Debug::LogError("Result panel: place {0} has no rank name", place);
    return {};
  }
  return RankNames[place];
}

// Early matches with mini bosses still to come; false without a mini-boss spawner in the scene.
bool UILevelCompletedPanel::IsEarlyGameState() const {
  const std::optional<MiniBossFacts> boss = ResultMatchFacts::MiniBossState();
  if (!boss) return false;
  return MatchRecords::TotalPlayedMatchCount() < 3 && (boss->CurrentSpawnedBossIndex < 3 || boss->IsActiveMiniBoss);
}

void UILevelCompletedPanel::ActivateEndOrContinuePanel() {
  if (_adIconOnContinueButton) _adIconOnContinueButton->SetActive(true);
  if (_continueButton) _continueButton->SetActive(true);
  if (_endOrContinuePanel) _endOrContinuePanel->SetActive(true);

  const int played = MatchRecords::TotalPlayedMatchCount();
  std::string desc;
  if (IsEarlyGameState()) {
    desc = Term("ALL1EARLY");
  } else if (played < 2) {
    desc = Term("ALL2") + "\n" + Term("YOU5");
    if (_continueButton) _continueButton->SetActive(false);
  } else {
    desc = Term("ALL2") + "\n" + Term("YOU5") + "\n" + Term("DOY1");
  }
  if (_victoryOrContinueDesc) _victoryOrContinueDesc->SetText(desc);

  GameManager::OnGamePaused.Raise(true);
  if (played < AppConstants::Simplified_Game_UntilLevel && _adIconOnContinueButton)
    _adIconOnContinueButton->SetActive(false);

  TimeManager* clock = TimeManager::Instance();
  const int remaining = clock && clock->IsSpawned() ? clock->RemainingGameTime() : 0;
  if (_remTimeText) _remTimeText->SetText(Term("TIM1") + Utilities::GetRemainingTimeInString(remaining, false));
}

void UILevelCompletedPanel::ContinueButtonPressed() {
  const int played = MatchRecords::TotalPlayedMatchCount();
  if (ResultHooks::OfferVisible(ResultOfferType::AdSkipOffer) && played >= 2) {
    // The match stays paused until an ad skip or a rewarded video reports its reward.
    ResultServer::RaiseOffer(ResultOfferType::AdSkipOffer);
    return;
  }
  if (played >= 3 && ResultHooks::IsRewardedVideoAvailable && ResultHooks::IsRewardedVideoAvailable() &&
      ResultHooks::ShowRewardedVideo) {
    ResultHooks::ShowRewardedVideo();
    return;
  }
  ContinueGameAfterRewardedAd();
}

void UILevelCompletedPanel::VictoryButtonPressed() {
  _playerSelectedOption = 1;
  if (_endOrContinuePanel) _endOrContinuePanel->SetActive(false);
  if (GameManager* gm = GameManager::Instance()) gm->RPC_TimeEnded(GameEndType::Win);
}

void UILevelCompletedPanel::ContinueGameAfterRewardedAd() {
  GameManager::OnGamePaused.Raise(false);
  if (_endOrContinuePanel) _endOrContinuePanel->SetActive(false);
}

void UILevelCompletedPanel::ActivatePanel() {
  // A chest is being shown: the result follows when its reward panel closes.
  if (_waitingForChest) return;
  if (IsBuiltFor(CurrentMatchId())) {
    InitPanel();
    return;
  }
  RewardManager* rewards = RewardManager::Instance();
  if (rewards && rewards->EndGameChestAvailable()) {
    _waitingForChest = true;
    rewards->EndGameChestRewardPanelOpen();
    return;
  }
  InitPanel();
}

int UILevelCompletedPanel::GetPlayerOrderWithTheWorstAlgıorithm() {
  PlayerNetworkObject* local = nullptr;
  const PlacingResult r = ResultPlacing::PlaceLocalPlayer(&local);
  _localPlayer = local;
  return r.Place;
}

std::string UILevelCompletedPanel::GetPlayerCompletitionType(int playerOrder) const {
  if (!_localPlayer) return "No Local Player network Object";
  Player* hero = _localPlayer->GetPlayer();
  if (!hero) return "No Local Player";
  if (hero->IsDead() || playerOrder > 1) return "Defeated";
  return "Victory";
}

bool UILevelCompletedPanel::IsGainedUSD() {
  Player* hero = LocalHero();
  const float matchDollars =
      hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerUSDIncome() : 0.0f;
  UIPiggyRewards* piggy = UIPiggyRewards::Instance();
  return matchDollars > 0 || (piggy && piggy->GetGainedReward() > 0);
}

void UILevelCompletedPanel::PlayAgainButtonState(int playCount) {
  auto hide = [this] {
    if (_playAgainButton) _playAgainButton->SetActive(false);
    if (_playAgainButtonEffect) _playAgainButtonEffect->SetActive(false);
  };
  if (playCount < 3) {
    hide();
    return;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!hub || !hub->BankDataController || !hub->PlayerBasicDataController || !remote) return;
  const float trophies = hub->BankDataController->GetBankData(Enums::RewardType::Trophy);
  if (trophies >= static_cast<float>(remote->GetModeData(Enums::GameMode::Coop).MinTrophy) &&
      hub->PlayerBasicDataController->GetTutorialState() == 5)
    hide();
}

void UILevelCompletedPanel::InitPanel() {
  _waitingForChest = false;
  ShowContent();
  if (ResultHooks::OfferVisible(ResultOfferType::HeroRewardedOffer))
    ResultServer::RaiseOffer(ResultOfferType::HeroRewardedOffer);
  PlayerStatsCloudDataController* stats = Stats();
  const int playCount = stats ? stats->GetModeData(0).Play : 0;
  if (!BeginBuild("hunt")) return;

  PlayAgainButtonState(playCount);
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->WelcomeOfferDataController &&
      !hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstGamePlayed) {
    hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstGamePlayed = true;
    hub->WelcomeOfferDataController->SavePlayerWelcomeOfferData();
  }

  _playerOrder = GetPlayerOrderWithTheWorstAlgıorithm();
  _summary.Place = _playerOrder;
  _trophyRewards = 0;
  _battleTokenReward = 0;
  _roll = RewardManager::EndGameRoll{};
  RewardManager* rewards = RewardManager::Ensure();
  if (_playerOrder != -1) {
    // One roll: the amounts shown, counted and granted are the same.
    engine::Debug::Log("Rewarding player: {0}", _playerOrder);
    _roll = rewards->RollEndGameRewards(playCount, _playerOrder);
    _trophyRewards = _roll.Trophies;
    _battleTokenReward = _roll.BattleTokens;
    if (PlayerStatsController* profile = PlayerStatsController::Instance()) profile->SetHighestTrophy(_trophyRewards);
  }
  SendAnalytics(playCount);
  if (_playerOrder == 0)
    if (PlayerStatsController* profile = PlayerStatsController::Instance()) profile->IncreaseHuntModeFirstPlaceCount();
  if (TimeManager* clock = TimeManager::Instance())
    if (PlayerStatsController* profile = PlayerStatsController::Instance())
      profile->IncreaseTotalPlayTime(clock->SecondsSinceStart());
  SetGainedRewardPanel();
  SelectedRewardedHeroControl();
  SendLevelCompleteAnalytics(playCount);
  if (hub && hub->PlayerBasicDataController) {
    hub->PlayerBasicDataController->SetFirstMatchCompleted();
    hub->PlayerBasicDataController->SavePlayerBasicData();
  }
  if (_gainedTrophyText) _gainedTrophyText->SetText("0");
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");

  Player* hero = LocalHero();
  MainApp* app = MainApp::Instance();
  if (hero && app && app->IsLocalPlayer(hero)) {
    if (const CharacterData* data = hero->GetCharacterData())
      if (PlayerStatsController* profile = PlayerStatsController::Instance())
        profile->AddMostPlayedCharacter(data->CharacterName);
    ResultServer::HandMatchDollarsOn();
    ResultServer::SendSessionStats();
  }
  SpawnPlayerModel("", _playerOrder);
  if (_playerOrder == -1) {
    engine::Debug::Log("Could not find player. There is something wrong. Check UILEvel complete Panel");
  } else {
    RewardPlayer(_playerOrder, playCount);
  }
  GromWheel::ResetUSDMultiplyData();
  if (ResultHooks::GromWheelOfferEnabled && ResultHooks::GromWheelOfferEnabled()) {
    ResultServer::RaiseOffer(ResultOfferType::GromWheelOfferEndGame);
  } else if (hero && hero->PlayerXPController() && hero->PlayerXPController()->TotalKilledCashBoss() > 1) {
    ResultServer::RaiseOffer(ResultOfferType::MegaWheelOfferEndGame);
  }
  PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + 1);
  SwitchToPodium();
  GromWheel::ResetUSDMultiplyData();
  CelebrationOfSuccesAnimationsStart(true, _playerOrder);
  _summary.CompletionType = GetPlayerCompletitionType(_playerOrder);
  FinishBuild();
}

void UILevelCompletedPanel::SetGainedRewardPanel() {
  if (!_localPlayer) return;
  Player* hero = _localPlayer->GetPlayer();
  const float matchDollars =
      hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerUSDIncome() : 0.0f;
  engine::Debug::Log("Level complete: ******** {0}", matchDollars);
  UIPiggyRewards* piggy = UIPiggyRewards::Instance();
  const float share = piggy ? piggy->GetGainedReward() : 0.0f;
  if (!(matchDollars > 0 || share > 0)) {
    SetDollarLine(false, {});
    return;
  }
  engine::Debug::Log("Player Gained USD for killing boss on level complete. Adding usd to player: {0}",
                     _localPlayer->PlayerName());
  PlayerPrefsManager::SetUsdGainedOnLastSession(true);
  const int multiplier = PlayerPrefsManager::USDMultiply();
  SetDollarLine(true, DollarText((matchDollars + share) * static_cast<float>(multiplier)));
  StartMoneyRoutine(MoneyTarget::WalletCounter);
}

void UILevelCompletedPanel::RewardPlayer(int place, int playCount) {
  if (place == 2 || place == 3) {
    if (_header)
      if (auto* image = _header->GetComponent<engine::Image>()) image->SetSprite("header_lose");
    if (_rankText)
      if (auto* rect = _rankText->GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetHeight(rect->Height() * 0.75f);
  }
  _summary.Header = HeaderFor(place);
  Player* hero = _localPlayer ? _localPlayer->GetPlayer() : nullptr;
  const int score = hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerGainTotalXP() : 0;
  if (_scoreText) _scoreText->SetText(std::to_string(score));
  if (_currentRankText) _currentRankText->SetText(std::to_string(place + 1));
  if (_rankText) _rankText->SetText(RankName(place));
  if (_gainedTrophyText) _gainedTrophyText->SetText("+" + std::to_string(_trophyRewards));
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("+" + std::to_string(_battleTokenReward));
  if (RewardManager* rewards = RewardManager::Instance())
    rewards->GainEndGameRewards(_roll, false, CurrentMatchId() + ":ENDGAME");
  engine::Debug::Log("Game Completed Panel. Player Order: {0}", place);
  PlayerStatsCloudDataController* stats = Stats();
  if (!stats) return;
  stats->TrophyGained(Enums::GameMode::Hunt, _trophyRewards, false);
  MainApp* app = MainApp::Instance();
  if (app && app->CurrentGameMode() == Enums::GameMode::Hunt) {
    if (AttributionController* attribution = AttributionController::Instance()) {
      if (playCount == 0) attribution->SendAttributionEvent(AttributionConstants::tutorialgame2_end);
      if (playCount == 1) attribution->SendAttributionEvent(AttributionConstants::tutorialgame3_end);
    }
  }
  stats->GameCompleted(Enums::GameMode::Hunt, place < 2, 1);
}

void UILevelCompletedPanel::SendAnalytics(int /*playCount*/) {
  GromvarAnalyticsController* product = CloudAnalyticsController::Product();
  if (!product) return;
  GameManager* gm = GameManager::Instance();
  MainApp* app = MainApp::Instance();
  int totalCashBosses = 0;
  if (gm)
    for (const auto& [participant, ref] : gm->PlayerDictionary)
      if (participant && participant->GetPlayer() && participant->GetPlayer()->PlayerXPController())
        totalCashBosses += participant->GetPlayer()->PlayerXPController()->TotalKilledCashBoss();
  Player* hero = _localPlayer ? _localPlayer->GetPlayer() : nullptr;
  PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  const int level = xp ? xp->GetPlayerLevel() : 0;
  const float dollars = (xp ? xp->GetPlayerUSDIncome() : 0.0f) * static_cast<float>(PlayerPrefsManager::USDMultiply());
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  const std::string type = GetPlayerCompletitionType(_playerOrder);
  const int mode = app ? static_cast<int>(app->CurrentGameMode()) : 0;
  product->StageEnd(totalCashBosses, xp ? xp->TotalKilledCashBoss() : 0, xp ? xp->TotalKilledEnemies() : 0,
                    ResultMatchFacts::EnemyWave(), _localPlayer ? _localPlayer->HeroLevel() : 0, level, level, dollars,
                    elapsed, xp ? xp->GetPlayerGainTotalXP() : 0, _trophyRewards, 0, 0, 0, _battleTokenReward, mode,
                    type);
  const std::string matchId = CurrentMatchId();
  product->StageVictoryClaim(matchId, _playerSelectedOption, type);
  if (std::optional<int> id =
          GromvarAnalyticsController::TutorialGameIdForPlayedMatches(MatchRecords::TotalPlayedMatchCount()))
    product->TutorialGameEnd(*id, matchId, elapsed);
}

void UILevelCompletedPanel::SendLevelCompleteAnalytics(int playCount) {
  MainApp* app = MainApp::Instance();
  if (!app || app->CurrentGameMode() != Enums::GameMode::Hunt) return;
  PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session();
  if (!session) return;
  const std::string type = _localPlayer ? GetPlayerCompletitionType(_playerOrder) : "Invalid";
  if (playCount == 0) {
    session->TutorialGame2End("tutorialgame2_end", _playerOrder, type);
  } else if (playCount == 1) {
    session->TutorialGame3End("tutorialgame3_end", _playerOrder, type);
  } else {
    MapManager* maps = MapManager::Instance();
    Player* hero = _localPlayer ? _localPlayer->GetPlayer() : nullptr;
    const int level = hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerLevel() : 0;
    session->HuntModeStageEnd("huntmode_stage_end", playCount, _localPlayer && maps ? maps->SelectedMapIndex() : -1,
                              _localPlayer ? _playerOrder : -1, type, level);
  }
}
