/*
 * Drives the end of a match through one View value: most steps copy _view, change some fields and
 * pass the copy to Apply, which writes it to the scene and stores it. The last-hero event pauses
 * the match and opens the choice. ActivatePanel opens a due chest or goes on to InitPanel, which
 * settles the match and hands its earnings to Build. Build fills the view, reports the analytics
 * and raises the follow-up offers.
 */
#include "match_ui/UILevelCompletedPanel.h"

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MapManager.h"
#include "match/MatchRecords.h"
#include "match/ResultMatchFacts.h"
#include "match/TimeManager.h"
#include "match_ui/ResultHooks.h"
#include "match_ui/ResultServer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "progression/GromWheel.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

using GromvarConstants::AppConstants;

namespace {
// Falls back to the key itself without the localization manager, so a label is never blank for
// that reason.
std::string Term(const char* key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

// Indexed by zero-based place; RankName's range check has to match the length of this table.
const char* RankNames[] = {"#1", "#2", "#3", "#4"};
}  // namespace

// Applying the default view straight after the parts exist brings them in line with _view, which
// starts with the choice hidden.
UILevelCompletedPanel* UILevelCompletedPanel::Create(engine::Transform& parent) {
  engine::GameObject* obj = engine::GameObject::Create("UILevelCompletedPanel", &parent);
  auto* panel = obj->AddComponent<UILevelCompletedPanel>();
  panel->CreateParts(obj->GetTransform());
  panel->_parts = BuildParts(obj->GetTransform());
  panel->Apply(panel->_view);
  return panel;
}

UILevelCompletedPanel::Parts UILevelCompletedPanel::BuildParts(engine::Transform& root) {
  Parts p;
  engine::GameObject* choice = engine::GameObject::Create("EndOrContinuePanel", &root);
  engine::GameObject* continueButton = engine::GameObject::Create("ContinueButton", &choice->GetTransform());
  p.EndOrContinuePanel = choice;
  p.ContinueButton = continueButton;
  p.AdIconOnContinueButton = engine::GameObject::Create("AdIcon", &continueButton->GetTransform());
  p.VictoryOrContinueDesc =
      engine::GameObject::Create("VictoryOrContinueDesc", &choice->GetTransform())->AddComponent<engine::Text>();
  p.RemTimeText = engine::GameObject::Create("RemTimeText", &choice->GetTransform())->AddComponent<engine::Text>();
  return p;
}

void UILevelCompletedPanel::OnEnable() {
  // Both subscriptions last from OnEnable to OnDisable, so a disabled panel neither opens the
  // choice nor reacts to a closing chest.
  _enabledSubscriptions += GameManager::OnLastHeroStanding.Subscribe(this, [this] { ActivateEndOrContinuePanel(); });
  // A due chest was shown first: the result follows when its reward panel closes.
  _enabledSubscriptions += RewardManager::OnCloseRewardPanel.Subscribe(this, [this] {
    // The flag filters out reward panels closed for other reasons. InitPanel clears it, so one
    // chest leads to one result.
    if (_view.WaitsForChest) InitPanel();
  });
}

void UILevelCompletedPanel::OnDisable() { _enabledSubscriptions.Clear(); }

// A place of -1, meaning none, would be logged as an error here, so Build calls this only for
// other places.
std::string UILevelCompletedPanel::RankName(int place) {
  if (place < 0 || place > 3) {
    engine::Debug::LogError("Result panel: place {0} has no rank name", place);
    return {};
  }
  return RankNames[place];
}

// The limit of 2 matches ContinueShownFor. With 1 match played outside the early game there are
// two lines and no continue button; with 2 played the DOY1 line and the button appear together.
std::string UILevelCompletedPanel::ChoiceText(int played, bool earlyGame) {
  if (earlyGame) return Term("ALL1EARLY");
  if (played < 2) return Term("ALL2") + "\n" + Term("YOU5");
  return Term("ALL2") + "\n" + Term("YOU5") + "\n" + Term("DOY1");
}

bool UILevelCompletedPanel::AdIconShownFor(int played) { return played >= AppConstants::Simplified_Game_UntilLevel; }

// With 3 plays, 500 trophies against a minimum of 400 and tutorialState 5, the answer is false;
// the same figures with tutorialState 4 give true. Fewer than 3 plays is false whatever the rest.
bool UILevelCompletedPanel::PlayAgainShownFor(int playCount, float bankTrophies, int coopMinTrophy, int tutorialState) {
  if (playCount < 3) return false;
  return !(bankTrophies >= static_cast<float>(coopMinTrophy) && tutorialState == 5);
}

// Early matches with mini bosses still to come; false without a mini-boss spawner in the scene.
bool UILevelCompletedPanel::IsEarlyGameState() const {
  const std::optional<MiniBossFacts> boss = ResultMatchFacts::MiniBossState();
  if (!boss) return false;
  // An active mini boss keeps the early state alive even once the index has reached 3, provided
  // fewer than three matches were played.
  return MatchRecords::TotalPlayedMatchCount() < 3 && (boss->CurrentSpawnedBossIndex < 3 || boss->IsActiveMiniBoss);
}

void UILevelCompletedPanel::ActivateEndOrContinuePanel() {
  const int played = MatchRecords::TotalPlayedMatchCount();
  const bool early = IsEarlyGameState();
  // Starts from the current view so that fields set by other steps survive.
  View v = _view;
  v.ChoiceShown = true;
  v.ContinueShown = ContinueShownFor(played, early);
  v.ChoiceText = ChoiceText(played, early);
  v.AdIconShown = AdIconShownFor(played);
  // The pause holds until ContinueGameAfterRewardedAd raises the same event with false.
  GameManager::OnGamePaused.Raise(true);
  TimeManager* clock = TimeManager::Instance();
  // An unspawned clock is not read; the remaining time then shows as zero.
  const int remaining = clock && clock->IsSpawned() ? clock->RemainingGameTime() : 0;
  v.RemainingTimeText = Term("TIM1") + Utilities::GetRemainingTimeInString(remaining, false);
  Apply(v);
}

// Tries the ad-skip offer from 2 matches on, then a rewarded video from 3, and otherwise continues
// free of charge. With 2 played and no offer visible the match simply resumes, even if a video is
// available.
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
  View v = _view;
  // Stored before the match is ended, because SendAnalytics later reports it. A player who
  // continues leaves it at -1.
  v.SelectedOption = 1;
  v.ChoiceShown = false;
  Apply(v);
  if (GameManager* gm = GameManager::Instance()) gm->RPC_TimeEnded(GameEndType::Win);
}

void UILevelCompletedPanel::ContinueGameAfterRewardedAd() {
  GameManager::OnGamePaused.Raise(false);
  View v = _view;
  v.ChoiceShown = false;
  Apply(v);
}

void UILevelCompletedPanel::ActivatePanel() {
  // A chest is being shown: the result follows when its reward panel closes.
  if (_view.WaitsForChest) return;
  // The flag set here does two jobs: a repeated ActivatePanel returns at once, and the close
  // handler from OnEnable knows it must run InitPanel.
  if (MatchSettlement::Ensure()->OpenDueChest()) {
    View v = _view;
    v.WaitsForChest = true;
    Apply(v);
    return;
  }
  InitPanel();
}

void UILevelCompletedPanel::InitPanel() {
  View v = _view;
  // Cleared first, so another reward panel closing later cannot start a second build.
  v.WaitsForChest = false;
  Apply(v);
  ShowContent();
  if (ResultHooks::OfferVisible(ResultOfferType::HeroRewardedOffer))
    ResultServer::RaiseOffer(ResultOfferType::HeroRewardedOffer);
  // Read before settling and used after it, so the lookup names the match that was current when
  // the panel opened.
  const std::string matchId = CurrentMatchId();
  MatchSettlement* settlement = MatchSettlement::Ensure();
  settlement->SettleForResult();
  // When BeginBuild refuses, only the show count is refreshed and nothing is reported again. The
  // view is copied afresh because the calls since the last Apply may have changed it.
  if (!BeginBuild("hunt")) {
    v = _view;
    v.Shows = _summary.Shows;
    Apply(v);
    return;
  }
  const MatchEarnings* earnings = settlement->EarningsFor(matchId);
  if (!earnings) {
    engine::Debug::LogError("Result panel: match {0} is not settled; nothing to show", matchId);
    return;
  }
  Build(*earnings);
}

// Fills a local copy that reaches _view only at Apply, so the calls before that still see the
// earlier view. Whatever they wrote to _view directly would be overwritten.
void UILevelCompletedPanel::Build(const MatchEarnings& e) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  View v = _view;
  v.ResultShown = true;
  v.MatchId = e.MatchId;
  v.Place = e.Place;
  v.Shows = _summary.Shows;
  // Without remote config the co-op minimum is unknown, so the play count alone decides.
  v.PlayAgainShown = remote ? PlayAgainShownFor(e.PlaysBefore, e.BankTrophies,
                                                remote->GetModeData(Enums::GameMode::Coop).MinTrophy, e.TutorialState)
                            : e.PlaysBefore >= 3;
  // This one flag also selects the amount text, block height and animator state, which keeps the
  // four consistent.
  v.DollarLineShown = e.HasLocalHero && e.DollarsShown();
  v.Dollars = v.DollarLineShown ? DollarText(e.CreditedDollars) : std::string();
  v.RewardBlockHeight = v.DollarLineShown ? PanelWithCashSize : PanelNoCashSize;
  v.AnimatorState = v.DollarLineShown ? "cos_start" : "cos_start_no_usd";
  v.CompletionType = e.CompletionType;
  // -1 means no place: the rewards read "0" without a plus sign, and Apply leaves the score and
  // rank texts untouched.
  if (e.Place == -1) {
    v.Trophies = "0";
    v.BattleTokens = "0";
  } else {
    v.Header = HeaderFor(e.Place);
    v.Score = std::to_string(e.Score);
    // Places count from zero: place 1 gives number "2", label "#2" and the header "Victory".
    v.RankNumber = std::to_string(e.Place + 1);
    v.RankLabel = RankName(e.Place);
    v.Trophies = "+" + std::to_string(e.Trophies);
    v.BattleTokens = "+" + std::to_string(e.BattleTokens);
  }
  SendAnalytics(e);
  if (v.DollarLineShown) StartMoneyRoutine(MoneyTarget::WalletCounter);
  SelectedRewardedHeroControl();
  SendLevelCompleteAnalytics(e);
  SpawnPlayerModel("", e.Place);
  Apply(v);
  // The place rewards shown are what the service credited, once it answered.
  if (e.Place != -1) ShowGrantOf(e.MatchId, true);
  // At most one wheel offer is raised. The Grom wheel has priority; the mega wheel needs at least
  // two cash bosses killed by the local hero.
  Player* hero = LocalHero();
  if (ResultHooks::GromWheelOfferEnabled && ResultHooks::GromWheelOfferEnabled()) {
    ResultServer::RaiseOffer(ResultOfferType::GromWheelOfferEndGame);
  } else if (hero && hero->PlayerXPController() && hero->PlayerXPController()->TotalKilledCashBoss() > 1) {
    ResultServer::RaiseOffer(ResultOfferType::MegaWheelOfferEndGame);
  }
  SwitchToPodium();
  CelebrationOfSuccesAnimationsStart(true, e.Place);
  FinishBuild();
}

// Writes to _view directly, without Apply, so State() carries the new figures while the texts are
// not touched here. Build requests the grant after its own Apply, which would otherwise overwrite
// them.
void UILevelCompletedPanel::GrantShown(const std::string& trophies, const std::string& battleTokens) {
  _view.Trophies = trophies;
  _view.BattleTokens = battleTokens;
}

// The choice parts are written on every call, the result parts only when a result for a new match
// arrives.
void UILevelCompletedPanel::Apply(const View& v) {
  if (_parts.EndOrContinuePanel) _parts.EndOrContinuePanel->SetActive(v.ChoiceShown);
  if (_parts.ContinueButton) _parts.ContinueButton->SetActive(v.ContinueShown);
  if (_parts.AdIconOnContinueButton) _parts.AdIconOnContinueButton->SetActive(v.AdIconShown);
  if (_parts.VictoryOrContinueDesc) _parts.VictoryOrContinueDesc->SetText(v.ChoiceText);
  if (_parts.RemTimeText) _parts.RemTimeText->SetText(v.RemainingTimeText);
  // Has to be worked out before _view is replaced, or the ids would always be equal. Applying
  // match "a" twice builds the first time and returns early the second.
  const bool built = v.ResultShown && v.MatchId != _view.MatchId;
  _view = v;
  if (!built) return;
  // Only hides: when play again is allowed, the button and its effect keep their current state.
  if (_playAgainButton && !v.PlayAgainShown) _playAgainButton->SetActive(false);
  if (_playAgainButtonEffect && !v.PlayAgainShown) _playAgainButtonEffect->SetActive(false);
  SetDollarLine(v.DollarLineShown, v.Dollars);
  // The height is scaled from its current value, so this must run once per result: 100 becomes 75,
  // and a second pass would make it 56.25.
  if (v.Place == 2 || v.Place == 3) {
    if (_header)
      if (auto* image = _header->GetComponent<engine::Image>()) image->SetSprite("header_lose");
    if (_rankText)
      if (auto* rect = _rankText->GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetHeight(rect->Height() * 0.75f);
  }
  if (_scoreText && v.Place != -1) _scoreText->SetText(v.Score);
  if (_currentRankText && v.Place != -1) _currentRankText->SetText(v.RankNumber);
  if (_rankText && v.Place != -1) _rankText->SetText(v.RankLabel);
  if (_gainedTrophyText) _gainedTrophyText->SetText(v.Trophies);
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText(v.BattleTokens);
  // Copied to the shared summary so that it agrees with the view just shown.
  _summary.Place = v.Place;
  _summary.Header = v.Header;
  _summary.CompletionType = v.CompletionType;
}

void UILevelCompletedPanel::SendAnalytics(const MatchEarnings& e) {
  GromvarAnalyticsController* product = CloudAnalyticsController::Product();
  if (!product) return;
  GameManager* gm = GameManager::Instance();
  MainApp* app = MainApp::Instance();
  // Sums the cash bosses over all participants and skips those without a hero or XP controller;
  // the local hero's own count is sent separately.
  int totalCashBosses = 0;
  if (gm)
    for (const auto& [participant, ref] : gm->PlayerDictionary)
      if (participant && participant->GetPlayer() && participant->GetPlayer()->PlayerXPController())
        totalCashBosses += participant->GetPlayer()->PlayerXPController()->TotalKilledCashBoss();
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  Player* hero = local ? local->GetPlayer() : nullptr;
  PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  const int level = xp ? xp->GetPlayerLevel() : 0;
  // Match dollars times the multiplier, so 2.5 with a multiplier of 2 reports 5. The panel itself
  // shows CreditedDollars.
  const float dollars = e.MatchDollars * static_cast<float>(e.Multiplier);
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  const int mode = app ? static_cast<int>(app->CurrentGameMode()) : 0;
  product->StageEnd(totalCashBosses, xp ? xp->TotalKilledCashBoss() : 0, xp ? xp->TotalKilledEnemies() : 0,
                    ResultMatchFacts::EnemyWave(), local ? local->HeroLevel() : 0, level, level, dollars, elapsed,
                    xp ? xp->GetPlayerGainTotalXP() : 0, e.Trophies, 0, 0, 0, e.BattleTokens, mode, e.CompletionType);
  // Sends 1 if VictoryButtonPressed ran and -1 otherwise; Apply has not run yet, but Build leaves
  // this field unchanged.
  product->StageVictoryClaim(e.MatchId, _view.SelectedOption, e.CompletionType);
  // An empty id means this match count has no tutorial game, so no end event is sent.
  if (std::optional<int> id = GromvarAnalyticsController::TutorialGameIdForPlayedMatches(e.FinishedBefore))
    product->TutorialGameEnd(*id, e.MatchId, elapsed);
}

// Sends the end events that pair with the intro banner's Hunt start events: count 0 ends
// tutorialgame2, 1 ends tutorialgame3, more ends a stage. The count comes from the earnings
// record, so a total raised since the start cannot shift the pairing.
void UILevelCompletedPanel::SendLevelCompleteAnalytics(const MatchEarnings& e) {
  MainApp* app = MainApp::Instance();
  if (!app || app->CurrentGameMode() != Enums::GameMode::Hunt) return;
  PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session();
  if (!session) return;
  PlayerNetworkObject* local = app->GetPlayerNetworkData(net::PlayerRef::None());
  // Without a local participant the result is still sent, but typed "Invalid"; the stage event
  // then carries -1 for map and place.
  const std::string type = local ? e.CompletionType : "Invalid";
  if (e.PlaysBefore == 0) {
    session->TutorialGame2End("tutorialgame2_end", e.Place, type);
  } else if (e.PlaysBefore == 1) {
    session->TutorialGame3End("tutorialgame3_end", e.Place, type);
  } else {
    MapManager* maps = MapManager::Instance();
    Player* hero = local ? local->GetPlayer() : nullptr;
    const int level = hero && hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerLevel() : 0;
    session->HuntModeStageEnd("huntmode_stage_end", e.PlaysBefore, local && maps ? maps->SelectedMapIndex() : -1,
                              local ? e.Place : -1, type, level);
  }
}
