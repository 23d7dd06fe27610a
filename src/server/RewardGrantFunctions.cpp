/*
 * Turns a claim on a named source into credited rewards, after comparing it with what the service
 * has stored or counted. GrantReward picks the method for the source; that method checks the
 * claim, NoteGrant writes the row that makes it payable once, and only afterwards is anything
 * credited. The reward_grants table is also the history later checks read: chest counts, milestone
 * order and period limits come from its keys, so a changed key format would lose track of earlier
 * payments. Energy is not refilled by a timer but worked out from a time mark when a call needs
 * it.
 */
#include "server/RewardGrantFunctions.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "common/EndGameRewardsData.h"
#include "common/GameChestReward.h"
#include "common/QuestsData.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerQuestsData.h"
#include "records/PlayerRefreshData.h"
#include "records/RecordJson.h"
#include "records/SeasonPassProgressData.h"
#include "records/TrophyRoadProgressData.h"
#include "server/BankFunctions.h"
#include "server/RefreshTimeFunctions.h"
#include "server/ServerFacts.h"
#include "server/ServerMatchPayments.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "server/ServerSeasons.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

// The design data the service grants from: the end-of-match tiers and the predefined chests.
struct DesignRewards {
  // May be in any order, because GrantEndGame searches for the highest tier reached.
  std::vector<EndGameRewardsData> Tiers;
  GameChestReward Chests;
  std::vector<QuestsData> QuestLists;
  QuestsData QuestPool;
};

// Keeps both parts or neither. If one of them fails, whatever was already read is cleared, so
// quests are never judged against half the design.
void LoadQuests(DesignRewards& design) {
  auto path = engine::Application::ContentPath() / "design" / "quests.json";
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading through stream-buffer iterators leaves the stream's state alone, so `in` still tells
  // whether the file could be opened.
  auto parsed = in ? engine::json::Parse(text) : std::nullopt;
  bool ok = parsed && parsed->is_object() && parsed->contains("QuestsDatas") && parsed->contains("RandomQuestData") &&
            engine::json::ReadValue((*parsed)["QuestsDatas"], design.QuestLists) &&
            engine::json::ReadValue((*parsed)["RandomQuestData"], design.QuestPool);
  if (!ok) {
    engine::Debug::LogError("The service's quest lists ({0}) cannot be read; no quest pays", path.string());
    design.QuestLists.clear();
    design.QuestPool = {};
  }
}

// The quests come from a file of their own and stay loaded when the rewards file fails. Within
// that second file the tiers and the chests also fail separately.
DesignRewards LoadDesign() {
  DesignRewards design;
  LoadQuests(design);
  auto path = engine::Application::ContentPath() / "design" / "end_game_rewards.json";
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto parsed = in ? engine::json::Parse(text) : std::nullopt;
  if (!parsed || !parsed->is_object()) {
    engine::Debug::LogError("The service's end-of-match rewards ({0}) cannot be read; no tier or chest pays",
                            path.string());
    return design;
  }
  if (auto it = parsed->find("EndGameRewardsData");
      it == parsed->end() || !engine::json::ReadValue(*it, design.Tiers)) {
    engine::Debug::LogError("The service's end-of-match tiers are missing or malformed; no tier pays");
    design.Tiers.clear();
  }
  if (auto it = parsed->find("GameChestRewards"); it == parsed->end() || !engine::json::ReadValue(*it, design.Chests)) {
    engine::Debug::LogError("The service's predefined chests are missing or malformed; the first chest is rolled");
    design.Chests = {};
  }
  return design;
}

// Loads on first use, with concurrent first callers waiting for the same load. Later edits to the
// files are not picked up while the process runs, and a file that could not be read is not tried
// again.
const DesignRewards& Design() {
  static std::once_flag once;
  static DesignRewards design;
  std::call_once(once, [] { design = LoadDesign(); });
  return design;
}

std::mt19937& Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

std::string BankName(Enums::RewardType type) { return ServerRewards::BankBalanceName(static_cast<int>(type)); }

// Adds an empty reward list so that a refusal has the same `rewards` field as the reply of
// Granted.
FunctionReply Refuse(int status, const std::string& source, const std::string& key, const std::string& why) {
  engine::Debug::LogWarning("grantReward {0} {1} refused: {2}", source, key, why);
  FunctionReply r = FunctionReply::StatusMessage(status, why);
  r.Reply["rewards"] = engine::Json::array();
  return r;
}

FunctionReply Granted(const std::vector<SingleReward>& credited) {
  FunctionReply reply = FunctionReply::StatusMessage(200, "Granted");
  reply.Reply["rewards"] = engine::json::WriteValue(credited);
  return reply;
}

// Each user of these tables calls this first, since any of them may be the first to run on a new
// database. The three-part key of reward_grants is what limits a claim to one payment.
void EnsureTables(cloud::FunctionContext& ctx) {
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS reward_grants (player_id TEXT NOT NULL, source TEXT NOT NULL, grant_key TEXT NOT "
      "NULL, granted_at TEXT NOT NULL, PRIMARY KEY (player_id, source, grant_key)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS energy_marks (player_id TEXT PRIMARY KEY, mark_ms INTEGER NOT NULL) WITHOUT ROWID");
}

// Records the grant; false when this source and key paid already.
bool NoteGrant(cloud::FunctionContext& ctx, const std::string& source, const std::string& key) {
  // The insert is test and record in one: an existing row leaves the change count at 0. Callers
  // credit only after true, so a repeat stops before any balance moves.
  EnsureTables(ctx);
  ctx.Db()
      .Prepare("INSERT OR IGNORE INTO reward_grants (player_id, source, grant_key, granted_at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, source)
      .Bind(3, key)
      .Bind(4, ctx.Now().ToString())
      .Run();
  return ctx.Db().Changes() > 0;
}

int GrantCount(cloud::FunctionContext& ctx, const std::string& source) {
  EnsureTables(ctx);
  auto st = ctx.Db().Prepare("SELECT COUNT(*) FROM reward_grants WHERE player_id = ?1 AND source = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, source);
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

int HuntMatches(cloud::FunctionContext& ctx) {
  return ServerFacts::Progress(ctx, CashRally::CashRallyTaskMode::Hunt, CashRallyTaskTypes::Play);
}

FunctionReply GrantChest(cloud::FunctionContext& ctx, const std::string& key) {
  int chest = 0;
  // The upper bound also limits the work of ChestThreshold, which loops once for each chest before
  // this one.
  if (!engine::TryParseInt(key, chest) || chest < 1 || chest > 100000)
    return Refuse(400, "CHEST", key, "a chest key is its number, from 1");
  const int hunts = HuntMatches(ctx);
  const int needed = RewardGrantFunctions::ChestThreshold(chest);
  // A chest is judged by its own threshold, not by whether the earlier ones were opened: 8 hunt
  // matches are enough for chest 3.
  if (hunts < needed)
    return Refuse(
        403, "CHEST", key,
        "chest " + key + " needs " + std::to_string(needed) + " hunt matches, " + std::to_string(hunts) + " seen");
  SingleRewardContent content;
  // Starts as a box to be rolled. Only chest 1 is replaced by the design's predefined content, and
  // if that is missing it is rolled like the others.
  content.RewardContentType = Enums::RewardContentType::GameEndBox;
  const auto& chests = Design().Chests.Rewards;
  if (chest == 1 && !chests.empty())
    content = chests.front();
  else if (chest == 1)
    engine::Debug::LogError("The design has no first chest; chest 1 is rolled from the box table");
  std::string why;
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  // Resolving comes before NoteGrant, so a chest whose content cannot be worked out is not marked
  // as opened.
  auto rewards = ServerRewards::Resolve(ctx, config, content, why);
  if (!rewards) return Refuse(204, "CHEST", key, "the chest cannot be resolved: " + why);
  if (!NoteGrant(ctx, "CHEST", key)) return Refuse(409, "CHEST", key, "chest already opened");
  FunctionReply reply = Granted(ServerRewards::Grant(ctx, *rewards, "grantReward:CHEST/" + key));
  // Counted after NoteGrant, so the chest just opened is included.
  reply.Reply["chestsOpened"] = GrantCount(ctx, "CHEST");
  return reply;
}

// Both ends are cut to whole numbers and both can be drawn: 2.9 to 5.9 rolls 2, 3, 4 or 5. The
// bounds are sorted first because the distribution requires the lower one in front.
int RollWhole(float min, float max) {
  int lo = engine::TruncToInt(std::min(min, max)), hi = engine::TruncToInt(std::max(min, max));
  return std::uniform_int_distribution<int>(lo, hi)(Random());
}

// There are two kinds of claim. With a rank, the service picks and rolls the rewards of its own
// tier; without one, the call names trophies and battle tokens, which GrantCounter then limits.
FunctionReply GrantEndGame(cloud::FunctionContext& ctx, const std::string& matchId, cloud::FunctionArgs& in) {
  // -1 stands for no rank and selects the second kind of claim below.
  auto rank = static_cast<int>(in.Has("rank") ? in.Int("rank", -1, 1000) : -1);
  auto trophies = static_cast<int>(in.Has("trophies") ? in.Int("trophies", 0, 100000) : 0);
  auto tokens = static_cast<int>(in.Has("battleTokens") ? in.Int("battleTokens", 0, 100000) : 0);
  if (!in) return in.Refusal();
  int status = 0;
  std::string why;
  auto match = ServerMatchPayments::Payable(ctx, matchId, status, why);
  if (!match) return Refuse(status, "ENDGAME", matchId, why);
  if (!NoteGrant(ctx, "ENDGAME", matchId)) return Refuse(409, "ENDGAME", matchId, "the match was rewarded already");
  std::vector<SingleReward> bundle;
  if (rank >= 0) {
    if (match->Mode != Enums::GameMode::Hunt)
      return Refuse(409, "ENDGAME", matchId, "only a hunt match is rewarded by its rank");
    // This match is counted already: the tier is the one for the matches before it.
    const int before = std::max(0, ServerFacts::PlayedMatches(ctx) - 1);
    // Picks the tier with the highest start not above the matches before this one: with tiers at
    // 0, 5 and 10 and 7 matches, the one at 5. Among equal starts the later entry wins.
    const EndGameRewardsData* tier = nullptr;
    for (const EndGameRewardsData& t : Design().Tiers)
      if (t.StartGameCount <= before && (!tier || t.StartGameCount >= tier->StartGameCount)) tier = &t;
    if (!tier) return Refuse(204, "ENDGAME", matchId, "no end-of-match tier for this many matches");
    // Ranks count from 0 and index the tier's rewards directly.
    if (static_cast<size_t>(rank) >= tier->EndGameRewards.size())
      return Refuse(404, "ENDGAME", matchId, "the tier has no reward for this rank");
    for (const SingleReward& line : tier->EndGameRewards[static_cast<size_t>(rank)].Reward) {
      SingleReward r = line;
      // Money is rolled as a fraction, everything else as a whole number. Writing the result into
      // both ends fixes the amount, so later steps see one value instead of a range.
      float amount = line.RewardType == Enums::RewardType::USD
                         ? std::uniform_real_distribution<float>(std::min(line.MinAmount, line.MaxAmount),
                                                                 std::max(line.MinAmount, line.MaxAmount))(Random())
                         : static_cast<float>(RollWhole(line.MinAmount, line.MaxAmount));
      r.MinAmount = r.MaxAmount = amount;
      bundle.push_back(r);
    }
  } else {
    if (trophies > 0) bundle.push_back(SingleReward{Enums::RewardType::Trophy, float(trophies), float(trophies), 0});
    if (tokens > 0) bundle.push_back(SingleReward{Enums::RewardType::BattleToken, float(tokens), float(tokens), 0});
  }
  // The counters that gate claims stay within the mode's rule; battle tokens within the energy,
  // which they spend.
  const std::string reference = "grantReward:ENDGAME/" + matchId;
  // The bank and the refill come before the loop, because the loop limits battle tokens by the
  // energy balance and would otherwise use an outdated one.
  BankFunctions::EnsureBank(ctx);
  RewardGrantFunctions::RefillEnergy(ctx);
  std::vector<SingleReward> rest, credited;
  for (const SingleReward& r : bundle) {
    const int type = static_cast<int>(r.RewardType);
    // Trophies and battle tokens go through GrantCounter, other rewards wait in `rest`. Energy
    // lines of a tier are dropped, since energy is charged here from the tokens really granted.
    if (r.RewardType != Enums::RewardType::Trophy && r.RewardType != Enums::RewardType::BattleToken) {
      if (r.RewardType != Enums::RewardType::TokenBoost) rest.push_back(r);
      continue;
    }
    int want = engine::TruncToInt(r.MaxAmount);
    const bool spendsEnergy = r.RewardType == Enums::RewardType::BattleToken && rank >= 0;
    // Only tokens of a ranked claim cost energy. With 30 rolled and 20 energy left, 20 are
    // requested; if GrantCounter allows 15, 15 energy are taken and the reply lists -15.
    if (spendsEnergy) want = std::min(want, static_cast<int>(ctx.Balance(BankName(Enums::RewardType::TokenBoost))));
    if (want <= 0) continue;
    int got = ServerMatchPayments::GrantCounter(ctx, matchId, *match, type, want, reference);
    if (got <= 0) continue;
    credited.push_back(SingleReward{r.RewardType, float(got), float(got), 0});
    if (spendsEnergy) {
      ctx.ChangeBalance(BankName(Enums::RewardType::TokenBoost), -got, reference);
      credited.push_back(SingleReward{Enums::RewardType::TokenBoost, float(-got), float(-got), 0});
    }
  }
  // The ordinary rewards are credited last and join the counters in one list, so the reply shows
  // everything this claim changed.
  std::vector<SingleReward> paid = ServerRewards::Grant(ctx, rest, reference);
  credited.insert(credited.end(), paid.begin(), paid.end());
  return Granted(credited);
}

FunctionReply GrantSeasonEnd(cloud::FunctionContext& ctx, const std::string& key) {
  int seasonId = 0, track = 0;
  // The key has the form "4/1": season 4, track 1. A season has tracks 0 and 1.
  auto slash = key.find('/');
  if (slash == std::string::npos || !engine::TryParseInt(key.substr(0, slash), seasonId) ||
      !engine::TryParseInt(key.substr(slash + 1), track) || track < 0 || track > 1)
    return Refuse(400, "SP", key, "a season-end key is \"season/track\"");
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  std::optional<engine::DateTime> end = ServerSeasons::EndOf(config.SeasonDates, seasonId);
  if (!end) return Refuse(404, "SP", key, "the calendar has no such season");
  if (ctx.Now() < *end) return Refuse(425, "SP", key, "the season has not ended");
  // Season ids have to follow one another for this test: while season 5 is in force, only season 4
  // pays. Between seasons nothing is in force and the claim is refused.
  std::optional<int> current = ServerSeasons::InForce(config.SeasonDates, ctx.Now());
  if (!current || *current != seasonId + 1)
    return Refuse(423, "SP", key, "only the season just before the one in force pays out");
  const RewardPath* path = config.SeasonPath(seasonId, track);
  if (!path) return Refuse(404, "SP", key, "the season has no such track");
  SeasonPassProgressData pass;
  if (auto stored = ctx.Read(CloudDataConstants::CS_SeasonPassRoadData)) {
    auto parsed = RecordJson::FromJson<SeasonPassProgressData>(*stored, CloudDataConstants::CS_SeasonPassRoadData);
    if (!parsed) return Refuse(423, "SP", key, "the stored season-pass record cannot be read");
    pass = std::move(*parsed);
  }
  // A reference into `pass`, so the flags set in the loop are part of the record saved afterwards.
  std::vector<bool>& flags = ServerSeasons::Flags(pass, seasonId, track);
  std::vector<SingleReward> owed;
  std::string why;
  for (size_t step = 0; step < path->PathRewards.size(); ++step) {
    // Steps claimed during the season carry a flag and are passed over, which leaves the payout
    // with what was never collected.
    if (step < flags.size() && flags[step]) continue;
    // A step that cannot be resolved is logged and keeps its flag unset, while the remaining steps
    // are still paid.
    auto rewards = ServerRewards::Resolve(ctx, config, path->PathRewards[step], why);
    if (!rewards) {
      engine::Debug::LogError("Season-end payout {0}: step {1} cannot be resolved ({2}); it stays unpaid", key, step,
                              why);
      continue;
    }
    // The list may be shorter than the path. It is extended only as far as the step being paid,
    // with the gap filled as unclaimed.
    if (flags.size() <= step) flags.resize(step + 1, false);
    flags[step] = true;
    owed.insert(owed.end(), rewards->begin(), rewards->end());
  }
  if (owed.empty()) return Refuse(409, "SP", key, "every tier of the track was paid already");
  if (!NoteGrant(ctx, "SP", key)) return Refuse(409, "SP", key, "the season was paid out already");
  // The flags are saved along with the payout, so these steps also read as claimed to whatever
  // checks the season-pass record.
  ctx.Save(CloudDataConstants::CS_SeasonPassRoadData, RecordJson::ToJson(pass));
  return Granted(ServerRewards::Grant(ctx, owed, "grantReward:SP/" + key));
}

// A stored quest counts as the pool's only when all of these fields are equal; a different target
// or reward amount makes it a foreign one.
bool SameQuest(const QuestInfo& a, const QuestInfo& b) {
  return a.DescriptionKey == b.DescriptionKey && a.QuestType == b.QuestType && a.RequiredAmount == b.RequiredAmount &&
         a.Conditionals == b.Conditionals && a.Reward.RewardType == b.Reward.RewardType &&
         a.Reward.MinAmount == b.Reward.MinAmount && a.Reward.MaxAmount == b.Reward.MaxAmount &&
         a.Reward.RewardID == b.Reward.RewardID;
}

// Drops empty values, unlike the splitting used for statistics lines: "Hunt,,GameFinish" gives two
// tokens. After a trailing comma the loop runs once more, finds nothing and ends.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    std::string token = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (!token.empty()) out.push_back(token);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

// There are three outcomes: nothing stored gives a default record, readable data gives that
// record, and unreadable data gives no value and sets `unreadable`. With nothing stored the flag
// is not touched, so callers start it at false.
template <class T>
std::optional<T> StoredRecord(cloud::FunctionContext& ctx, const char* key, bool& unreadable) {
  auto stored = ctx.Read(key);
  if (!stored) return T{};
  auto parsed = RecordJson::FromJson<T>(*stored, key);
  unreadable = !parsed;
  return parsed;
}

int CountedMatchesSince(cloud::FunctionContext& ctx, std::optional<int> statsMode, int64_t sinceMs) {
  ServerFacts::EnsureTables(ctx);
  // A mode of -1 switches the mode filter off, and a start of 0 admits matches of any age. Only
  // rows marked as counted are included.
  auto st = ctx.Db().Prepare(
      "SELECT COUNT(*) FROM match_facts f JOIN match_clock c ON c.player_id = f.player_id AND c.match_id = f.match_id "
      "WHERE f.player_id = ?1 AND c.counted = 1 AND c.started_ms >= ?2 AND (?3 < 0 OR f.mode = ?3)");
  st.Bind(1, ctx.PlayerId()).Bind(2, sinceMs).Bind(3, int64_t{statsMode.value_or(-1)});
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

// A quest of a list the service holds a copy of: the design's hunt and co-op lists, or a daily or
// weekly list as stored for its period (each quest the pool's). Progress the service saw itself
// (finished matches, season-pass and trophy-road claims) decides those quests; the others go by
// the quest record. A daily or weekly list pays at most its length per period.
FunctionReply GrantQuest(cloud::FunctionContext& ctx, cloud::FunctionArgs& in) {
  auto list = static_cast<int>(in.Int("list", 1, 4));
  std::string period = in.Has("period") ? in.Text("period", 0, 64) : std::string();
  auto index = static_cast<int>(in.Int("quest", 0, 1000));
  if (!in) return in.Refusal();
  // The list number comes first in the key because the period limit below finds a list's earlier
  // grants by that prefix.
  const std::string key = std::to_string(list) + "/" + period + "/" + std::to_string(index);
  // For these two lists the number is also the recurrence of the stored refresh entry.
  const bool rotating = list == 1 || list == 2;
  QuestsData quests;
  int64_t sinceMs = 0;
  if (rotating) {
    bool unreadable = false;
    auto refresh = StoredRecord<PlayerRefreshData>(ctx, CloudDataConstants::CS_PlayerRefreshData, unreadable);
    if (!refresh) return Refuse(423, "QUESTS", key, "the stored refresh record cannot be read");
    const CS_RefreshData* entry = nullptr;
    for (const CS_RefreshData& e : refresh->QuestRefreshData)
      if (static_cast<int>(e.Recurrence) == list) entry = &e;
    if (!entry || !entry->RefreshSaveData || !entry->RefreshTime)
      return Refuse(404, "QUESTS", key, "no stored list for this period");
    auto start = engine::DateTime::Parse(*entry->RefreshTime);
    const double window = list == 1 ? 86400 : 7 * 86400;
    // The period is the entry's own time stamp, compared as text. Once the list has been stamped
    // again, a claim with the old stamp is refused.
    if (*entry->RefreshTime != period || !start) return Refuse(409, "QUESTS", key, "not the stored list's period");
    // Measured as a rolling day or week from the stamp, not as a calendar period: a daily list
    // stamped at 22:00 can be claimed until 22:00 the next day. A stamp ahead of the clock is
    // refused too.
    const double age = (ctx.Now() - *start).TotalSeconds();
    if (age < 0 || age >= window) return Refuse(410, "QUESTS", key, "the list's period is over");
    auto stored = engine::json::Parse(*entry->RefreshSaveData);
    if (!stored || !engine::json::ReadValue(*stored, quests))
      return Refuse(423, "QUESTS", key, "the stored list cannot be read");
    // Limits the match count to this period. For the fixed lists it stays 0, so all counted
    // matches serve.
    sinceMs = start->UnixMilliseconds();
  } else {
    // If the design has no such list, `quests` stays empty and the index check refuses the claim.
    const auto type = static_cast<Enums::QuestSaveType>(list);
    for (const QuestsData& q : Design().QuestLists)
      if (q.QuestSaveType == type) quests = q;
  }
  if (static_cast<size_t>(index) >= quests.QuestInfos.size())
    return Refuse(404, "QUESTS", key, "the list has no such quest");
  const QuestInfo& quest = quests.QuestInfos[static_cast<size_t>(index)];
  // A rotating list is read from the player's refresh record, so each quest has to be found in the
  // design's pool. The fixed lists come from the design itself and need no such test.
  if (rotating && std::none_of(Design().QuestPool.QuestInfos.begin(), Design().QuestPool.QuestInfos.end(),
                               [&](const QuestInfo& q) { return SameQuest(q, quest); }))
    return Refuse(403, "QUESTS", key, "the stored quest is not one of the pool's");
  const std::vector<std::string> tokens = Tokens(quest.Conditionals);
  auto has = [&](const char* t) { return std::find(tokens.begin(), tokens.end(), t) != tokens.end(); };
  int progress = 0;
  // The tokens decide how progress is measured: finished matches, steps claimed, or else the
  // amount in the quest record. Without a mode token, matches of every mode count.
  if (has("GameFinish")) {
    std::optional<int> mode;
    if (has("Hunt")) mode = 0;
    if (has("Coop")) mode = 1;
    if (has("SurvivorIO")) mode = 2;
    if (has("BounterHunter")) mode = 3;
    progress = CountedMatchesSince(ctx, mode, sinceMs);
  } else if (has("SeasonPassClaim") || has("TrophyClaim") || has("SeasonPass")) {
    bool unreadable = false;
    // Counts the claimed flags of the whole road or of all seasons and tracks, whatever the
    // period. A record that cannot be read leaves the progress at 0.
    if (has("TrophyClaim")) {
      auto road = StoredRecord<TrophyRoadProgressData>(ctx, CloudDataConstants::CS_TrophyRoadData, unreadable);
      if (road && road->Progress)
        progress = static_cast<int>(std::count(road->Progress->begin(), road->Progress->end(), true));
    } else {
      auto pass = StoredRecord<SeasonPassProgressData>(ctx, CloudDataConstants::CS_SeasonPassRoadData, unreadable);
      if (pass && pass->Progress)
        for (const SingleSeasonData& season : *pass->Progress)
          if (season.SeasonData)
            for (const SingleSeasonTrackData& track : *season.SeasonData)
              if (track.Progress)
                progress += static_cast<int>(std::count(track.Progress->begin(), track.Progress->end(), true));
    }
  } else {
    bool unreadable = false;
    auto record = StoredRecord<PlayerQuestsData>(ctx, CloudDataConstants::CS_PlayerQuestData, unreadable);
    // Several entries can fit the quest; the one that got furthest is used.
    if (record)
      for (const SingleQuestData& q : record->QuestsDatas)
        if (q.QuestType == quest.QuestType && static_cast<int>(q.QuestSaveType) == list &&
            q.Conditionals.value_or("") == quest.Conditionals)
          progress = std::max(progress, q.CurrentAmount);
  }
  if (progress < quest.RequiredAmount)
    return Refuse(403, "QUESTS", key,
                  "the quest is at " + std::to_string(progress) + " of " + std::to_string(quest.RequiredAmount));
  if (rotating) {
    EnsureTables(ctx);
    // Looks back one day or week from now across all stamps of the list, so stamping it again does
    // not open a new set: the fifth claim inside the window is refused. Times are compared as
    // text, which needs a time format that sorts in order of time.
    auto st = ctx.Db().Prepare(
        "SELECT COUNT(*) FROM reward_grants WHERE player_id = ?1 AND source = 'QUESTS' AND grant_key LIKE ?2 AND "
        "granted_at >= ?3");
    st.Bind(1, ctx.PlayerId())
        .Bind(2, std::to_string(list) + "/%")
        .Bind(3, engine::DateTime::FromUnixMilliseconds(ctx.Now().UnixMilliseconds() -
                                                        static_cast<int64_t>(list == 1 ? 86400000LL : 604800000LL))
                     .ToString());
    if (st.Step() && st.Int(0) >= static_cast<int64_t>(Design().QuestPool.QuestInfos.empty() ? 0 : 4))
      return Refuse(429, "QUESTS", key, "the list's quests of this period were paid already");
  }
  // The limits above only read, so this insert is what finally separates a first claim from a
  // second.
  if (!NoteGrant(ctx, "QUESTS", key)) return Refuse(409, "QUESTS", key, "the quest was paid already");
  return Granted(ServerRewards::Grant(ctx, {quest.Reward}, "grantReward:QUESTS/" + key));
}

// Kills the "sessionStats" lines the service took report, summed; with `sinceMs`, only the lines
// it took since then.
int64_t ReportedKills(cloud::FunctionContext& ctx, std::optional<int64_t> sinceMs = std::nullopt) {
  // The same statement as in "sessionStats", needed here because a claim can come before any line
  // was stored. The two definitions have to stay alike.
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS session_stats (player_id TEXT NOT NULL, match_id TEXT NOT NULL, line TEXT NOT NULL,"
      " received_at TEXT NOT NULL, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID");
  auto st = ctx.Db().Prepare("SELECT line, received_at FROM session_stats WHERE player_id = ?1");
  st.Bind(1, ctx.PlayerId());
  int64_t kills = 0;
  while (st.Step()) {
    // With a start given, a row whose time does not parse is left out; without one, all rows of
    // the player count.
    if (sinceMs) {
      auto at = engine::DateTime::Parse(st.Text(1));
      if (!at || at->UnixMilliseconds() < *sinceMs) continue;
    }
    std::vector<std::string> parts = Tokens(st.Text(0));
    int k = 0;
    // The fifth value of a line is its kills (Tokens drops empty values, so a short line is skipped).
    if (parts.size() == 9 && engine::TryParseInt(parts[4], k) && k > 0) kills += k;
  }
  return kills;
}

// The trophies the service granted from the matches it saw (its per-match grants), whatever the bank
// holds besides.
int64_t MatchTrophies(cloud::FunctionContext& ctx) {
  {
    // This table is not created here, and preparing a query on a table that does not exist would
    // fail. Its absence means that no match has granted trophies yet.
    auto exists = ctx.Db().Prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'match_grants'");
    if (!exists.Step() || exists.Int(0) == 0) return 0;
  }
  auto st =
      ctx.Db().Prepare("SELECT COALESCE(SUM(granted), 0) FROM match_grants WHERE player_id = ?1 AND reward_type = ?2");
  st.Bind(1, ctx.PlayerId()).Bind(2, static_cast<int64_t>(Enums::RewardType::Trophy));
  return st.Step() ? st.Int(0) : 0;
}

// Whether a stored daily or weekly list is one the rules could have drawn: a task count in the
// rules' range, known species, and milestone k (from 1) at `huntCount` x k kills for `giftValue`
// x k diamonds.
std::string UnfitBestiaryList(const std::vector<BestiaryData>& tasks, const BestiaryRandomData& rules) {
  // An empty result means the list fits; otherwise it is the reason, worded for the refusal. The
  // rules' maximum is exclusive, so 3 and 6 allow 3 to 5 tasks. An empty list never fits, even
  // with a minimum of 0.
  const auto count = static_cast<int>(tasks.size());
  if (count < rules.minQuestCount || count >= rules.maxQuestCount || count == 0)
    return "the list holds " + std::to_string(count) + " tasks, the rules draw " + std::to_string(rules.minQuestCount) +
           " to " + std::to_string(rules.maxQuestCount - 1);
  for (const BestiaryData& task : tasks) {
    const int species = static_cast<int>(task.EnemyType);
    if (species < 0 || species >= static_cast<int>(Enums::EnemyName::Kangoo) + 1) return "a task has no known species";
    if (static_cast<int>(task.HuntCount.size()) != rules.questStarCount ||
        static_cast<int>(task.Rewards.size()) != rules.questStarCount)
      return "a task does not have the rules' " + std::to_string(rules.questStarCount) + " milestones";
    // With a huntCount of 10 and a giftValue of 5, milestone 3 must ask for 30 kills and give
    // exactly 15 diamonds. Both ends of the amount are compared, so a range that merely contains
    // the gift does not pass.
    for (int k = 1; k <= rules.questStarCount; ++k) {
      const SingleReward& reward = task.Rewards[static_cast<size_t>(k - 1)];
      const auto gift = static_cast<float>(rules.giftValue * k);
      if (task.HuntCount[static_cast<size_t>(k - 1)] != rules.huntCount * k ||
          reward.RewardType != Enums::RewardType::Diamond || reward.MinAmount != gift || reward.MaxAmount != gift)
        return "milestone " + std::to_string(k) + " is not the rules' target and gift";
    }
  }
  return {};
}

// A milestone of a daily (1) or weekly (2) list: the list as stored for the running period, fitting
// the rules; its tab unlocked by the trophies the service's matches granted; each species'
// milestones in order, once; the targets claimed from this list in the last day (week) within the
// kills reported in it, so a period started again brings no kills twice.
FunctionReply GrantBestiaryPeriod(cloud::FunctionContext& ctx, int list, const std::string& period, int species,
                                  int milestone) {
  // The key reads list, period, species, milestone. Its leading part is kept apart because the
  // search for earlier milestones uses it too.
  const std::string prefix = std::to_string(list) + "/" + period + "/";
  const std::string key = prefix + std::to_string(species) + "/" + std::to_string(milestone);
  const BestiaryRandomData rules = ServerRemoteConfig::For(ctx.Environment()).Bestiary.GetRandomData(list);
  // A limit of 1 is as good as no rules, because the upper end is exclusive and would allow no
  // task.
  if (rules.questStarCount <= 0 || rules.huntCount <= 0 || rules.maxQuestCount <= 1)
    return Refuse(404, "BESTIARY", key, "the list has no rules");
  bool unreadable = false;
  auto refresh = StoredRecord<PlayerRefreshData>(ctx, CloudDataConstants::CS_PlayerRefreshData, unreadable);
  if (!refresh) return Refuse(423, "BESTIARY", key, "the stored refresh record cannot be read");
  const CS_RefreshData* entry =
      RefreshTimeFunctions::FindEntry(refresh->BestiaryRefreshData, static_cast<Enums::Recurrence>(list));
  if (!entry || !entry->RefreshSaveData || !entry->RefreshTime)
    return Refuse(404, "BESTIARY", key, "no stored list for this period");
  if (*entry->RefreshTime != period) return Refuse(409, "BESTIARY", key, "not the stored list's period");
  // Uses the calendar period of the entry, so a daily list ends at midnight. The kill window
  // further down is a rolling one and can reach back before this period.
  if (!RefreshTimeFunctions::IsRunning(ctx, *entry)) return Refuse(410, "BESTIARY", key, "the list's period is over");
  std::vector<BestiaryData> tasks;
  auto parsed = engine::json::Parse(*entry->RefreshSaveData);
  if (!parsed || !engine::json::ReadValue(*parsed, tasks))
    return Refuse(423, "BESTIARY", key, "the stored list cannot be read");
  // The whole list is checked, not just the claimed task, so one odd task blocks the others as
  // well.
  if (std::string why = UnfitBestiaryList(tasks, rules); !why.empty())
    return Refuse(403, "BESTIARY", key, "the stored list does not fit the rules: " + why);
  const auto task = std::find_if(tasks.begin(), tasks.end(),
                                 [&](const BestiaryData& t) { return static_cast<int>(t.EnemyType) == species; });
  if (task == tasks.end()) return Refuse(404, "BESTIARY", key, "the list has no task of this species");
  if (milestone >= task->GetMilestoneCount()) return Refuse(404, "BESTIARY", key, "the task has no such milestone");
  const int64_t trophies = MatchTrophies(ctx);
  if (trophies < rules.trophyValue)
    return Refuse(403, "BESTIARY", key,
                  "the tab opens at " + std::to_string(rules.trophyValue) + " trophies, the matches granted " +
                      std::to_string(trophies));
  EnsureTables(ctx);
  // Milestones count from 0; -1 therefore makes 0 the next one for a species without claims.
  int claimed = -1;
  {
    // The prefix is compared literally, whereas LIKE would treat % or _ in the period as
    // wildcards. The slash after the species keeps species 1 apart from 12.
    auto st = ctx.Db().Prepare(
        "SELECT grant_key FROM reward_grants WHERE player_id = ?1 AND source = 'BESTIARY' AND substr(grant_key, 1, "
        "length(?2)) = ?2");
    st.Bind(1, ctx.PlayerId()).Bind(2, prefix + std::to_string(species) + "/");
    while (st.Step()) {
      int m = 0;
      if (engine::TryParseInt(st.Text(0).substr(prefix.size() + std::to_string(species).size() + 1), m))
        claimed = std::max(claimed, m);
    }
  }
  if (milestone <= claimed) return Refuse(409, "BESTIARY", key, "the milestone was paid already");
  // With milestones 0 and 1 claimed, only 2 is accepted. This keeps a player from skipping to the
  // larger gift.
  if (milestone != claimed + 1) return Refuse(409, "BESTIARY", key, "the earlier milestones come first");
  // Milestone m of any of this list's tasks needs huntCount x (m + 1) kills since the one before it.
  const int64_t windowMs = list == 1 ? 86400000LL : 7 * 86400000LL;
  const int64_t sinceMs = ctx.Now().UnixMilliseconds() - windowMs;
  // Starts with the target of this claim and adds that of each milestone of the list paid inside
  // the window, whatever its species or stamp. With a huntCount of 10 and milestones 0 and 1 paid,
  // claiming 2 needs 10 + 20 + 30 = 60 kills.
  int64_t targets = int64_t{rules.huntCount} * (milestone + 1);
  int paidInWindow = 0;
  {
    auto st = ctx.Db().Prepare(
        "SELECT grant_key, granted_at FROM reward_grants WHERE player_id = ?1 AND source = 'BESTIARY' AND "
        "substr(grant_key, 1, length(?2)) = ?2");
    st.Bind(1, ctx.PlayerId()).Bind(2, std::to_string(list) + "/");
    while (st.Step()) {
      auto at = engine::DateTime::Parse(st.Text(1));
      if (!at || at->UnixMilliseconds() < sinceMs) continue;
      const std::string text = st.Text(0);
      int m = 0;
      // The milestone is the part after the last slash, so this works however the period is
      // written.
      if (!engine::TryParseInt(text.substr(text.rfind('/') + 1), m)) continue;
      targets += int64_t{rules.huntCount} * (m + 1);
      ++paidInWindow;
    }
  }
  // The most milestones one full list can hold: a limit of 6 and 3 milestones per task give 15.
  // Once that many were paid in the window, a list stamped again pays no more.
  if (paidInWindow >= (rules.maxQuestCount - 1) * rules.questStarCount)
    return Refuse(429, "BESTIARY", key, "the list's milestones of this period were paid already");
  // Uses the same start as the grants above. Different spans would set kills of one period against
  // claims of another.
  const int64_t kills = ReportedKills(ctx, sinceMs);
  if (targets > kills)
    return Refuse(403, "BESTIARY", key,
                  "the list's milestones claimed need " + std::to_string(targets) + " kills, " + std::to_string(kills) +
                      " reported");
  if (!NoteGrant(ctx, "BESTIARY", key)) return Refuse(409, "BESTIARY", key, "the milestone was paid already");
  return Granted(
      ServerRewards::Grant(ctx, {task->Rewards[static_cast<size_t>(milestone)]}, "grantReward:BESTIARY/" + key));
}

// A milestone of the general list's species: the remote reward, in order, once; the targets of
// every species' highest claimed milestone together within the kills the service was told of.
FunctionReply GrantBestiary(cloud::FunctionContext& ctx, cloud::FunctionArgs& in) {
  // List 0 is the general one and is handled here; 1 and 2 branch off with their period.
  auto list = static_cast<int>(in.Int("list", 0, 2));
  auto species = static_cast<int>(in.Int("species", 0, 1000));
  auto milestone = static_cast<int>(in.Int("milestone", 0, 1000));
  if (!in) return in.Refusal();
  if (list != 0) {
    std::string period = in.Has("period") ? in.Text("period", 0, 64) : std::string();
    if (!in) return in.Refusal();
    return GrantBestiaryPeriod(ctx, list, period, species, milestone);
  }
  // The period's place stays empty, giving keys such as "0//7/2" for species 7, milestone 2. The
  // query below matches on "0//" and cuts off those three characters.
  const std::string key = std::to_string(list) + "//" + std::to_string(species) + "/" + std::to_string(milestone);
  const auto& general = ServerRemoteConfig::For(ctx.Environment()).Bestiary.BestiaryGeneralData;
  // Gives no value for a species or milestone the configuration lacks. In the sum such an old
  // claim counts as 0 kills and does not block new ones.
  auto target = [&](int s, int m) -> std::optional<int> {
    for (const BestiaryData& d : general)
      if (static_cast<int>(d.EnemyType) == s && m < d.GetMilestoneCount()) return d.HuntCount[static_cast<size_t>(m)];
    return std::nullopt;
  };
  const BestiaryData* task = nullptr;
  for (const BestiaryData& d : general)
    if (static_cast<int>(d.EnemyType) == species) task = &d;
  if (!task) return Refuse(404, "BESTIARY", key, "unknown species");
  if (milestone >= task->GetMilestoneCount()) return Refuse(404, "BESTIARY", key, "the species has no such milestone");
  EnsureTables(ctx);
  // The highest milestone claimed for each species.
  std::map<int, int> highest;
  {
    auto st = ctx.Db().Prepare(
        "SELECT grant_key FROM reward_grants WHERE player_id = ?1 AND source = 'BESTIARY' AND grant_key "
        "LIKE '0//%'");
    st.Bind(1, ctx.PlayerId());
    while (st.Step()) {
      std::string text = st.Text(0).substr(3);
      auto slash = text.find('/');
      int s = 0, m = 0;
      if (slash != std::string::npos && engine::TryParseInt(text.substr(0, slash), s) &&
          engine::TryParseInt(text.substr(slash + 1), m))
        highest[s] = std::max(highest.count(s) ? highest[s] : -1, m);
    }
  }
  const int claimed = highest.count(species) ? highest[species] : -1;
  if (milestone <= claimed) return Refuse(409, "BESTIARY", key, "the milestone was paid already");
  if (milestone != claimed + 1) return Refuse(409, "BESTIARY", key, "the earlier milestones come first");
  // Entered before the sum, so the claim is judged together with what was already paid.
  highest[species] = milestone;
  int64_t targets = 0;
  // Only the highest target of each species counts, because the targets within a species include
  // the lower ones: with one species paid up to 50 and a claim for 20 on another, 70 reported
  // kills are needed.
  for (auto [s, m] : highest) targets += target(s, m).value_or(0);
  const int64_t kills = ReportedKills(ctx);
  if (targets > kills)
    return Refuse(
        403, "BESTIARY", key,
        "the milestones claimed need " + std::to_string(targets) + " kills, " + std::to_string(kills) + " reported");
  if (!NoteGrant(ctx, "BESTIARY", key)) return Refuse(409, "BESTIARY", key, "the milestone was paid already");
  return Granted(
      ServerRewards::Grant(ctx, {task->Rewards[static_cast<size_t>(milestone)]}, "grantReward:BESTIARY/" + key));
}

// TROPHYROAD (key: the step): a step the service's own trophies reach, once, after every earlier
// step; its flag in the road record is set in the same transaction, so "claimTrophyRoad" cannot pay
// it again (nor this source a step that call paid).
FunctionReply GrantTrophyRoad(cloud::FunctionContext& ctx, const std::string& key) {
  int step = -1;
  if (!engine::TryParseInt(key, step) || step < 0) return Refuse(400, "TROPHYROAD", key, "the key is no step");
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  const RewardPath& path = config.TrophyPath;
  // A step needs both its trophy value and its reward; if either is missing, it is treated as
  // unknown.
  std::optional<int> required = path.GetRoadValue(step);
  const SingleRewardContent* content = path.GetPathReward(step);
  if (!required || !content) return Refuse(404, "TROPHYROAD", key, "unknown trophy-road step");
  const int64_t trophies = MatchTrophies(ctx);
  if (trophies < *required)
    return Refuse(
        403, "TROPHYROAD", key,
        "the step needs " + std::to_string(*required) + " trophies, the matches granted " + std::to_string(trophies));
  TrophyRoadProgressData road;
  if (auto stored = ctx.Read(CloudDataConstants::CS_TrophyRoadData)) {
    auto parsed = RecordJson::FromJson<TrophyRoadProgressData>(*stored, CloudDataConstants::CS_TrophyRoadData);
    if (!parsed) return Refuse(423, "TROPHYROAD", key, "the stored trophy-road record cannot be read");
    road = std::move(*parsed);
  }
  // A working copy, since the record may have no list yet; it is put back before saving.
  std::vector<bool> flags = road.Progress.value_or(std::vector<bool>{});
  const auto index = static_cast<size_t>(step);
  if (index < flags.size() && flags[index]) return Refuse(409, "TROPHYROAD", key, "the step was paid already");
  // A flag beyond the end of the list counts as unset, so step 2 needs flags 0 and 1 present and
  // true.
  for (size_t i = 0; i < index; ++i)
    if (i >= flags.size() || !flags[i]) return Refuse(409, "TROPHYROAD", key, "the earlier steps come first");
  std::string why;
  // Comes before NoteGrant, so a reward that cannot be resolved leaves the step open for a later
  // claim.
  auto rewards = ServerRewards::Resolve(ctx, config, *content, why);
  if (!rewards) return Refuse(204, "TROPHYROAD", key, "the step's reward cannot be resolved: " + why);
  if (!NoteGrant(ctx, "TROPHYROAD", key)) return Refuse(409, "TROPHYROAD", key, "the step was paid already");
  if (flags.size() <= index) flags.resize(index + 1, false);
  flags[index] = true;
  road.Progress = flags;
  ctx.Save(CloudDataConstants::CS_TrophyRoadData, RecordJson::ToJson(road));
  return Granted(ServerRewards::Grant(ctx, *rewards, "grantReward:TROPHYROAD/" + key));
}

// `key` has to be present for every source, but QUESTS and BESTIARY build their grant key from
// their own arguments and do not receive it.
FunctionReply GrantReward(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string source = in.Text("source", 1, 16);
  std::string key = in.Text("key", 1, 128);
  if (!in) return in.Refusal();
  if (source == "CHEST") return GrantChest(ctx, key);
  if (source == "ENDGAME") return GrantEndGame(ctx, key, in);
  if (source == "SP") return GrantSeasonEnd(ctx, key);
  if (source == "QUESTS") return GrantQuest(ctx, in);
  if (source == "BESTIARY") return GrantBestiary(ctx, in);
  if (source == "TROPHYROAD") return GrantTrophyRoad(ctx, key);
  // Named separately only to give a more helpful answer; the status is the same as for an unknown
  // source.
  if (source == "REWARDLADDER" || source == "IAP")
    return Refuse(501, source, key,
                  source == "IAP" ? "purchases are paid by \"verifyPurchase\", not by a grant"
                                  : "ladder steps are paid by \"claimRewardLadder\", not by a grant");
#if GAME_DEVELOPER_BUILD
  // Compiled only when GAME_DEVELOPER_BUILD is set. Otherwise the source falls through to the
  // refusal below.
  if (source == "OTHER") {
    std::vector<SingleReward> rewards;
    engine::Json named = in.Value("rewards", size_t{16} * 1024);
    if (!in || !engine::json::ReadValue(named, rewards)) return Refuse(400, source, key, "no list of rewards");
    if (!NoteGrant(ctx, source, key)) return Refuse(409, source, key, "granted already");
    return Granted(ServerRewards::Grant(ctx, rewards, "grantReward:OTHER/" + key));
  }
#endif
  return Refuse(501, source, key, "the service checks no grant of this source");
}

FunctionReply RefillEnergyCall(cloud::FunctionContext& ctx, const engine::Json&) {
  // The refill may change a balance, so the bank is prepared first, in the same order as in
  // GrantEndGame.
  BankFunctions::EnsureBank(ctx);
  int next = RewardGrantFunctions::RefillEnergy(ctx);
  FunctionReply reply = FunctionReply::StatusMessage(200, "Energy");
  reply.Reply["energy"] = static_cast<int>(ctx.Balance(BankName(Enums::RewardType::TokenBoost)));
  reply.Reply["nextRefillSeconds"] = next;
  // Nothing but the refill itself may be undone by a retry: the reply holds no money of its own.
  return reply;
}

FunctionReply RewardStatus(cloud::FunctionContext& ctx, const engine::Json& args) {
  // Asking for the status also refills the energy, and its reply becomes the base of this one;
  // only the message is replaced.
  FunctionReply reply = RefillEnergyCall(ctx, args);
  const int opened = GrantCount(ctx, "CHEST");
  reply.Reply["chestsOpened"] = opened;
  reply.Reply["huntMatches"] = HuntMatches(ctx);
  // Takes the number of opened chests as the position reached: after 2 chests it gives the
  // threshold of chest 3, which is 8.
  reply.Reply["nextChestAt"] = RewardGrantFunctions::ChestThreshold(opened + 1);
  reply.Reply["message"] = "Reward status";
  return reply;
}

}  // namespace

int RewardGrantFunctions::ChestThreshold(int chest) {
  // The steps alternate between 3 and 2 matches, so chests 1 to 5 need 3, 6, 8, 11 and 13.
  int threshold = 3;
  for (int i = 0; i + 1 < chest; ++i) threshold += (i % 2 == 0) ? 3 : 2;
  return threshold;
}

// Adds the energy of all full periods since the mark and returns the seconds until the next one,
// or 0 when the energy is full.
int RewardGrantFunctions::RefillEnergy(cloud::FunctionContext& ctx) {
  EnsureTables(ctx);
  const int64_t now = ctx.Now().UnixMilliseconds();
  const int64_t period = int64_t{RefillSeconds} * 1000;
  std::optional<int64_t> mark;
  {
    auto st = ctx.Db().Prepare("SELECT mark_ms FROM energy_marks WHERE player_id = ?1");
    st.Bind(1, ctx.PlayerId());
    if (st.Step()) mark = st.Int(0);
  }
  const std::string balance = BankName(Enums::RewardType::TokenBoost);
  const int energy = static_cast<int>(ctx.Balance(balance));
  int64_t next = now;
  int remaining = 0;
  if (energy < MaxEnergy && mark && *mark <= now) {
    // If RefillSeconds were 100, a mark 250 seconds old would count two periods, move forward by
    // 200 seconds and leave 50 to wait. The part of a period already passed is kept.
    const int64_t periods = (now - *mark) / period;
    // Capped by the room left, so a long absence fills the energy up to MaxEnergy and no further.
    const int64_t add = std::min<int64_t>(periods * RefillAmount, MaxEnergy - energy);
    if (add > 0) ctx.ChangeBalance(balance, static_cast<double>(add), "refillEnergy");
    // The mark advances by the periods counted, so the same hours never count twice.
    next = *mark + periods * period;
    // Adding 999 before the division rounds up to whole seconds, so a caller that waits this long
    // does not come back too early.
    if (energy + add < MaxEnergy) remaining = static_cast<int>((next + period - now + 999) / 1000);
  } else if (energy < MaxEnergy) {
    // No mark yet, or one ahead of the clock: the refill counts from now.
    remaining = RefillSeconds;
  }
  // While the energy is full the mark follows the clock. Otherwise time spent at the maximum would
  // be saved up and paid at once after the next use.
  if (energy >= MaxEnergy || remaining == 0) next = now;
  // Keeps one row per player, written on every call. For a player without a mark this is what
  // starts the first period.
  ctx.Db()
      .Prepare(
          "INSERT INTO energy_marks (player_id, mark_ms) VALUES (?1, ?2) ON CONFLICT (player_id) DO UPDATE SET "
          "mark_ms = excluded.mark_ms")
      .Bind(1, ctx.PlayerId())
      .Bind(2, next)
      .Run();
  return remaining;
}

void RewardGrantFunctions::Register(cloud::FunctionRegistry& registry) {
  // Keyed by source and key together, as "rewardPlayer" is by its session id; the two energy calls
  // name no key.
  registry.Register("grantReward", GrantReward, cloud::FunctionOptions{"source,key", true});
  registry.Register("refillEnergy", RefillEnergyCall);
  registry.Register("rewardStatus", RewardStatus);
}
