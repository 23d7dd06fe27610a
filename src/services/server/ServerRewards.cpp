/*
 * Pays out a reward list one entry at a time, choosing the target by reward type. Dollars go to
 * their own balance, hero tokens are added to the heroes record by reading, changing and saving
 * it, and other types are mapped to a named bank counter. The caller's reference goes with each
 * balance change.
 */
#include "services/server/ServerRewards.h"

#include <stdexcept>

#include "platform/cloud/FunctionContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressData.h"
#include "records/RecordJson.h"

using GromvarConstants::CloudDataConstants;

// Builds the record key, a dot and the field, so type 0 ends in ".PlayerGold". ServerFacts reads
// the trophy balance under the name built here, so grants and reads have to keep sharing it.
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
      // Numbers without a case, such as 3 or 7, give an empty name, which Grant takes as "no
      // counter".
      return {};
  }
  std::string name = CloudDataConstants::CS_PlayerBankData;
  name += '.';
  name += field;
  return name;
}

namespace {
void GrantHeroTokens(cloud::FunctionContext& ctx, int heroId, int tokens) {
  const std::string key = CloudDataConstants::CS_PlayerCharacterData;
  HeroesProgressData heroes;
  if (auto stored = ctx.Read(key)) {
    auto parsed = RecordJson::FromJson<HeroesProgressData>(*stored, key);
    // Throws before anything is saved, because going on with an empty record would overwrite all
    // the heroes the player has.
    if (!parsed) throw std::runtime_error("the stored heroes record cannot be read");
    heroes = std::move(*parsed);
  }
  // A token reward without a hero goes to the first hero the player owns.
  std::string id = heroId >= 0                             ? std::to_string(heroId)
                   : heroes.CharacterProgressDatas.empty() ? "0"
                                                           : heroes.CharacterProgressDatas.front().ID.value_or("0");
  bool found = false;
  for (auto& h : heroes.CharacterProgressDatas)
    if (h.ID == id) {
      h.Token += tokens;
      found = true;
      break;
    }
  // The hero has no entry yet, so one is added that holds just these tokens.
  if (!found) heroes.CharacterProgressDatas.push_back(HeroProgress{id, 0, tokens});
  ctx.Save(key, RecordJson::ToJson(heroes));
}
}  // namespace

void ServerRewards::Grant(cloud::FunctionContext& ctx, const std::vector<SingleReward>& rewards,
                          const std::string& reference) {
  for (const SingleReward& r : rewards) {
    int type = static_cast<int>(r.RewardType);
    if (type == static_cast<int>(Enums::RewardType::USD)) {
      // The amount is passed on without truncation, unlike the other kinds, and zero or negative
      // dollars are ignored.
      if (r.MaxAmount > 0) ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, r.MaxAmount, reference);
    } else if (type == static_cast<int>(Enums::RewardType::CharacterToken)) {
      GrantHeroTokens(ctx, r.RewardID, engine::TruncToInt(r.MaxAmount));
    } else if (std::string balance = BankBalanceName(type); !balance.empty()) {
      // Counters hold whole numbers and the fraction is cut off: 2.9 grants 2, and 0.5 becomes 0
      // and makes no balance change.
      int amount = engine::TruncToInt(r.MaxAmount);
      if (amount != 0) ctx.ChangeBalance(balance, amount, reference);
    } else {
      engine::Debug::Log("Reward of type {0} has no server counter; skipped ({1})", type, reference);
    }
  }
}
