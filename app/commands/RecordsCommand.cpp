// `game records` loads the player from the data directory's records (a new player's are created and
// saved) and prints every record with what the game derives from it: balances, owned heroes and the
// tokens each needs, progress, statistics per mode with the cash-rally tasks' progress, the active
// season's claimed steps, the trophy road, the piggy bank, shop and quest counts, the bestiary, the
// last session and the claimed cash-rally tasks. `game records --json KEY` prints one record's
// stored JSON as the cloud holds it.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "GameCommand.h"
#include "common/GameDataManager.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Json.h"
#include "platform/engine/Numbers.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/ShopCloudSaveController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::CloudDataConstants;

namespace {

// An unset JsonKey means the full report and a set one means a single record's stored text, so
// RunRecords needs no separate mode flag. Boot is filled by the same table and goes to
// GameApp::Boot as it stands.
struct Options {
  std::optional<std::string> JsonKey;
  BootSpec Boot;
};

// The handlers hold references into o, so the Options object must outlive the table. Parse keeps
// to this by building and using the table while its own Options is still in scope.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Text("--json", "KEY", "print the stored JSON of one record (a key such as Player_Bank_Data)",
         [&o](const std::string& v) {
           // The key is stored unchecked here; RunRecords tests it with IsRecordKey once parsing
           // is done.
           o.JsonKey = v;
           return "";
         });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("records", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

// Keeps three cases apart: "(none)" when the list is absent, "(empty)" when it is present without
// elements, and otherwise one digit per flag in stored order, so {true, false, true} prints 101.
std::string Flags(const std::optional<std::vector<bool>>& flags) {
  if (!flags) return "(none)";
  std::string out;
  for (bool f : *flags) out += f ? '1' : '0';
  return out.empty() ? "(empty)" : out;
}

// An absent list counts as 0, the same as a list with nothing claimed; {true, false, true} gives
// 2.
int Claimed(const std::optional<std::vector<bool>>& flags) {
  int n = 0;
  if (flags)
    for (bool f : *flags) n += f ? 1 : 0;
  return n;
}

// IDs are compared as text, so "03" would not find a hero stored as "3". Without a catalogue or a
// match the result is "?", which keeps the report going for heroes the catalogue does not know.
std::string HeroName(const std::string& id) {
  if (auto* catalogue = GameDataManager::Instance())
    for (const CharacterData& c : catalogue->CharacterDatas())
      if (c.CharacterID == id) return c.CharacterName;
  return "?";
}

void PrintBank(CloudSaveController& hub) {
  const PlayerBankData& b = hub.BankDataController->BankData.Data;
  std::printf("Bank (Player_Bank_Data)\n");
  std::printf("  gold %d, gems %d, keys %d, trophies %d, battle tokens %d, energy %d\n", b.PlayerGold, b.PlayerDiamond,
              b.PlayerKey, b.PlayerTrophies, b.BattleTokens, b.TokenBoost);
  std::printf("  mega cash wheel spins %d, ad skips %d, piggy wheel spins %d\n", b.MegaCashWheel, b.AdSkip,
              b.PiggyWheel);
  // Dollars are kept in a record of their own with its own controller, apart from the bank record
  // above, and are shown with up to four decimals' precision requested from FormatNumber.
  std::printf("  dollars (Player_USD_Balance) %s\n",
              engine::FormatNumber(hub.USDDataController->USDData.Data, 4).c_str());
}

void PrintHeroes(CloudSaveController& hub) {
  auto* heroes = hub.HeroProgressDataController;
  std::printf("Heroes (Player_Character_Data): %zu owned\n", heroes->GetPlayerCharacterDatas().size());
  for (const HeroProgress& h : heroes->GetPlayerCharacterDatas()) {
    const std::string id = h.ID.value_or("");
    int numeric = 0;
    // The requirement is looked up by numeric ID. An ID that does not parse cannot be looked up,
    // so the line shows 2 as its requirement instead.
    const int needed = engine::TryParseInt(id, numeric) ? heroes->GetCharacterTokenReqValue(numeric) : 2;
    std::printf("  hero %s %s: level %d, tokens %d of %d for the next level\n", id.c_str(), HeroName(id).c_str(),
                h.Level, h.Token, needed);
  }
}

void PrintProgress(CloudSaveController& hub) {
  // Most figures come straight from the stored record, but the selected mode is asked of the
  // controller, so the line shows the mode the controller reports as active.
  auto* progress = hub.PlayerProgressDataController;
  const PlayerProgressData& p = progress->ProgressData.Data;
  std::printf("Progress (Player_Progress_Data)\n");
  std::printf("  selected hero %d, level %d, XP %d, season %d, login days %d, selected mode %s\n", p.SelectedHero,
              p.Level, p.XP, p.ActiveSeasonID, p.LoginDaysCount,
              engine::EnumToString(progress->GetActiveSelectedMode()).c_str());
}

void PrintStats(CloudSaveController& hub) {
  auto* stats = hub.PlayerStatsController;
  const PlayerStatsData& s = stats->PlayerStatsData.Data;
  // The baseline is the first element of InitialData. Both tests must come before front(), because
  // the list may be absent and front() on an empty vector is undefined; either case gives 0.
  const int baseline = s.InitialData && !s.InitialData->empty() ? s.InitialData->front() : 0;
  std::printf("Stats (Player_Stats_Data): heroes unlocked %d (cash-rally baseline %d)\n", s.UnlockedHero, baseline);
  if (s.PlayerStats)
    for (const PlayerStatsSingleModeData& m : *s.PlayerStats)
      std::printf("  %s: played %d, won %d, trophies %d, best match %d\n", engine::EnumToString(m.Mode).c_str(), m.Play,
                  m.Win, m.TotalTrophy, m.MaxTrophy);
  auto* remote = RemoteConfigDataManager::Instance();
  auto* rally = hub.CashRallyProgressController;
  // The task list comes from the remote configuration and not from the player's records. Without
  // that manager there is nothing to list, so the function ends after the mode lines and prints no
  // cash-rally heading.
  if (!remote) return;
  std::printf("Cash rally (Player_Cash_Rally_Data): %zu tasks\n", remote->CashRallyRemoteData.Tasks.size());
  for (const CashRallyTask& t : remote->CashRallyRemoteData.Tasks) {
    // A task line joins three sources: the goal and price from the configuration, the progress
    // from the statistics for the task's mode and type, and the claim from the cash-rally record
    // by TaskID. The progress is printed as returned, with no cap at t.Amount here.
    const int progress = stats->GetCurrentPRogress(t.Mode, t.Type);
    std::printf("  task %d %s %s: %d of %d, %s USD, %s\n", t.TaskID, engine::EnumToString(t.Mode).c_str(),
                engine::EnumToString(t.Type).c_str(), progress, t.Amount, engine::FormatNumber(t.Price, 2).c_str(),
                rally->IsCashRallyTaskClaimed(t.TaskID) ? "claimed" : "open");
  }
}

void PrintSeasonAndTrophies(CloudSaveController& hub) {
  auto* pass = hub.SeasonPassProgressController;
  const int season = pass->ActiveSeasonId();
  std::printf("Season pass (Player_Season_Pass_Data): season %d\n", season);
  // The argument -1 stands for the active season. A null result means the player has no entry for
  // it, which gets its own message below.
  if (SingleSeasonData* entry = pass->GetPlayerProgressData(-1)) {
    std::printf("  battle tokens counted %d\n", entry->MaxProgress);
    // Track 0 is the free one and track 1 the premium one. A null track prints "(no track)", which
    // differs from the "(none)" that Flags gives for a track whose claim list is absent.
    for (int track = 0; track <= 1; ++track) {
      SingleSeasonTrackData* t = SeasonPassProgressDataController::GetTrackProgress(*entry, track);
      std::printf("  %s track claimed: %s\n", track == 0 ? "free" : "premium",
                  t ? Flags(t->Progress).c_str() : "(no track)");
    }
  } else {
    std::printf("  no entry for the active season\n");
  }
  // The road is an optional list: {true, true, false} prints "2 of 3 steps claimed: 110", and an
  // absent list prints 0 of 0 and "(none)".
  const auto& road = hub.TrophyRoadProgressController->GetPlayerProgressData();
  std::printf("Trophy road (Player_Trophy_Road_Data): %d of %zu steps claimed: %s\n", Claimed(road),
              road ? road->size() : 0, Flags(road).c_str());
}

void PrintPiggy(CloudSaveController& hub) {
  const PiggyBankData& p = hub.PiggyBankController->PiggyBankData.Data;
  std::printf("Piggy bank (Player_PiggyBank_Data)\n");
  // The strings behind these c_str() calls are temporaries that live until the end of the whole
  // printf statement. Moving one of the pointers into a variable first would leave it dangling.
  std::printf("  saving %s of %s USD, multiplier %s, started %s, expires %s\n",
              engine::FormatNumber(p.TotalSaving, 4).c_str(), engine::FormatNumber(p.BankSize, 4).c_str(),
              engine::ShortestText(p.RewardMultiplier).c_str(), p.BankStartTime.value_or("-").c_str(),
              p.BankExpireTime.value_or("-").c_str());
  // The separator depends on whether the text is still empty, so the first item gets none and
  // later ones are joined by commas. An absent list and an empty one both end as "none".
  std::string items;
  if (p.InventoryItems)
    for (const PiggyBankInventoryItem& i : *p.InventoryItems)
      items += fmt::format("{}{} {}", items.empty() ? "" : ", ", engine::EnumToString(i.Id), i.Amount);
  std::printf("  items: %s\n", items.empty() ? "none" : items.c_str());
}

void PrintShopAndQuests(CloudSaveController& hub) {
  const PlayerShopData& shop = hub.ShopDataController->ShopData.Data;
  std::printf("Shop (Player_Shop_Data): %zu bought, %zu watched\n", shop.ShopBuyDatas.size(),
              shop.ShopRewardedData.size());
  for (const ShopBuyData& b : shop.ShopBuyDatas)
    std::printf("  bought %s in %s: %d\n", b.Key.value_or("").c_str(), engine::EnumToString(b.ContentType).c_str(),
                b.BuyCount);
  for (const ShopRewardedData& w : shop.ShopRewardedData)
    std::printf("  watched for %s in %s: %d\n", w.Key.value_or("").c_str(), engine::EnumToString(w.ContentType).c_str(),
                w.WatchCount);
  const auto& quests = hub.QuestsDataController->QuestsData.Data.QuestsDatas;
  std::printf("Quests (Player_Quest_Data): %zu\n", quests.size());
  for (const SingleQuestData& q : quests)
    std::printf("  %s %s \"%s\": %d%s\n", engine::EnumToString(q.QuestSaveType).c_str(),
                engine::EnumToString(q.QuestType).c_str(), q.Conditionals.value_or("").c_str(), q.CurrentAmount,
                q.IsClaim ? ", claimed" : "");
}

void PrintBestiary(CloudSaveController& hub) {
  auto* bestiary = hub.BestiaryDataController;
  std::printf("Bestiary (Player_Bestiary_Data)\n");
  for (auto recurrence : {Enums::Recurrence::General, Enums::Recurrence::Daily, Enums::Recurrence::Weekly}) {
    // Declared inside the loop so that the joined text starts afresh for each recurrence; one
    // without entries still gets its line, reading "none".
    std::string line;
    for (const CS_BestiaryData& e : *bestiary->GetPlayerBestiaryData(recurrence))
      line += fmt::format("{}{} hunted {} claimed {}", line.empty() ? "" : ", ", engine::EnumToString(e.EnemyType),
                          e.HuntCount, e.ClaimCount);
    std::printf("  %s: %s\n", engine::EnumToString(recurrence).c_str(), line.empty() ? "none" : line.c_str());
  }
}

void PrintLastSession(CloudSaveController& hub) {
  const PlayerLastSessionData& s = hub.LastSessionDataController->LastSessionData.Data;
  // An absent kill list is counted as 0 here and skipped by the loop below, so a player without a
  // session still gets a complete line.
  std::printf("Last session (Player_LastSession_Data): %s, %zu kills\n", s.SessionId.value_or("none").c_str(),
              s.KilledBossData ? s.KilledBossData->size() : 0);
  if (s.KilledBossData)
    for (const PlayerLastSessionKilledBoss& k : *s.KilledBossData)
      std::printf("  at %d s: %s USD\n", k.KillTime, engine::ShortestText(k.Reward).c_str());
}

// The stored text of one key; personal members of the authentication record are masked.
int PrintStoredJson(const std::string& key) {
  // Loading is asynchronous. Pump runs the game loop until the load is done, and the result is
  // read only after that; a false return means the wait ended without an answer.
  auto loading = cloud::CloudSave::Load({key});
  if (!GameApp::Pump([&] { return loading.IsDone(); })) {
    std::fprintf(stderr, "game records: the cloud did not answer\n");
    return 1;
  }
  const cloud::CloudSaveResult& r = loading.Result();
  if (!r.Ok) {
    std::fprintf(stderr, "game records: %s could not be read: %s\n", key.c_str(), r.Error.c_str());
    return 1;
  }
  auto it = r.Data.find(key);
  // A successful read may still lack the key, so this case has its own message, apart from the
  // failed read above. Both return 1.
  if (it == r.Data.end()) {
    std::fprintf(stderr, "game records: no record is stored under %s\n", key.c_str());
    return 1;
  }
  std::string text = it->second;
  // Just this record is parsed, masked and written out again, so its spacing may differ from the
  // stored text. Other keys print exactly what the cloud returned.
  if (key == CloudDataConstants::CS_PlayerAuthenticationData) {
    if (auto j = engine::json::Parse(text); j && j->is_object()) {
      for (const char* member : {"PlayerGoogleID", "PlayerEmail", "UserNameForSignin", "CorvaniPayID", "CorvaniID"})
        if (j->contains(member) && (*j)[member].is_string())
          (*j)[member] = PlayerAuthCloudSaveController::MaskPayId((*j)[member].get<std::string>());
      text = j->dump();
    }
  }
  std::printf("%s\n", text.c_str());
  return 0;
}

// Returns 2 for a wrong command line, 1 when the boot or the reading of a record fails, and 0
// otherwise.
int RunRecords(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  // Checked before the boot, so a mistyped key ends the command without loading a player or
  // creating a new player's records.
  if (o->JsonKey && !CloudDataConstants::IsRecordKey(*o->JsonKey)) {
    // The CommandArgs used in Parse no longer exists, so a fresh one is built just to report this
    // error in the same way as the parsing errors.
    CommandArgs("records", args).Fail("\"" + *o->JsonKey + "\" is not a record key");
    return 2;
  }
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game records: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  int rc = 0;
  if (o->JsonKey) {
    rc = PrintStoredJson(*o->JsonKey);
  } else {
    PrintBank(*hub);
    PrintHeroes(*hub);
    PrintProgress(*hub);
    PrintStats(*hub);
    PrintSeasonAndTrophies(*hub);
    PrintPiggy(*hub);
    PrintShopAndQuests(*hub);
    PrintBestiary(*hub);
    PrintLastSession(*hub);
  }
  // The boot may have created records whose saves are still pending, also in the --json case. They
  // need the running loop to finish, so this wait must stay ahead of Shutdown. Its result does not
  // change the exit code.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return rc;
}

}  // namespace

// The parentheses around UsageOf<Options, Table> keep the preprocessor from taking the comma
// between the template arguments as a separator of macro arguments.
GAME_COMMAND("records", (UsageOf<Options, Table>), RunRecords);
