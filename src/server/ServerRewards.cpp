/*
 * Turns reward entries into changes of the player's stored data. Resolve decides what a path step
 * or item gives, rolling a box table when the step has no list; Grant then credits that list,
 * sending dollars and bank counters through ChangeBalance and hero tokens into the heroes record.
 * Resolve changes nothing stored, so a caller can resolve first and charge or record a claim
 * before it calls Grant.
 */
#include "server/ServerRewards.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "platform/cloud/FunctionContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressData.h"
#include "records/RecordJson.h"
#include "server/ServerFacts.h"
#include "server/ServerRemoteConfig.h"

using GromvarConstants::CloudDataConstants;

// Joins the bank record's key and a field name with a dot, so type 0 gives that key followed by
// ".PlayerGold". Types without a case, such as 3 or 7, give an empty name, which Grant takes as no
// bank counter.
std::string ServerRewards::BankBalanceName(int rewardType) {
  const char* field = nullptr;
  switch (rewardType) {
    case 0:
      field = "PlayerGold";
      break;
    case 1:
      field = "PlayerDiamond";
      break;
    case 2:
      field = "PlayerKey";
      break;
    case 4:
      field = "BattleTokens";
      break;
    case 5:
      field = "PlayerTrophies";
      break;
    case 6:
      field = "TokenBoost";
      break;
    case 9:
      field = "AdSkip";
      break;
    case 10:
      field = "MegaCashWheel";
      break;
    case 12:
      field = "PiggyWheel";
      break;
    default:
      return {};
  }
  std::string name = CloudDataConstants::CS_PlayerBankData;
  name += '.';
  name += field;
  return name;
}

namespace {

HeroesProgressData ReadHeroes(cloud::FunctionContext& ctx) {
  const std::string key = CloudDataConstants::CS_PlayerCharacterData;
  HeroesProgressData heroes;
  if (auto stored = ctx.Read(key)) {
    auto parsed = RecordJson::FromJson<HeroesProgressData>(*stored, key);
    // Throwing stops the call here: carrying on with an empty record would let GrantHeroTokens
    // save it over the player's stored heroes.
    if (!parsed) throw std::runtime_error("the stored heroes record cannot be read");
    heroes = std::move(*parsed);
  }
  return heroes;
}

// Adds tokens to a hero (an entry is made for a hero not yet owned); returns the hero's id.
int GrantHeroTokens(cloud::FunctionContext& ctx, int heroId, int tokens) {
  HeroesProgressData heroes = ReadHeroes(ctx);
  if (heroId < 0) {
    // Hero -1: the service's choice, an owned hero.
    heroId = 0;
    for (const auto& h : heroes.CharacterProgressDatas) {
      int id = 0;
      if (h.ID && engine::TryParseInt(*h.ID, id) && id >= 0) {
        heroId = id;
        break;
      }
    }
  }
  std::string id = std::to_string(heroId);
  bool found = false;
  for (auto& h : heroes.CharacterProgressDatas)
    if (h.ID == id) {
      h.Token += tokens;
      found = true;
      break;
    }
  if (!found) {
    heroes.CharacterProgressDatas.push_back(HeroProgress{id, 0, tokens});
    // Runs only when a new entry is made, so further tokens for the same hero are not counted as
    // another unlock.
    ServerFacts::RecordHeroUnlock(ctx, heroId);  // the cash rally counts it
  }
  ctx.Save(CloudDataConstants::CS_PlayerCharacterData, RecordJson::ToJson(heroes));
  return heroId;
}

std::mt19937& Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

// Both ends possible.
int RollInt(float min, float max) {
  // Fractions are cut off, so 2.9 to 5.5 rolls 2 to 5. The swap matters because the distribution
  // requires its lower bound not to exceed its upper one.
  int lo = engine::TruncToInt(min), hi = engine::TruncToInt(max);
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(Random());
}

bool IsBoxKind(Enums::RewardContentType type) { return static_cast<int>(type) >= 1 && static_cast<int>(type) <= 5; }

}  // namespace

std::vector<int> ServerRewards::OwnedHeroes(cloud::FunctionContext& ctx) {
  std::vector<int> owned;
  for (const auto& h : ReadHeroes(ctx).CharacterProgressDatas) {
    int id = 0;
    if (h.ID && engine::TryParseInt(*h.ID, id) && id >= 0) owned.push_back(id);
  }
  return owned;
}

std::optional<std::vector<SingleReward>> ServerRewards::Resolve(cloud::FunctionContext& ctx,
                                                                const ServerConfigSnapshot& config,
                                                                const SingleRewardContent& step, std::string& why) {
  // A listed reward wins even for a box kind; a caller that wants the roll must pass an empty
  // list, as the shop does for its boxes.
  if (!step.Reward.empty()) return step.Reward;
  if (!IsBoxKind(step.RewardContentType)) {
    why = "the step lists no reward";
    return std::nullopt;
  }
  RandomlyChestData box = config.Boxes.GetChestData(step.RewardContentType);
  if (box.RandomlyRewardData.empty()) {
    why = "no box table of kind " + std::to_string(static_cast<int>(step.RewardContentType));
    return std::nullopt;
  }
  // The box rule: an unlock line names a gainable hero not owned yet, any other hero line an owned
  // hero, each hero at most once per box; a hero line with neither left becomes gold.
  std::vector<int> owned = OwnedHeroes(ctx);
  // Shuffling once and then taking ids from the front gives a random pick in which no position is
  // used twice.
  std::shuffle(owned.begin(), owned.end(), Random());
  std::vector<int> gainable;
  for (int id : box.GainableCharacterIDs)
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) gainable.push_back(id);
  std::shuffle(gainable.begin(), gainable.end(), Random());
  // With heroes 0 and 3 owned and 5 gainable, a first unlock line gives 5; a second finds no
  // gainable hero left and takes 0 or 3, whichever the shuffle put first.
  size_t ownedAt = 0, gainableAt = 0;
  std::vector<SingleReward> rolled;
  for (const RandomlyRewardData& line : box.RandomlyRewardData) {
    SingleReward r;
    r.RewardType = line.RewardType;
    if (line.RewardType == Enums::RewardType::CharacterToken) {
      if (line.UnlockHero && gainableAt < gainable.size())
        r.RewardID = gainable[gainableAt++];
      else if (ownedAt < owned.size())
        r.RewardID = owned[ownedAt++];
      else
        r = SingleReward{Enums::RewardType::Gold, 50, 150, 0};
    }
    // Dollars keep their fraction; other kinds roll whole numbers. When a hero line has turned
    // into gold, the two types differ and the range is the 50 to 150 set above instead of the
    // line's own token range.
    float amount = r.RewardType == Enums::RewardType::USD
                       ? std::uniform_real_distribution<float>(std::min(line.MinAmount, line.MaxAmount),
                                                               std::max(line.MinAmount, line.MaxAmount))(Random())
                       : static_cast<float>(RollInt(r.RewardType == line.RewardType ? line.MinAmount : r.MinAmount,
                                                    r.RewardType == line.RewardType ? line.MaxAmount : r.MaxAmount));
    r.MinAmount = r.MaxAmount = amount;
    rolled.push_back(r);
  }
  return rolled;
}

std::vector<SingleReward> ServerRewards::Grant(cloud::FunctionContext& ctx, const std::vector<SingleReward>& rewards,
                                               const std::string& reference) {
  std::vector<SingleReward> credited;
  for (const SingleReward& r : rewards) {
    int type = static_cast<int>(r.RewardType);
    SingleReward granted = r;
    granted.MinAmount = granted.MaxAmount;
    if (type == static_cast<int>(Enums::RewardType::USD)) {
      // Written as a negation so that a NaN amount is skipped along with zero and negative ones.
      if (!(r.MaxAmount > 0)) continue;
      ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, r.MaxAmount, reference);
    } else if (type == static_cast<int>(Enums::RewardType::CharacterToken)) {
      int tokens = engine::TruncToInt(r.MaxAmount);
      // An amount below 1, such as 0.8, truncates to 0 and must stop here, or it could add an
      // entry and count an unlock for a hero with no tokens.
      if (tokens <= 0) continue;
      granted.RewardID = GrantHeroTokens(ctx, r.RewardID, tokens);
      granted.MinAmount = granted.MaxAmount = static_cast<float>(tokens);
    } else if (std::string balance = BankBalanceName(type); !balance.empty()) {
      int amount = engine::TruncToInt(r.MaxAmount);
      if (amount == 0) continue;
      ctx.ChangeBalance(balance, amount, reference);
      granted.MinAmount = granted.MaxAmount = static_cast<float>(amount);
      granted.RewardID = 0;
    } else {
      engine::Debug::Log("Reward of type {0} has no server counter; skipped ({1})", type, reference);
      continue;
    }
    credited.push_back(granted);
  }
  return credited;
}
