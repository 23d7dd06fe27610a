/*
 * Asks the cloud service to grant rewards, keeps its replies and shows what was credited in the
 * reward panel. Grants go through the coroutine RewardPlayer, which sends a source and a key, then
 * records the answer, raises an event for the outcome and, if asked, opens or closes the panel.
 * The last-grant flags, the displayed values and the new-hero list are shared by all grants and
 * overwritten by the next, so they must be read before another one starts. End-game rewards and
 * chests are worked out here first, from the design data, the match count and the energy balance,
 * and then take the same path.
 */
#include "progression/RewardManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Random.h"
#include "progression/ChestInfo.h"
#include "progression/ChestRewardUI.h"
#include "progression/CreateReward.h"
#include "progression/RewardPanel.h"
#include "records/BankBatchData.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudCodeManager.h"
#include "services/GromvarAnalyticsController.h"

namespace {
int Truncate(float v) { return engine::SaturatingToInt(v); }

// May be null, and so may the controllers it holds; callers test both before use.
CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// The chest intervals, used alternately: +3 after an even count of chests, +2 after an odd one.
constexpr int ChestRewardAdd[2] = {2, 3};
}  // namespace

const char* RewardManager::SourceName(RewardSource source) {
  switch (source) {
    case RewardSource::SP:
      return "SP";
    case RewardSource::QUESTS:
      return "QUESTS";
    case RewardSource::ENDGAME:
      return "ENDGAME";
    case RewardSource::OTHER:
      return "OTHER";
    case RewardSource::REWARDLADDER:
      return "REWARDLADDER";
    case RewardSource::BESTIARY:
      return "BESTIARY";
    case RewardSource::CHEST:
      return "CHEST";
    case RewardSource::IAP:
      return "IAP";
    case RewardSource::TROPHYROAD:
      return "TROPHYROAD";
  }
  return "?";
}

void RewardManager::Awake() {
  ClaimInstance(this, true);
  // The chest panel only asks; the chest is the service's to grant.
  _requests += RewardRequests::OnChestClaimRequested.Subscribe(this, [this] { ChestOpen(); });
}

void RewardManager::OnDestroy() {
  _requests.Clear();
  ReleaseInstance(this);
}

::RewardPanel* RewardManager::Panel() {
  // Created on first use under this object's transform. The state queries below read the member
  // directly, so that asking whether a panel is open never creates one.
  if (!_panel) _panel = ::RewardPanel::Create(GetTransform());
  return _panel.Get();
}

::ChestRewardUI* RewardManager::ChestPanel() {
  if (!_chestPanel) _chestPanel = ::ChestRewardUI::Create(GetTransform());
  return _chestPanel.Get();
}

bool RewardManager::IsRewardPanelOpen() const { return _panel && _panel->State().Shown; }

bool RewardManager::IsChestPanelOpen() const { return _chestPanel && _chestPanel->State().Shown; }

RewardManager* RewardManager::Ensure() {
  if (RewardManager* live = Instance()) return live;
  return engine::GameObject::Create("RewardManager")->AddComponent<RewardManager>();
}

// Zero when the bank record is not there, which caps battle tokens at zero in the end-game rolls.
float RewardManager::EnergyBalance() {
  CloudSaveController* hub = Hub();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(Enums::RewardType::TokenBoost) : 0.0f;
}

void RewardManager::GainReward(SingleRewardContent reward, bool isAnimate, RewardSource rewardSource,
                               const std::string& grantKey) {
  // The pending rank is taken and reset to -1 in one step, so a rank set by GainEndGameRewards
  // reaches this grant only and can't leak into a later chest or quest.
  int rank = -1;
  std::swap(rank, _pendingRank);
  _grant = RewardPlayer(std::move(reward), rewardSource, grantKey, rank, isAnimate);
}

void RewardManager::GainSeasonEnd(int season) { _grant = SeasonEndGrants(season); }

// Claims both tracks one after the other, for season 7 under the keys "7/0" and "7/1", without
// animation, then shows everything paid in one box. Each result is read from the shared members
// right after its await, because the next RewardPlayer call overwrites them.
engine::Task<void> RewardManager::SeasonEndGrants(int season) {
  std::vector<SingleReward> paid;
  bool any = false;
  for (int track : {0, 1}) {
    co_await RewardPlayer({}, RewardSource::SP, std::to_string(season) + "/" + std::to_string(track), -1, false)
        .Guard(this);
    // A refused or replayed grant leaves _shownReward as it was, so reading it here would add an
    // older reward to the box.
    if (!_lastGrantPaid || _lastGrantReplayed) continue;
    any = true;
    paid.insert(paid.end(), _shownReward.Reward.begin(), _shownReward.Reward.end());
  }
  if (!any) co_return;
  SingleRewardContent shown;
  shown.RewardContentType = Enums::RewardContentType::Box;
  shown.Reward = std::move(paid);
  // After the loop the values belong to a single track at most; they are rebuilt to match the
  // merged list entry by entry.
  _gainRewardValues.clear();
  for (const SingleReward& entry : shown.Reward) _gainRewardValues.push_back(entry.MaxAmount);
  // The second track may have been refused or replayed after the first was paid, so the flags are
  // set again to describe the payout as a whole.
  _lastGrantPaid = true;
  _lastGrantReplayed = false;
  AnimateReward(shown, false);
}

// Snapshot of the hero ids in the record, later compared against by NoteNewHeroes. Ids that are
// missing or don't parse as a number are left out.
std::vector<int> RewardManager::OwnedHeroes() {
  std::vector<int> ids;
  CloudSaveController* hub = Hub();
  if (!hub || !hub->HeroProgressDataController) return ids;
  for (const HeroProgress& h : hub->HeroProgressDataController->GetPlayerCharacterDatas()) {
    int id = 0;
    if (h.ID && engine::TryParseInt(*h.ID, id)) ids.push_back(id);
  }
  return ids;
}

// A credited hero-token entry counts as an unlock only if the hero was not owned before and the
// record holds it now; tokens for a hero still locked don't count. The check against
// _newHeroGainIds keeps a hero named twice in one reward from being counted twice in the
// statistics.
void RewardManager::NoteNewHeroes(const std::vector<SingleReward>& credited, const std::vector<int>& ownedBefore) {
  CloudSaveController* hub = Hub();
  HeroesProgressCloudSaveDataController* heroes = hub ? hub->HeroProgressDataController : nullptr;
  if (!heroes) return;
  for (const SingleReward& r : credited) {
    const int id = r.RewardID;
    if (r.RewardType != Enums::RewardType::CharacterToken || id < 0 ||
        std::find(ownedBefore.begin(), ownedBefore.end(), id) != ownedBefore.end() ||
        std::find(_newHeroGainIds.begin(), _newHeroGainIds.end(), id) != _newHeroGainIds.end() ||
        !heroes->IsHaveCharacter(id))
      continue;
    if (hub->PlayerStatsController) hub->PlayerStatsController->HeroUnlocked();
    _newHeroGainIds.push_back(id);
  }
}

// Rolls one value per entry, in the same order as the reward's list. USD keeps its fraction; other
// types become whole numbers.
void RewardManager::UpdateGainRewardValues(const SingleRewardContent& reward) {
  _gainRewardValues.clear();
  for (const SingleReward& entry : reward.Reward) {
    const float roll = engine::Random::Range(entry.MinAmount, entry.MaxAmount);
    _gainRewardValues.push_back(entry.RewardType == Enums::RewardType::USD ? roll : static_cast<float>(Truncate(roll)));
  }
}

void RewardManager::AnimateResponseReward(const SingleRewardContent& reward, RewardSource rewardSource,
                                          int trackIndex) {
  // The service granted it already; its re-read of the heroes counts the unlocks.
  SendRewardAnalytics(reward, rewardSource, trackIndex);
  _gainRewardValues.clear();
  // Cleared so that heroes unlocked by an earlier grant are not presented as new with this reward.
  _newHeroGainIds.clear();
  for (const SingleReward& entry : reward.Reward) _gainRewardValues.push_back(entry.MaxAmount);
  AnimateReward(reward, false);
}

// Unlike GainReward, this passes no rank and leaves a pending one untouched; the caller's extra
// fields go along with the request.
void RewardManager::GainKeyedReward(SingleRewardContent reward, bool isAnimate, RewardSource rewardSource,
                                    std::string grantKey, engine::Json extra) {
  _grant = RewardPlayer(std::move(reward), rewardSource, std::move(grantKey), -1, isAnimate, std::move(extra));
}

// Runs one grant from request to display. The reward passed in supplies the name and the kind of
// box; the amounts credited and shown come from the service's reply. Each way out records its
// status and, when isAnimate is set, opens or closes the panel, so a screen waiting for the
// panel's close event is not left hanging.
engine::Task<void> RewardManager::RewardPlayer(SingleRewardContent reward, RewardSource rewardSource,
                                               std::string grantKey, int rank, bool isAnimate, engine::Json extra) {
  _lastGrantPaid = false;
  _lastGrantStatus = 0;
  _lastGrantReplayed = false;
  CloudCodeManager* code = CloudCodeManager::Instance();
  // Fields are set by name below, which needs a JSON object; any other value is replaced by an
  // empty one.
  if (!extra.is_object()) extra = engine::Json::object();
  std::string key = grantKey;
  if (rewardSource == RewardSource::ENDGAME) {
    const std::string suffix = ":ENDGAME";
    // "m42:ENDGAME" is sent as "m42", while a key consisting of the suffix alone stays whole. The
    // answer is still stored under the untrimmed grantKey, so callers look it up with the key they
    // passed.
    if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
      key.resize(key.size() - suffix.size());
    // With a known rank only the rank is sent and the amounts rolled on this side stay out of the
    // request.
    if (rank >= 0) {
      extra["rank"] = rank;
    } else {
      // The modes without tiers: their counters, within the mode's rule on the service.
      int trophies = 0, tokens = 0;
      // Entries of a type are added up and negative ones count as zero: trophies of 8 and -5 are
      // sent as 8.
      for (const SingleReward& entry : reward.Reward) {
        if (entry.RewardType == Enums::RewardType::Trophy) trophies += std::max(0, Truncate(entry.MaxAmount));
        if (entry.RewardType == Enums::RewardType::BattleToken) tokens += std::max(0, Truncate(entry.MaxAmount));
      }
      extra["trophies"] = trophies;
      extra["battleTokens"] = tokens;
    }
  }
#if GAME_DEVELOPER_BUILD
  if (rewardSource == RewardSource::OTHER) extra["rewards"] = engine::json::WriteValue(reward.Reward);
#endif
  if (!code || key.empty()) {
    engine::Debug::LogError("Reward of source {0} not granted: {1}", SourceName(rewardSource),
                            code ? "the grant names no key" : "no cloud-code client");
    // Status 0 marks a grant that never reached the service. Without a key there is nothing to
    // file the answer under.
    if (!grantKey.empty()) NoteAnswer(grantKey, GrantAnswer{false, 0, {}});
    OnRewardRefused.Raise(rewardSource, key, 0);
    if (isAnimate) ClosePanel();
    co_return;
  }
  // Must be taken before the call: the hero record is re-read during it, and afterwards old and
  // new heroes can't be told apart.
  const std::vector<int> ownedBefore = OwnedHeroes();
  CloudCodeManager::GrantOutcome outcome =
      co_await code->CloudCodeGrantReward(SourceName(rewardSource), key, std::move(extra)).Guard(this);
  _lastGrantStatus = outcome.Status;
  if (!outcome.Granted) {
    NoteAnswer(grantKey, GrantAnswer{false, outcome.Status, {}});
    OnRewardRefused.Raise(rewardSource, key, outcome.Status);
    // Nothing to show: the panel that was asked for closes at once, so the screens waiting for it
    // (the result after a chest) go on.
    if (isAnimate) ClosePanel();
    co_return;
  }
  _lastGrantPaid = true;
  // The service's count replaces the local one. This stands ahead of the replay check so that a
  // repeated claim also brings the local count back in line.
  if (outcome.ChestsOpened) PlayerPrefsManager::SetOpenGameEndChestCount(*outcome.ChestsOpened);
  if (outcome.Replayed) {
    // Paid by an earlier call with this key (a resend, a second tap that got through): the panels
    // waiting for it go on, but nothing is shown, counted or reported as new.
    _lastGrantReplayed = true;
    _newHeroGainIds.clear();
    engine::Debug::Log("Reward {0} {1} was granted before; nothing new", SourceName(rewardSource), key);
    // A replay is stored as paid, with its rewards, so AnswerFor can still tell what the key
    // brought.
    NoteAnswer(grantKey, GrantAnswer{true, outcome.Status, outcome.Rewards, true});
    OnRewardReplayed.Raise(rewardSource, key);
    if (isAnimate) ClosePanel();
    co_return;
  }
  SingleRewardContent credited;
  credited.Name = reward.Name;
  // Shown as asked for (a single card, or the chest of its kind); an empty request is a box.
  credited.RewardContentType = reward.Reward.empty() ? Enums::RewardContentType::Box : reward.RewardContentType;
  credited.Reward = outcome.Rewards;
  // Has to come before NoteNewHeroes, which appends to this list and also searches it for
  // duplicates.
  _newHeroGainIds.clear();
  // The heroes were re-read: those the record holds now and did not before are unlocks.
  NoteNewHeroes(outcome.Rewards, ownedBefore);
  _gainRewardValues.clear();
  for (const SingleReward& entry : credited.Reward) _gainRewardValues.push_back(entry.MaxAmount);
  SendRewardAnalytics(credited, rewardSource, -1);
  // Stored before the granted event goes out, so its listeners can already find the answer by key.
  NoteAnswer(grantKey, GrantAnswer{true, outcome.Status, credited.Reward});
  OnRewardGranted.Raise(credited, rewardSource, grantKey);
  // Set even when nothing is animated, since SeasonEndGrants collects each track's rewards from
  // here.
  _shownReward = credited;
  if (isAnimate) AnimateReward(credited, false);
}

// Adds up the entries of one type, since a reward may list it more than once: 5 and 3 trophies
// give 8. A type that was not credited gives 0.
float RewardManager::GrantAnswer::Amount(Enums::RewardType type) const {
  float sum = 0;
  for (const SingleReward& r : Credited)
    if (r.RewardType == type) sum += r.MaxAmount;
  return sum;
}

// Null when the key was not answered or its answer has been pushed out. The pointer leads into
// _answers and may dangle after the next NoteAnswer, so copy what must outlast another grant.
const RewardManager::GrantAnswer* RewardManager::AnswerFor(const std::string& grantKey) const {
  for (const auto& [key, answer] : _answers)
    if (key == grantKey) return &answer;
  return nullptr;
}

// Keeps the eight latest answers, one per key. A repeated key drops its old entry first and moves
// to the end, so the entry erased from the front is the oldest. The event comes last, when
// AnswerFor already finds the answer.
void RewardManager::NoteAnswer(const std::string& grantKey, GrantAnswer answer) {
  constexpr size_t kept = 8;
  std::erase_if(_answers, [&](const auto& entry) { return entry.first == grantKey; });
  _answers.emplace_back(grantKey, std::move(answer));
  if (_answers.size() > kept) _answers.erase(_answers.begin());
  OnGrantAnswered.Raise(grantKey);
}

void RewardManager::SendRewardAnalytics(const SingleRewardContent& reward, RewardSource rewardSource,
                                        int seasonPassTrackIndex) {
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->RewardCollect(reward, static_cast<int>(rewardSource), seasonPassTrackIndex);
}

// With isFake the values are rolled here from the entries' ranges; otherwise the caller must have
// filled _gainRewardValues to match this reward, or the panel shows those of an earlier one.
void RewardManager::AnimateReward(const SingleRewardContent& reward, bool isFake) {
  if (isFake) UpdateGainRewardValues(reward);
  _shownReward = reward;
  std::vector<::RewardPanel::HeroTokens> heroes;
  CloudSaveController* hub = Hub();
  if (HeroesProgressCloudSaveDataController* records = hub ? hub->HeroProgressDataController : nullptr) {
    for (const SingleReward& entry : reward.Reward) {
      if (entry.RewardType != Enums::RewardType::CharacterToken) continue;
      // Reads the hero's held tokens from the record as it stands now, together with the number
      // required, for the panel's hero entries.
      const HeroProgress held = records->GetPlayerCharacterData(std::to_string(entry.RewardID));
      heroes.push_back({entry.RewardID, held.Token, records->GetCharacterTokenReqValue(entry.RewardID)});
    }
  }
  ::RewardPanel* panel = Panel();
  panel->Show(reward, _gainRewardValues, _newHeroGainIds, heroes);
  // Reading the flag also resets it, so only the reward that follows ChestOpen opens as a chest by
  // itself.
  if (std::exchange(_openChestWhenShown, false)) panel->ChestOpenAnimated();
}

::ChestInfo* RewardManager::ChestInfo() {
  if (!_chestInfo) _chestInfo = ::ChestInfo::Create(GetTransform());
  return _chestInfo.Get();
}

void RewardManager::ClaimReward() {
  if (_panel) _panel->ClaimReward();
}

// Raises the close event exactly once, through the panel if it is shown and directly if not, so
// waiting screens go on even when no panel appeared. Dropping the chest flag keeps a refused chest
// from making the next, unrelated reward open by itself.
void RewardManager::ClosePanel() {
  _openChestWhenShown = false;
  if (_panel && _panel->State().Shown) {
    _panel->Close();  // raises OnCloseRewardPanel
    return;
  }
  OnCloseRewardPanel.Raise();
}

// Searches from the back for the last tier whose start count has been reached, which relies on the
// tiers being sorted by ascending StartGameCount. With starts 0, 5 and 10, a count of 7 picks the
// tier starting at 5. Null if there is no design data or the count lies below every start.
const EndGameRewardsData* RewardManager::SelectTier(int playerTotalMatchCount) {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return nullptr;
  const std::vector<EndGameRewardsData>& tiers = data->Content().EndGameRewards;
  for (size_t i = tiers.size(); i-- > 0;)
    if (tiers[i].StartGameCount <= playerTotalMatchCount) return &tiers[i];
  return nullptr;
}

// Rolls an amount for the first entry of the type without granting it. Each call rolls afresh, so
// the result need not match RollEndGameRewards. Battle tokens are capped by energy: a roll of 12
// with 7 energy gives 7.
float RewardManager::GetGainEndGameRewards(Enums::RewardType type, int playerTotalMatchCount, int rank) {
  const EndGameRewardsData* tier = SelectTier(playerTotalMatchCount);
  if (!tier) return 0;
  if (rank < 0 || static_cast<size_t>(rank) >= tier->EndGameRewards.size()) {
    engine::Debug::LogError("End-game rewards: rank {0} is outside the tier's {1} ranks; nothing to show", rank,
                            tier->EndGameRewards.size());
    return 0;
  }
  for (const SingleReward& entry : tier->EndGameRewards[rank].Reward) {
    if (entry.RewardType != type) continue;
    const float r = engine::Random::Range(entry.MinAmount, entry.MaxAmount);
    if (type == Enums::RewardType::BattleToken) {
      const float e = EnergyBalance();
      return e < r ? e : r;
    }
    return r;
  }
  return 0;
}

// Rolls the whole bundle once so that the same amounts can be shown and passed to
// GainEndGameRewards. On a missing tier or a bad rank the bundle stays empty and TierFound false,
// which later keeps a rank out of the request.
RewardManager::EndGameRoll RewardManager::RollEndGameRewards(int playerTotalMatchCount, int rank) {
  EndGameRoll roll;
  roll.Bundle.RewardContentType = Enums::RewardContentType::Box;
  const EndGameRewardsData* tier = SelectTier(playerTotalMatchCount);
  if (!tier) return roll;
  if (rank < 0 || static_cast<size_t>(rank) >= tier->EndGameRewards.size()) {
    engine::Debug::LogError("End-game rewards: rank {0} is outside the tier's {1} ranks; nothing is granted", rank,
                            tier->EndGameRewards.size());
    return roll;
  }
  roll.TierFound = true;
  roll.Rank = rank;
  // Energy left for this match's battle tokens: each battle-token entry spends what it grants.
  float energy = EnergyBalance();
  bool trophySeen = false;
  bool tokenSeen = false;
  for (const SingleReward& entry : tier->EndGameRewards[rank].Reward) {
    const float r = engine::Random::Range(entry.MinAmount, entry.MaxAmount);
    if (entry.RewardType == Enums::RewardType::BattleToken) {
      // With 10 energy, rolls of 8 and 6 grant 8 and then 2, leaving 0. Each grant is paired with
      // an equal negative TokenBoost entry, which records the energy spent.
      const int h = Truncate(energy < r ? energy : r);
      energy -= static_cast<float>(h);
      roll.Bundle.Reward.push_back(SingleReward{Enums::RewardType::BattleToken, float(h), float(h), 0});
      roll.Bundle.Reward.push_back(SingleReward{Enums::RewardType::TokenBoost, float(-h), float(-h), 0});
      // The summary fields take the first entry of their type only; the bundle holds them all.
      if (!tokenSeen) roll.BattleTokens = h;
      tokenSeen = true;
      continue;
    }
    const float amount = entry.RewardType == Enums::RewardType::USD ? r : static_cast<float>(Truncate(r));
    roll.Bundle.Reward.push_back(SingleReward{entry.RewardType, amount, amount, entry.RewardID});
    if (entry.RewardType == Enums::RewardType::Trophy && !trophySeen) {
      roll.Trophies = Truncate(amount);
      trophySeen = true;
    }
  }
  return roll;
}

void RewardManager::GainEndGameRewards(const EndGameRoll& roll, bool isAnimate, const std::string& grantKey) {
  // Must directly precede GainReward, which takes the rank and resets it. A roll without a tier
  // passes -1, so its trophy and token counters are sent instead.
  _pendingRank = roll.TierFound ? roll.Rank : -1;
  GainReward(roll.Bundle, isAnimate, RewardSource::ENDGAME, grantKey);
}

void RewardManager::GainEndGameRewards(int playerTotalMatchCount, int rank, bool isAnimate) {
  GainEndGameRewards(RollEndGameRewards(playerTotalMatchCount, rank), isAnimate);
}

// Matches needed before the next chest, given how many were offered: 3 for none, then 6, 8, 11 and
// so on.
int RewardManager::ChestThreshold(int chestsOffered) {
  int threshold = 3;
  for (int i = 0; i < chestsOffered; ++i) threshold += (i % 2 == 0) ? ChestRewardAdd[1] : ChestRewardAdd[0];
  return threshold;
}

// Not a plain query: when a chest is due it raises the stored count and shows the chest picture,
// so call it once per match result. At 3 plays with none offered it returns true and the count
// becomes 1; at 4 plays the threshold is 6 and it returns false.
bool RewardManager::EndGameChestAvailable() {
  CloudSaveController* hub = Hub();
  const int plays = hub && hub->PlayerStatsController ? hub->PlayerStatsController->GetModeData(0).Play : 0;
  if (plays <= 2) return false;
  const int offered = PlayerPrefsManager::OpenGameEndChestCount();
  if (plays < ChestThreshold(offered)) return false;
  PlayerPrefsManager::SetOpenGameEndChestCount(offered + 1);
  ChestPanel()->ShowChestPicture();
  return true;
}

void RewardManager::EndGameChestRewardPanelOpen() { ChestPanel()->Open(); }

void RewardManager::ChestOpen(const std::string& grantKey) {
  // Also guarantees that _chestPanel exists for the close below.
  if (!IsChestPanelOpen()) return;
  _chestPanel->Close();
  // Set before the grant starts, because the outcome uses it up: AnimateReward opens the chest, or
  // ClosePanel clears the flag on a refusal or replay.
  _openChestWhenShown = true;
  // The count already includes this chest, as EndGameChestAvailable raised it when offering. Count
  // 1 gives the design data's first chest under key "1"; count 2 gives a random box under key "2".
  // The key never falls below "1", even for a count of 0.
  const int count = PlayerPrefsManager::OpenGameEndChestCount();
  // A chest is granted once under its number; the service decides whether it is due.
  GainGameChestReward(count == 1 ? 0 : -1, true, grantKey.empty() ? std::to_string(std::max(1, count)) : grantKey);
}

// A negative index asks for a random box, any other for that entry of the design data. Either way
// RewardPlayer shows the amounts the service credits, so the choice made here settles the name and
// the kind of chest displayed.
void RewardManager::GainGameChestReward(int index, bool isAnimate, const std::string& grantKey) {
  if (index < 0) {
    GainReward(CreateReward::RandomBox(Enums::RewardContentType::GameEndBox), isAnimate, RewardSource::CHEST, grantKey);
    return;
  }
  GameDataManager* data = GameDataManager::Instance();
  const std::vector<SingleRewardContent>* chests = data ? &data->Content().GameChestRewards.Rewards : nullptr;
  if (!chests || static_cast<size_t>(index) >= chests->size()) {
    // The design data promises a first chest; without one the random box stands in.
    engine::Debug::LogError("End-game chest {0} is not in the design data; granting a random chest", index);
    GainReward(CreateReward::RandomBox(Enums::RewardContentType::GameEndBox), isAnimate, RewardSource::CHEST, grantKey);
    return;
  }
  GainReward((*chests)[static_cast<size_t>(index)], isAnimate, RewardSource::CHEST, grantKey);
}
