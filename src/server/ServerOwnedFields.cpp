/*
 * Decides what gets stored when a client saves one of its player records. Merge picks a function
 * by the record's key; that function checks the form of the incoming record and builds the result
 * from the stored copy, the client's copy or a mix of both. Each path ends in either a value to
 * store or a reason for refusing, and the functions here write nothing to storage themselves.
 * Records with members the client may not set need the stored copy passed in, and
 * HasServerOwnedFields tells which keys those are.
 */
#include "server/ServerOwnedFields.h"

#include <algorithm>

#include "records/CashRallyProgressData.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/HeroesProgressData.h"
#include "records/ImpactData.h"
#include "records/PiggyBankData.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerBankData.h"
#include "records/PlayerBasicData.h"
#include "records/PlayerBehaviourData.h"
#include "records/PlayerBestiaryData.h"
#include "records/PlayerLastSessionData.h"
#include "records/PlayerProgressData.h"
#include "records/PlayerQuestsData.h"
#include "records/PlayerRefreshData.h"
#include "records/PlayerRewardsData.h"
#include "records/PlayerShopData.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"
#include "records/SeasonPassProgressData.h"
#include "records/TransectionHistoryData.h"
#include "records/TrophyRoadProgressData.h"
#include "records/WelcomeOfferData.h"

using GromvarConstants::CloudDataConstants;

namespace {

// An empty value marks a refusal and the text gives its reason; Store does the reverse and leaves
// the text empty.
ServerMergeResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }
ServerMergeResult Store(engine::Json value) { return {std::move(value), {}}; }

// Parses a record strictly; the stored copy of a server-owned record must read too, or nothing of
// it could be kept and the save is refused rather than replacing it.
template <class T>
bool ReadBoth(const std::string& key, const std::optional<engine::Json>& stored, const engine::Json& incoming,
              std::optional<T>& storedOut, T& incomingOut, std::string& error) {
  auto in = RecordJson::FromJson<T>(incoming, key);
  if (!in) {
    error = "the record does not have the form of " + key;
    return false;
  }
  incomingOut = std::move(*in);
  // Without a stored copy storedOut stays empty and the call still succeeds, which is how the
  // merge functions recognise a first save. The incoming record has already been moved out by now,
  // so after a failure callers must not use it.
  if (stored) {
    storedOut = RecordJson::FromJson<T>(*stored, key);
    if (!storedOut) {
      error = "the stored record of " + key + " cannot be read, so its server-owned members cannot be kept";
      return false;
    }
  }
  return true;
}

// For records that are wholly the client's: the stored copy is not even a parameter, so each save
// replaces the last one. What is stored is the parsed form from Normalised, not the JSON as it was
// sent.
template <class T>
ServerMergeResult ClientOwned(const std::string& key, const engine::Json& incoming) {
  auto in = RecordJson::Normalised<T>(incoming, key);
  if (!in) return Refuse("the record does not have the form of " + key);
  return Store(std::move(*in));
}

// The client's number is checked for its type and then dropped. With 12.5 stored, a save of 999
// leaves 12.5; with nothing stored, the balance starts at 0 whatever was sent.
ServerMergeResult MergeUsd(const std::optional<engine::Json>& stored, const engine::Json& incoming) {
  if (!incoming.is_number()) return Refuse("the balance must be a number");
  if (stored) return Store(*stored);
  return Store(engine::Json(0));
}

// The bank's counters are the server's: the stored record stays; without one, the new player's.
ServerMergeResult MergeBank(const std::string& key, const std::optional<engine::Json>& stored,
                            const engine::Json& incoming) {
  std::optional<PlayerBankData> old;
  PlayerBankData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // Both records were parsed only to check their form. The stored JSON goes back as it is, without
  // a round trip through PlayerBankData.
  if (stored) return Store(*stored);
  return Store(RecordJson::ToJson(PlayerBankCloudSaveController::NewPlayerRecord()));
}

// Levels and tokens move only through the service's grants and upgrades; a player starts with the
// new player's heroes.
ServerMergeResult MergeHeroes(const std::string& key, const std::optional<engine::Json>& stored,
                              const engine::Json& incoming) {
  std::optional<HeroesProgressData> old;
  HeroesProgressData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // A save that carries higher levels succeeds but changes nothing, so the client gets no error
  // for the difference.
  if (stored) return Store(*stored);
  return Store(RecordJson::ToJson(HeroesProgressCloudSaveDataController::NewPlayerRecord()));
}

// The wheels' scripted counters are the spins' own: the client's copy is a display copy.
ServerMergeResult MergeBasic(const std::string& key, const std::optional<engine::Json>& stored,
                             const engine::Json& incoming) {
  std::optional<PlayerBasicData> old;
  PlayerBasicData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // Apart from the two spin counters the client's record is taken over whole. On a first save the
  // counters take the defaults of PlayerBasicData, not the values sent.
  const PlayerBasicData kept = old.value_or(PlayerBasicData{});
  in.PremiumWheelSpinValue = kept.PremiumWheelSpinValue;
  in.PiggyWheelSpinValue = kept.PiggyWheelSpinValue;
  return Store(RecordJson::ToJson(in));
}

// The piggy bank is the service's whole: a save keeps what it holds. The service makes a new
// player's bank before the merge (CloudSaveFunctions), so a stored one is always there.
ServerMergeResult MergePiggyBank(const std::string& key, const std::optional<engine::Json>& stored,
                                 const engine::Json& incoming) {
  std::optional<PiggyBankData> old;
  PiggyBankData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // There is no fallback to a default bank here, unlike in the other merges: a save that comes
  // before the bank was made is refused, so that order of steps must be kept.
  if (!old) return Refuse("the service holds no piggy bank to keep");
  return Store(RecordJson::ToJson(*old));
}

ServerMergeResult MergeImpact(const std::string& key, const std::optional<engine::Json>& stored,
                              const engine::Json& incoming) {
  std::optional<ImpactData> old;
  ImpactData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // Nothing of the client's record is kept; a first save stores a default ImpactData.
  return Store(RecordJson::ToJson(old.value_or(ImpactData{})));
}

ServerMergeResult MergeAuthentication(const std::optional<engine::Json>& stored, const engine::Json& incoming) {
  static const char* kMembers[] = {"PlayerGoogleID", "PlayerEmail", "UserNameForSignin", "CorvaniPayID", "CorvaniID"};
  if (!incoming.is_object()) return Refuse("the record does not have the form of Player_Authentication_Data");
  // Returns false only for a value that is present and not text. A missing or null member counts
  // as read and leaves `out` untouched, so it ends up as an empty string.
  auto text = [](const engine::Json& record, const char* name, std::string& out) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  engine::Json result = engine::Json::object();
  // The result is built from this list alone, so a member the client adds under another name is
  // dropped. A new member has to be listed here to be saved at all.
  for (const char* member : kMembers) {
    std::string value;
    bool serverOwned = std::string(member) == "CorvaniPayID" || std::string(member) == "CorvaniID";
    if (!text(incoming, member, value))
      return Refuse(std::string("member ") + member + " of Player_Authentication_Data must be text");
    // The client's value has passed the type check but is thrown away: if it sends "x" and the
    // stored record has "y", "y" is kept. With no stored record the member stays empty, so a
    // client cannot set these ids by saving first.
    if (serverOwned) {
      value.clear();
      if (stored && stored->is_object() && !text(*stored, member, value))
        return Refuse("the stored record of Player_Authentication_Data cannot be read");
    }
    result[member] = value;
  }
  return Store(std::move(result));
}

ServerMergeResult MergeHistory(const std::string& key, const std::optional<engine::Json>& stored,
                               const engine::Json& incoming) {
  std::optional<TransectionHistoryData> old;
  TransectionHistoryData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // The rows come from the stored history. Rows that only the client has are dropped, and stored
  // rows missing from its list remain, so a save can neither add nor remove a transaction.
  TransectionHistoryData result = old.value_or(TransectionHistoryData{});
  // The one client change: a row reported to attribution (E false -> true), matched by its id.
  for (const auto& row : in.Transactions) {
    // Skipping rows without R keeps them from matching stored rows that lack it too. Since E is
    // only ever set to true, a client that sends false cannot undo an earlier report.
    if (!row.E || !row.R) continue;
    // The loop does not stop at the first match, so every stored row with the same R is marked.
    for (auto& kept : result.Transactions)
      if (kept.R == row.R) kept.E = true;
  }
  return Store(RecordJson::ToJson(result));
}

ServerMergeResult MergeWelcomeOffer(const std::string& key, const std::optional<engine::Json>& stored,
                                    const engine::Json& incoming) {
  std::optional<WelcomeOfferData> old;
  WelcomeOfferData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  WelcomeOfferData kept = old.value_or(WelcomeOfferData{});
  // These members come from the stored record, or from the defaults on a first save, so a client
  // can neither mark an offer as claimed nor move its end. A further claim flag added to
  // WelcomeOfferData must be copied here as well, or the client's value would be stored.
  in.EndTime = kept.EndTime;
  in.IsFirstGameClaimed = kept.IsFirstGameClaimed;
  in.IsGoogleSignClaimed = kept.IsGoogleSignClaimed;
  in.IsCorvaniSignupClaimed = kept.IsCorvaniSignupClaimed;
  in.IsAccountVerifyClaimed = kept.IsAccountVerifyClaimed;
  in.IsFirstTransferClaimed = kept.IsFirstTransferClaimed;
  return Store(RecordJson::ToJson(in));
}

ServerMergeResult MergeCashRally(const std::string& key, const std::optional<engine::Json>& stored,
                                 const engine::Json& incoming) {
  std::optional<CashRallyProgressData> old;
  CashRallyProgressData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  CashRallyProgressData result;
  // The client's progress is ignored. A stored record without a list gets an empty one, so the
  // saved member is always present.
  result.Progress = old && old->Progress ? old->Progress : std::vector<int>{};
  return Store(RecordJson::ToJson(result));
}

ServerMergeResult MergeTrophyRoad(const std::string& key, const std::optional<engine::Json>& stored,
                                  const engine::Json& incoming) {
  std::optional<TrophyRoadProgressData> old;
  TrophyRoadProgressData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  if (old) return Store(RecordJson::ToJson(*old));
  // A new road: as many steps as the client knows, none claimed.
  TrophyRoadProgressData fresh;
  // Only the length is taken from the client: five steps with two claimed are stored as five false
  // values. Later saves return above with the stored road, so they cannot change its length.
  fresh.Progress = std::vector<bool>(in.Progress ? in.Progress->size() : 0, false);
  return Store(RecordJson::ToJson(fresh));
}

// Resets each claim list but keeps its length, so [true, true, false] becomes three false values.
// Lists that are absent stay absent.
void ClearFlags(SingleSeasonData& season) {
  if (!season.SeasonData) return;
  for (auto& track : *season.SeasonData)
    if (track.Progress) track.Progress = std::vector<bool>(track.Progress->size(), false);
}

ServerMergeResult MergeSeasonPass(const std::string& key, const std::optional<engine::Json>& stored,
                                  const engine::Json& incoming) {
  std::optional<SeasonPassProgressData> old;
  SeasonPassProgressData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // Starting from the stored seasons means that a season the client leaves out of its save is
  // kept, with its claims.
  SeasonPassProgressData result = old.value_or(SeasonPassProgressData{});
  if (!result.Progress) result.Progress = std::vector<SingleSeasonData>{};
  if (in.Progress) {
    for (const SingleSeasonData& sent : *in.Progress) {
      // The pointer refers into result.Progress and is valid only until the next push_back, which
      // may move the elements. It is therefore looked up afresh for each season sent.
      SingleSeasonData* kept = nullptr;
      for (auto& s : *result.Progress)
        if (s.seasonId == sent.seasonId) {
          kept = &s;
          break;
        }
      if (kept) {
        // For a season already stored only MaxProgress follows the client; its claim flags remain
        // as they were.
        kept->MaxProgress = sent.MaxProgress;
      } else {
        // A season not stored yet is taken from the client with its claims cleared. If the same
        // seasonId comes twice in one save, the second finds the entry just added and updates only
        // its MaxProgress, so no duplicate arises.
        SingleSeasonData added = sent;
        ClearFlags(added);
        result.Progress->push_back(std::move(added));
      }
    }
  }
  return Store(RecordJson::ToJson(result));
}

// The refresh record: the shop's and the ladder's lists are the service's (their periods and the
// draws they hold decide what a purchase or a ladder claim pays); the other lists are the client's.
ServerMergeResult MergeRefresh(const std::string& key, const std::optional<engine::Json>& stored,
                               const engine::Json& incoming) {
  std::optional<PlayerRefreshData> old;
  PlayerRefreshData in;
  std::string error;
  if (!ReadBoth(key, stored, incoming, old, in, error)) return Refuse(error);
  // On a first save both lists come from a default record, so periods or draws that the client
  // sends are dropped even when there is nothing stored to protect.
  PlayerRefreshData kept = old.value_or(PlayerRefreshData{});
  in.ShopRefreshData = std::move(kept.ShopRefreshData);
  in.RewardLadderRefreshData = std::move(kept.RewardLadderRefreshData);
  return Store(RecordJson::ToJson(in));
}

}  // namespace

// This list must match the keys that Merge sends to a function other than ClientOwned. When a
// record gains its first server-owned member, change both places.
bool ServerOwnedFields::HasServerOwnedFields(const std::string& key) {
  return key == CloudDataConstants::CS_PlayerUSDData || key == CloudDataConstants::CS_PlayerImpactData ||
         key == CloudDataConstants::CS_PlayerAuthenticationData ||
         key == CloudDataConstants::CS_PlayerTransactionData || key == CloudDataConstants::CS_PlayerWelcomeOfferData ||
         key == CloudDataConstants::CS_CashRallyData || key == CloudDataConstants::CS_TrophyRoadData ||
         key == CloudDataConstants::CS_SeasonPassRoadData || key == CloudDataConstants::CS_PlayerBankData ||
         key == CloudDataConstants::CS_PlayerRefreshData || key == CloudDataConstants::CS_PlayerCharacterData ||
         key == CloudDataConstants::CS_PlayerBasicData || key == CloudDataConstants::CS_PiggyBankData;
}

ServerMergeResult ServerOwnedFields::Merge(const std::string& key, const std::optional<engine::Json>& stored,
                                           const engine::Json& incoming) {
  using C = CloudDataConstants;
  if (key == C::CS_PlayerUSDData) return MergeUsd(stored, incoming);
  if (key == C::CS_PlayerImpactData) return MergeImpact(key, stored, incoming);
  if (key == C::CS_PlayerAuthenticationData) return MergeAuthentication(stored, incoming);
  if (key == C::CS_PlayerTransactionData) return MergeHistory(key, stored, incoming);
  if (key == C::CS_PlayerWelcomeOfferData) return MergeWelcomeOffer(key, stored, incoming);
  if (key == C::CS_CashRallyData) return MergeCashRally(key, stored, incoming);
  if (key == C::CS_TrophyRoadData) return MergeTrophyRoad(key, stored, incoming);
  if (key == C::CS_SeasonPassRoadData) return MergeSeasonPass(key, stored, incoming);
  if (key == C::CS_PlayerBasicData) return MergeBasic(key, stored, incoming);
  // ClientOwned is not given the stored copy, so a member added to one of these records is under
  // the client's control until the record gets a merge function of its own.
  if (key == C::CS_PlayerProgressData) return ClientOwned<PlayerProgressData>(key, incoming);
  if (key == C::CS_PlayerBankData) return MergeBank(key, stored, incoming);
  if (key == C::CS_PlayerRewardsData) return ClientOwned<PlayerRewardsData>(key, incoming);
  if (key == C::CS_PlayerBestiaryData) return ClientOwned<PlayerBestiaryData>(key, incoming);
  if (key == C::CS_PlayerQuestData) return ClientOwned<PlayerQuestsData>(key, incoming);
  if (key == C::CS_PlayerCharacterData) return MergeHeroes(key, stored, incoming);
  if (key == C::CS_PlayerShopData) return ClientOwned<PlayerShopData>(key, incoming);
  if (key == C::CS_PlayerRefreshData) return MergeRefresh(key, stored, incoming);
  if (key == C::CS_PlayerLastSessionData) return ClientOwned<PlayerLastSessionData>(key, incoming);
  if (key == C::CS_PlayerBehaviourData) return ClientOwned<PlayerBehaviourData>(key, incoming);
  if (key == C::CS_PlayerStatsData) return ClientOwned<PlayerStatsData>(key, incoming);
  if (key == C::CS_PiggyBankData) return MergePiggyBank(key, stored, incoming);
  // An unknown key is refused instead of being stored unchecked, so a new record type cannot be
  // saved until it has a line above.
  return Refuse("'" + key + "' is not a player record");
}
