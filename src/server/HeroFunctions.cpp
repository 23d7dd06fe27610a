/*
 * Raises a hero by one level against its tokens and the player's gold. UpgradeHero loads the
 * heroes record, the level-up table and the gold balance, lets Decide judge them without side
 * effects, and writes only when the answer is 200. StoredLevel reads the same record for other
 * server code, but turns an unreadable one into no value.
 */
#include "server/HeroFunctions.h"

#include <stdexcept>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/RecordJson.h"
#include "remote/LevelUpRequirementData.h"
#include "server/BankFunctions.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

// Record ids are text, so the number is compared in its decimal form. The pointer leads into
// `heroes` and holds only while that list is neither resized nor destroyed.
HeroProgress* Entry(HeroesProgressData& heroes, int heroId) {
  const std::string id = std::to_string(heroId);
  for (HeroProgress& h : heroes.CharacterProgressDatas)
    if (h.ID == id) return &h;
  return nullptr;
}

// A player with no stored record gets the new-player one. An unreadable record throws instead,
// since saving defaults over it would wipe the player's progress.
HeroesProgressData ReadHeroes(cloud::FunctionContext& ctx) {
  const std::string key = CloudDataConstants::CS_PlayerCharacterData;
  auto stored = ctx.Read(key);
  if (!stored) return HeroesProgressCloudSaveDataController::NewPlayerRecord();
  auto parsed = RecordJson::FromJson<HeroesProgressData>(*stored, key);
  if (!parsed) throw std::runtime_error("the stored heroes record cannot be read");
  return std::move(*parsed);
}

cloud::FunctionReply UpgradeHero(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  const auto heroId = static_cast<int>(in.Int("heroId", 0, 1000));
  if (!in) return in.Refusal();
  // Comes before the balance is read, so that the decision below sees the bank's gold.
  BankFunctions::EnsureBank(ctx);
  const std::string goldBalance = ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Gold));
  HeroesProgressData heroes = ReadHeroes(ctx);
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  const HeroFunctions::Upgrade u = HeroFunctions::Decide(heroes, config.LevelUps, heroId, ctx.Balance(goldBalance));
  if (u.Status != 200) {
    engine::Debug::LogWarning("upgradeHero refused for player {0}: hero {1}: {2}", ctx.PlayerId(), heroId, u.Message);
    return cloud::FunctionReply::StatusMessage(u.Status, u.Message);
  }
  // Cannot be null here: Decide found the hero in this same list by the same comparison and would
  // have answered 404 otherwise.
  HeroProgress* hero = Entry(heroes, heroId);
  hero->Level = u.Level;
  hero->Token = u.Tokens;
  ctx.Save(CloudDataConstants::CS_PlayerCharacterData, RecordJson::ToJson(heroes));
  // The text names the hero and the level reached, such as "upgradeHero:7/4".
  const double gold = ctx.ChangeBalance(goldBalance, -u.GoldCost,
                                        "upgradeHero:" + std::to_string(heroId) + "/" + std::to_string(u.Level));
  cloud::FunctionReply r = cloud::FunctionReply::StatusMessage(200, "Hero upgraded");
  r.Reply["heroId"] = heroId;
  r.Reply["level"] = u.Level;
  r.Reply["tokens"] = u.Tokens;
  r.Reply["gold"] = static_cast<int64_t>(gold);
  return r;
}

}  // namespace

// An unreadable record is logged and gives no value, so a caller sees the same result as for a
// hero not owned.
std::optional<int> HeroFunctions::StoredLevel(cloud::FunctionContext& ctx, int heroId) {
  try {
    HeroesProgressData heroes = ReadHeroes(ctx);
    if (const HeroProgress* hero = Entry(heroes, heroId)) return hero->Level;
  } catch (const std::runtime_error& e) {
    engine::Debug::LogWarning("The heroes record of player {0} gives no level: {1}", ctx.PlayerId(), e.what());
  }
  return std::nullopt;
}

// For example, a hero at level 3 with 50 tokens and 1000 gold at hand, against a row asking 20
// tokens and 300 gold, gives level 4, 30 tokens left and a gold cost of 300. The gold left is not
// computed here; the caller subtracts the cost.
HeroFunctions::Upgrade HeroFunctions::Decide(const HeroesProgressData& heroes, const LevelUpRequirementData& table,
                                             int heroId, double gold) {
  Upgrade u;
  const HeroProgress* hero = nullptr;
  const std::string id = std::to_string(heroId);
  for (const HeroProgress& h : heroes.CharacterProgressDatas)
    if (h.ID == id) {
      hero = &h;
      break;
    }
  if (!hero) return {404, "the player does not own this hero"};
  // The row is looked up by the level the hero has now, not the one it is going to.
  const LevelUpRequirement* row = table.GetRequirement(hero->Level);
  if (!row) return {409, "the hero is at its maximum level"};
  // A negative price in the table would pay the player for an upgrade.
  if (row->Gold < 0 || row->CharacterToken < 0) return {409, "the level-up table's row has a negative price"};
  // Both shortages are worked out before answering, so the message can name both. Having exactly
  // the price is enough.
  const bool tokensShort = hero->Token < row->CharacterToken;
  const bool goldShort = gold < row->Gold;
  if (tokensShort && goldShort) return {402, "not enough tokens and not enough gold"};
  if (tokensShort) return {402, "not enough tokens"};
  if (goldShort) return {402, "not enough gold"};
  u.Level = hero->Level + 1;
  u.Tokens = hero->Token - row->CharacterToken;
  u.GoldCost = row->Gold;
  u.TokenCost = row->CharacterToken;
  u.Message = "Hero upgraded";
  return u;
}

void HeroFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("upgradeHero", UpgradeHero, cloud::FunctionOptions{BankFunctions::RequestKey, true});
}
