/*
 * Works out what the local player earned in a match, passes it on to records, rewards and server
 * calls, and keeps the result for later readers. The public settle calls turn away a match that is
 * already settled and lead to Settle, which takes a snapshot of the state before the match is
 * counted, hands it to one routine per mode and then to Finish. Finish reports the end, stores the
 * entry and raises OnMatchSettled. OpenDueChest has to run before the settlement: it refuses a
 * settled match, and Settle copies its answer into the entry.
 */
#include "match/MatchSettlement.h"

#include <cmath>

#include "common/CharacterData.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/ResultMatchFacts.h"
#include "match/ResultPlacing.h"
#include "match/TimeManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "progression/GromWheel.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// Finish drops the oldest entry beyond this number; EarningsFor then answers null for its match
// id.
constexpr size_t KeptMatches = 8;

PlayerStatsCloudDataController* Stats() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerStatsController : nullptr;
}

// The argument is a statistics entry as numbered by MatchRecords::StatsModeIndex: 0 hunt, 1 co-op,
// 2 survive, 3 bounty hunt. A missing controller reads as 0 plays, the same as a new player.
int Plays(int statsMode) {
  PlayerStatsCloudDataController* stats = Stats();
  return stats ? stats->GetModeData(statsMode).Play : 0;
}

void Attribution(const char* event) {
  if (AttributionController* attribution = AttributionController::Instance()) attribution->SendAttributionEvent(event);
}

// The match statistics line: what the local hero did in this match.
CloudCodeManager::SessionStatsValues ReadSessionStats() {
  CloudCodeManager::SessionStatsValues v;
  MainApp* app = MainApp::Instance();
  if (app) v.Mode = app->CurrentGameMode();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr) {
    v.Kills = xp->TotalKilledEnemies();
    v.Bosses = xp->TotalKilledCashBoss();
    v.Experience = xp->GetPlayerGainTotalXP();
    // Level 5 means 4 level-ups; levels 0 and 1 both give 0 instead of a negative count.
    v.LevelUps = xp->GetPlayerLevel() > 1 ? xp->GetPlayerLevel() - 1 : 0;
  }
  return v;
}
}  // namespace

MatchSettlement* MatchSettlement::Ensure() {
  if (MatchSettlement* live = Instance()) return live;
  return engine::GameObject::Create("MatchSettlement")->AddComponent<MatchSettlement>();
}

void MatchSettlement::Awake() {
  // A second instance fails to claim the singleton and must not install the reader.
  if (!ClaimInstance(this, true)) return;
  CloudCodeManager::SessionStatsReader = ReadSessionStats;
}

void MatchSettlement::OnDestroy() {
  // Tested before ReleaseInstance, while Instance() can still be this object. A duplicate that is
  // destroyed leaves the live instance's reader in place.
  if (Instance() == this) CloudCodeManager::SessionStatsReader = nullptr;
  ReleaseInstance(this);
}

// The game manager's id wins whenever there is a game manager, even if that id is empty; the app's
// session id is only the fallback.
std::string MatchSettlement::CurrentMatchId() {
  if (GameManager* gm = GameManager::Instance()) return gm->CurrentSessionID;
  MainApp* app = MainApp::Instance();
  return app ? app->SessionID() : std::string();
}

// The pointer leads into the stored list and may dangle once Finish adds or drops an entry, so
// copy whatever must last longer.
const MatchEarnings* MatchSettlement::EarningsFor(const std::string& matchId) const {
  if (matchId.empty()) return nullptr;
  for (const MatchEarnings& e : _settled)
    if (e.MatchId == matchId) return &e;
  return nullptr;
}

// Pays the rule's reward for each step of the boss's life taken, measured in percent. With maxLife
// 1000 and currentLife 345, 655 is taken, which the integer division turns into 65 percent;
// GetStepCount then gives the number of rewards. A maxLife of 0 returns early, before it could be
// a divisor.
float MatchSettlement::BountyShare(const PiggyBankModeRewardingData& rule, int currentLife, int maxLife) {
  if (maxLife <= 0 || rule.Step <= 0) return 0;
  // The wide type keeps taken * 100 from overflowing an int, which would happen from about 21.5
  // million life. A negative currentLife counts as 0, so the percentage stops at 100.
  const long long taken = static_cast<long long>(maxLife) - (currentLife < 0 ? 0 : currentLife);
  if (taken <= 0) return 0;
  const int percent = static_cast<int>(taken * 100 / maxLife);
  return rule.Reward * static_cast<float>(rule.GetStepCount(percent));
}

// Works from its arguments alone, without reading any manager. No value means that the mode has no
// piggy share or the boss's life is unknown; 0 means that the mode has one but nothing was earned
// or no rule was found.
std::optional<float> MatchSettlement::PiggyShare(const std::optional<PiggyBankModeRewardingData>& rule,
                                                 const PiggyFacts& facts) {
  switch (facts.Mode) {
    case Enums::GameMode::Hunt:
      if (!rule) return 0.0f;
      // Places count from 0, so only the first place is paid, and an unplaced -1 gets nothing.
      return facts.HuntPlace == 0 ? rule->Reward : 0.0f;
    case Enums::GameMode::Coop:
      if (!rule) return 0.0f;
      return rule->Reward * static_cast<float>(rule->GetStepCount(facts.CoopWave));
    case Enums::GameMode::SurvivorIO:
      if (!rule) return 0.0f;
      return rule->Reward * static_cast<float>(rule->GetStepCount(facts.ElapsedSeconds));
    case Enums::GameMode::BounterHunter:
      // Tested before the rule, so an unknown boss life gives no value even when the rule is
      // missing too.
      if (!facts.BossCurrentLife) return std::nullopt;
      if (!rule) return 0.0f;
      return BountyShare(*rule, *facts.BossCurrentLife, facts.BossMaxLife);
    default:
      return std::nullopt;
  }
}

// Gathers the facts of every mode and leaves it to PiggyShare to read the ones its mode needs. The
// result includes the bank's own reward multiplier but not the match's dollar multiplier, which is
// applied later.
float MatchSettlement::CurrentPiggyShare(Enums::GameMode mode, int huntPlace) const {
  PiggyFacts facts;
  facts.Mode = mode;
  facts.HuntPlace = huntPlace;
  facts.CoopWave = ResultMatchFacts::CoopWave();
  if (TimeManager* clock = TimeManager::Instance()) facts.ElapsedSeconds = clock->ElapsedTime();
  if (std::optional<BossLifeFacts> boss = ResultMatchFacts::Boss()) {
    facts.BossCurrentLife = boss->CurrentLife;
    facts.BossMaxLife = boss->MaxLife;
  }
  std::optional<PiggyBankModeRewardingData> rule;
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    rule = remote->PiggyBankData.GetCurrentModeData(mode);
  CloudSaveController* hub = CloudSaveController::Instance();
  const float multiplier =
      hub && hub->PiggyBankController ? hub->PiggyBankController->PiggyBankData.Data.RewardMultiplier : 1.0f;
  const float share = PiggyShare(rule, facts).value_or(0.0f) * multiplier;
  // A record or rule that does not read as a finite, non-negative amount earns nothing.
  if (!(share >= 0 && share < 1e9f)) {
    // NaN ends up here as well: every comparison with it is false, so the negated range test
    // catches it together with negative amounts and those of 1e9 or more.
    engine::Debug::LogError("Piggy share {0} is not a dollar amount; counted as 0", share);
    return 0;
  }
  return share;
}

// True only when the chest panel was opened by this call. A second call for the same match returns
// false, even if the first one found no reward manager, because the id is noted before the manager
// is looked up.
bool MatchSettlement::OpenDueChest() {
  const std::string matchId = CurrentMatchId();
  if (matchId.empty() || IsSettled(matchId) || _chestCheckedMatchId == matchId) return false;
  // The check counts a due chest as offered: once per match.
  _chestCheckedMatchId = matchId;
  RewardManager* rewards = RewardManager::Instance();
  if (!rewards || !rewards->EndGameChestAvailable()) return false;
  // Settle compares this id with its own to set ChestDue, so a chest from an earlier match does
  // not carry over.
  _chestDueMatchId = matchId;
  rewards->EndGameChestRewardPanelOpen();
  return true;
}

void MatchSettlement::SettleForResult() {
  if (IsSettled(CurrentMatchId())) return;
  // The -1 is a filler: Settle uses the place argument only for the tutorial kind.
  Settle(Kind::Result, -1);
}

void MatchSettlement::SettleTutorial(int place) {
  if (IsSettled(CurrentMatchId())) return;
  Settle(Kind::Tutorial, place);
}

void MatchSettlement::SettleLeftMatch() {
  const std::string matchId = CurrentMatchId();
  GameManager* gm = GameManager::Instance();
  if (matchId.empty() || IsSettled(matchId) || !gm || !gm->HasMatchStarted()) return;
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  if (mode != Enums::GameMode::Hunt && mode != Enums::GameMode::Coop && mode != Enums::GameMode::SurvivorIO &&
      mode != Enums::GameMode::BounterHunter)
    return;
  engine::Debug::Log("Match {0} is left without its result; settling it", matchId);
  // A started match that is no longer active has reached its end, so it is settled as a normal
  // result. One still active is settled as Left, which means no placing in hunt and no end report
  // from Finish.
  Settle(gm->IsGameActive ? Kind::Left : Kind::Result, -1);
}

void MatchSettlement::Settle(Kind kind, int tutorialPlace) {
  MatchEarnings e;
  e.MatchId = CurrentMatchId();
  if (e.MatchId.empty()) {
    engine::Debug::LogWarning("No match id: nothing to settle");
    return;
  }
  MainApp* app = MainApp::Instance();
  // The tutorial kind overrides the app's mode, so the switch below reaches SettleTutorialMatch
  // whatever the app reports.
  e.Mode =
      kind == Kind::Tutorial ? Enums::GameMode::IntroTutorial : (app ? app->CurrentGameMode() : Enums::GameMode::Hunt);
  e.Ended = kind != Kind::Left;
  e.ChestDue = _chestDueMatchId == e.MatchId;
  // The multiplier and the counts are read before the mode routine runs, because those routines
  // raise the match count and SettleHunt resets the multiplier data. Reading them later would
  // describe the state after this match.
  e.Multiplier = PlayerPrefsManager::USDMultiply();
  e.FinishedBefore = MatchRecords::TotalPlayedMatchCount();
  e.SurvivePlaysBefore = Plays(2);
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->BankDataController) e.BankTrophies = hub->BankDataController->GetBankData(Enums::RewardType::Trophy);
  if (hub && hub->PlayerBasicDataController) e.TutorialState = hub->PlayerBasicDataController->GetTutorialState();
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  e.HasLocalHero = hero != nullptr;
  if (hero) e.HeroName = hero->GetPlayerName();
  if (PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr) {
    e.Score = xp->GetPlayerGainTotalXP();
    e.Level = xp->GetPlayerLevel();
  }
  switch (e.Mode) {
    case Enums::GameMode::Coop:
      SettleCoop(e, hero);
      break;
    case Enums::GameMode::SurvivorIO:
    case Enums::GameMode::BounterHunter:
      SettleSurvive(e, hero);
      break;
    case Enums::GameMode::IntroTutorial:
      SettleTutorialMatch(e, hero, tutorialPlace);
      break;
    default:
      // The null tells SettleHunt not to place the player; it then looks up the player object
      // itself for the name and dollars.
      SettleHunt(e, hero, kind == Kind::Left ? nullptr : local);
      break;
  }
  Finish(std::move(e));
}

// Fills in the dollar fields of the entry and sets the flag for the last session; the payment
// itself is made by CreditDollars. With 12 match dollars, a share of 3 and a multiplier of 2,
// CreditedDollars becomes (12 + 3) * 2 = 30.
void MatchSettlement::Dollars(MatchEarnings& e, Player* hero, const std::string& name, bool withShare) {
  PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  e.MatchDollars = xp ? xp->GetPlayerUSDIncome() : 0.0f;
  // NaN, infinite and negative incomes count as 0, so they cannot spread into the sum below.
  if (!std::isfinite(e.MatchDollars) || e.MatchDollars < 0) e.MatchDollars = 0;
  // The hunt share depends on e.Place, so the place must be set before this routine is called.
  if (withShare) e.PiggyShare = CurrentPiggyShare(e.Mode, e.Place);
  if (!e.DollarsShown()) return;
  engine::Debug::Log("Player Gained USD for killing boss on level complete. Adding usd to player: {0}", name);
  PlayerPrefsManager::SetUsdGainedOnLastSession(true);
  if (withShare) e.CreditedDollars = (e.MatchDollars + e.PiggyShare) * static_cast<float>(e.Multiplier);
}

void MatchSettlement::SettleHunt(MatchEarnings& e, Player* hero, PlayerNetworkObject* local) {
  // Read before GameCompleted is called for this match, since the reward roll and the attribution
  // events below depend on the earlier count.
  e.PlaysBefore = Plays(0);
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->WelcomeOfferDataController &&
      !hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstGamePlayed) {
    hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstGamePlayed = true;
    hub->WelcomeOfferDataController->SavePlayerWelcomeOfferData();
  }
  // A match left before its end is not placed: no place rewards.
  PlayerNetworkObject* placed = nullptr;
  if (local) {
    // One call gives both results: the place is returned and the placed player's object is written
    // through the pointer.
    e.Place = ResultPlacing::PlaceLocalPlayer(&placed).Place;
  } else if (MainApp* app = MainApp::Instance()) {
    placed = app->GetPlayerNetworkData(net::PlayerRef::None());
  }
  Player* placedHero = placed ? placed->GetPlayer() : nullptr;
  // Places count from 0: place 1 with a living hero is still a "Victory", place 2 is "Defeated",
  // and a dead hero is "Defeated" in any place.
  if (!placed)
    e.CompletionType = "No Local Player network Object";
  else if (!placedHero)
    e.CompletionType = "No Local Player";
  else
    e.CompletionType = placedHero->IsDead() || e.Place > 1 ? "Defeated" : "Victory";
  PlayerStatsController* profile = PlayerStatsController::Instance();
  if (e.Place != -1) {
    // One roll: the amounts shown, counted and granted are the same.
    engine::Debug::Log("Rewarding player: {0}", e.Place);
    e.Roll = RewardManager::Ensure()->RollEndGameRewards(e.PlaysBefore, e.Place);
    e.Trophies = e.Roll.Trophies;
    e.BattleTokens = e.Roll.BattleTokens;
    if (profile) profile->SetHighestTrophy(e.Trophies);
  }
  if (e.Place == 0 && profile) profile->IncreaseHuntModeFirstPlaceCount();
  if (TimeManager* clock = TimeManager::Instance())
    if (profile) profile->IncreaseTotalPlayTime(clock->SecondsSinceStart());
  if (placed) {
    const float matchDollars =
        placedHero && placedHero->PlayerXPController() ? placedHero->PlayerXPController()->GetPlayerUSDIncome() : 0.0f;
    engine::Debug::Log("Level complete: ******** {0}", matchDollars);
    Dollars(e, placedHero, placed->PlayerName(), true);
  }
  if (hub && hub->PlayerBasicDataController) {
    hub->PlayerBasicDataController->SetFirstMatchCompleted();
    hub->PlayerBasicDataController->SavePlayerBasicData();
  }
  MainApp* app = MainApp::Instance();
  // The played character, the dollars and the session statistics are handled only when this hero
  // belongs to the local player.
  if (hero && app && app->IsLocalPlayer(hero)) {
    if (const CharacterData* data = hero->GetCharacterData())
      if (profile) profile->AddMostPlayedCharacter(data->CharacterName);
    CreditDollars(e);
    SendSessionStats(e.MatchId);
  }
  if (e.Place == -1) {
    engine::Debug::Log("Could not find player. There is something wrong. Check UILEvel complete Panel");
  } else {
    // Grants the roll made above without rolling again. The key is the match id plus a suffix, so
    // match "m1" gives "m1:ENDGAME", the same form the other modes use.
    if (RewardManager* rewards = RewardManager::Instance())
      rewards->GainEndGameRewards(e.Roll, false, e.MatchId + ":ENDGAME");
    engine::Debug::Log("Game Completed Panel. Player Order: {0}", e.Place);
    if (PlayerStatsCloudDataController* stats = Stats()) {
      stats->TrophyGained(Enums::GameMode::Hunt, e.Trophies, false);
      if (e.Mode == Enums::GameMode::Hunt) {
        if (e.PlaysBefore == 0) Attribution(AttributionConstants::tutorialgame2_end);
        if (e.PlaysBefore == 1) Attribution(AttributionConstants::tutorialgame3_end);
      }
      // The first two places, 0 and 1, count as a win in the statistics, matching e.Won below.
      stats->GameCompleted(Enums::GameMode::Hunt, e.Place < 2, 1);
    }
  }
  // An abandoned match has no place and so skipped the GameCompleted call above; here it is
  // counted as a lost hunt.
  if (!e.Ended)
    if (PlayerStatsCloudDataController* stats = Stats()) stats->GameCompleted(Enums::GameMode::Hunt, false, 1);
  // The lower bound is needed because an unplaced -1 is also less than 2.
  e.Won = e.Place >= 0 && e.Place < 2;
  GromWheel::ResetUSDMultiplyData();
  PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + 1);
  // Read again after the counting, so the entry holds the play count from both sides of this
  // match.
  e.PlaysAfter = Plays(0);
}

void MatchSettlement::SettleCoop(MatchEarnings& e, Player* hero) {
  e.PlaysBefore = Plays(1);
  if (e.PlaysBefore == 0) Attribution(AttributionConstants::coopmode_end);
  // Without a hero nothing is credited or counted, and the play count stays the same on both
  // sides. The entry still goes to Finish, which stores it but makes no end report.
  if (!hero) {
    e.CompletionType = "No Local Player";
    e.PlaysAfter = e.PlaysBefore;
    return;
  }
  e.CompletionType = "Victory";
  Dollars(e, hero, hero->GetPlayerName(), true);
  PlayerXPController* xp = hero->PlayerXPController();
  // The incomes were credited wave by wave during the match.
  e.Trophies = xp ? xp->PlayerCurrentTrophyIncome() : 0;
  e.BattleTokens = xp ? xp->PlayerCurrentBattleTokenIncome() : 0;
  CreditDollars(e);
  e.Wave = ResultMatchFacts::CoopWave();
  // The comparison is strict: ending exactly on the wave CoopWonAboveWave is not a win.
  e.Won = e.Wave > CoopWonAboveWave;
  PlayerStatsCloudDataController* stats = Stats();
  // Only the statistics are told about the trophies; unlike SettleSurvive, no reward bundle is
  // granted here, as that would pay the wave incomes a second time.
  if (stats) stats->TrophyGained(Enums::GameMode::Coop, e.Trophies, false);
  PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + 1);
  if (stats) stats->GameCompleted(Enums::GameMode::Coop, e.Won, 1);
  MainApp* app = MainApp::Instance();
  if (app && app->IsLocalPlayer(hero)) SendSessionStats(e.MatchId);
  e.PlaysAfter = Plays(1);
}

void MatchSettlement::SettleSurvive(MatchEarnings& e, Player* hero) {
  const Enums::GameMode mode = e.Mode;
  e.PlaysBefore = Plays(MatchRecords::StatsModeIndex(mode));
  if (mode == Enums::GameMode::SurvivorIO && e.PlaysBefore == 0) Attribution(AttributionConstants::events_mode1_end);
  if (!hero) {
    e.CompletionType = "No Local Player";
    e.PlaysAfter = e.PlaysBefore;
    return;
  }
  e.CompletionType = SurviveCompletionType(e.Level);
  Dollars(e, hero, hero->GetPlayerName(), true);
  e.Trophies = ResultMatchFacts::Earnings(Enums::RewardType::Trophy);
  e.BattleTokens = ResultMatchFacts::Earnings(Enums::RewardType::BattleToken);
  PlayerXPController* xp = hero->PlayerXPController();
  // A win means reaching the maximum level. A hero without an XP controller has not won.
  e.Won = xp && xp->GetPlayerLevel() >= xp->MaxLevel();
  if (PlayerStatsCloudDataController* stats = Stats()) {
    stats->TrophyGained(mode, e.Trophies, false);
    stats->GameCompleted(mode, e.Won, 1);
  }
  // Trophies and battle tokens go into one bundle, so a single GainReward call under one match key
  // grants both. An amount of 0 adds no entry.
  SingleRewardContent bundle;
  bundle.RewardContentType = Enums::RewardContentType::Box;
  if (e.Trophies > 0) {
    bundle.Reward.push_back(SingleReward{Enums::RewardType::Trophy, float(e.Trophies), float(e.Trophies), 0});
    if (PlayerStatsController* profile = PlayerStatsController::Instance()) profile->SetHighestTrophy(e.Trophies);
  }
  if (e.BattleTokens > 0)
    bundle.Reward.push_back(
        SingleReward{Enums::RewardType::BattleToken, float(e.BattleTokens), float(e.BattleTokens), 0});
  RewardManager::Ensure()->GainReward(bundle, false, RewardManager::RewardSource::ENDGAME, e.MatchId + ":ENDGAME");
  MainApp* app = MainApp::Instance();
  if (app && app->IsLocalPlayer(hero)) {
    CreditDollars(e);
    RewardPlayerOnLevelComplete(app->SessionID());
    SendSessionStats(e.MatchId);
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  // If the hunt entry shows no plays yet, this match is the one that marks the first match as
  // completed. SettleHunt sets the same mark without this test.
  if (Plays(0) == 0 && hub && hub->PlayerBasicDataController) {
    hub->PlayerBasicDataController->SetFirstMatchCompleted();
    hub->PlayerBasicDataController->SavePlayerBasicData();
  }
  PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + 1);
  e.PlaysAfter = Plays(MatchRecords::StatsModeIndex(mode));
}

void MatchSettlement::SettleTutorialMatch(MatchEarnings& e, Player* hero, int place) {
  e.Place = place;
  e.CompletionType = "Victory";
  // The tutorial uses the hunt entry, number 0, and is also counted there below.
  e.PlaysBefore = Plays(0);
  TimeManager* clock = TimeManager::Instance();
  PlayerStatsController* profile = PlayerStatsController::Instance();
  if (clock && profile) profile->IncreaseTotalPlayTime(clock->SecondsSinceStart());
  if (hero) {
    const float matchDollars = hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerUSDIncome() : 0.0f;
    engine::Debug::Log("Level complete: ******** {0}", matchDollars);
    // No multiplier and no piggy share in the first match; the server's match reward pays it.
    Dollars(e, hero, hero->GetPlayerName(), false);
  }
  MainApp* app = MainApp::Instance();
  if (hero && app && app->IsLocalPlayer(hero)) {
    if (const CharacterData* data = hero->GetCharacterData())
      if (profile) profile->AddMostPlayedCharacter(data->CharacterName);
    // This server call takes the place of CreditDollars, which this routine does not call.
    RewardPlayerOnLevelComplete(e.MatchId);
    SendSessionStats(e.MatchId);
  }
  engine::Debug::Log("Rewarding player: {0}", place);
  RewardManager* rewards = RewardManager::Ensure();
  // Uses the play count read before GameCompleted, so the roll sees the count without this match.
  e.Roll = rewards->RollEndGameRewards(e.PlaysBefore, place);
  e.Trophies = e.Roll.Trophies;
  e.BattleTokens = e.Roll.BattleTokens;
  if (profile) profile->SetHighestTrophy(e.Roll.Trophies);
  e.Won = true;
  // Always counted as a won hunt, whatever place was passed in.
  if (PlayerStatsCloudDataController* stats = Stats()) stats->GameCompleted(Enums::GameMode::Hunt, true, 1);
  // What the panel shows is granted: its trophies and battle tokens (with the energy they cost).
  SingleRewardContent shown;
  shown.RewardContentType = Enums::RewardContentType::Box;
  // Copies only these three reward types; any other entry of the roll is left out of the grant.
  for (const SingleReward& entry : e.Roll.Bundle.Reward)
    if (entry.RewardType == Enums::RewardType::Trophy || entry.RewardType == Enums::RewardType::BattleToken ||
        entry.RewardType == Enums::RewardType::TokenBoost)
      shown.Reward.push_back(entry);
  // A roll that found no tier grants nothing, though the entry is still filled in and settled.
  if (e.Roll.TierFound) rewards->GainReward(shown, false, RewardManager::RewardSource::ENDGAME, e.MatchId + ":ENDGAME");
  engine::Debug::Log("Game Completed Panel. Player Order: {0}", place);
  e.PlaysAfter = Plays(0);
}

// Hands over the piggy share and the multiplier separately, not the finished CreditedDollars sum.
// Without a game manager nothing is credited.
void MatchSettlement::CreditDollars(const MatchEarnings& e) {
  if (GameManager* gm = GameManager::Instance()) gm->RewardPlayerUSD(e.PiggyShare, e.Multiplier);
}

void MatchSettlement::SendSessionStats(const std::string& matchId) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) return;
  // Raised before the request goes out, so listeners know about the call before it can be
  // answered. With no service there is neither an event nor a call.
  OnServerCall.Raise("sessionStats", matchId);
  code->CloudCodeSessionStats(matchId);
}

void MatchSettlement::RewardPlayerOnLevelComplete(const std::string& matchId) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) return;
  OnServerCall.Raise("rewardPlayer", matchId);
  code->CloudCodeRewardPlayerOnLevelComplete(matchId);
}

void MatchSettlement::Finish(MatchEarnings e) {
  // The service records the end and the result itself (cash-rally wins, micro task 0); once per
  // match id, as the settlement runs once.
  CloudCodeManager* code = CloudCodeManager::Instance();
  // A match that was left or had no local hero is not reported as ended, but it is still stored
  // and announced below.
  if (code && !e.MatchId.empty() && e.Ended && e.HasLocalHero) {
    OnServerCall.Raise("matchEnded", e.MatchId);
    code->CloudCodeMatchEnded(e.MatchId, e.Won);
  }
  // Stored before the event is raised, so a listener that asks EarningsFor for this match already
  // finds it. From here on e is moved from and must not be read.
  _settled.push_back(std::move(e));
  // Each call adds one entry, so removing one is enough: the ninth match pushes out the first.
  if (_settled.size() > KeptMatches) _settled.erase(_settled.begin());
  // A copy: a listener that settles again (or resets) cannot pull the value from under the others.
  const MatchEarnings settled = _settled.back();
  OnMatchSettled.Raise(settled);
}
