// Saves of one record made before the earlier ones are answered: every list entry reaches the
// stored record (and stays in the held one) exactly once, whatever the number in flight and with a
// conflict in the middle, on the embedded service and over loopback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RecordJson.h"
#include "records/ShopCloudSaveController.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// One record with lists: the n-th change (made and saved without waiting), and what the record
// must hold after `made` changes.
struct ListRecord {
  const char* Name;
  const char* Key;
  std::function<void(CloudSaveController&, int n)> Change;
  std::function<void(const engine::Json& record, int made)> Check;
};

// Entries of `list` whose member `field` equals `value`.
std::vector<engine::Json> Where(const engine::Json& list, const char* field, const engine::Json& value) {
  std::vector<engine::Json> out;
  for (const auto& e : list)
    if (e.value(field, engine::Json()) == value) out.push_back(e);
  return out;
}

const ListRecord kRecords[] = {
    {"Stats", CloudDataConstants::CS_PlayerStatsData,
     [](CloudSaveController& hub, int) { hub.PlayerStatsController->GameCompleted(Enums::GameMode::Hunt, false, 1); },
     [](const engine::Json& r, int made) {
       auto hunt = Where(r["PlayerStats"], "Mode", 0);
       ASSERT_EQ(hunt.size(), 1u) << "one entry per mode: " << r.dump();
       EXPECT_EQ(hunt[0]["Play"], made);
     }},
    {"Quests", CloudDataConstants::CS_PlayerQuestData,
     [](CloudSaveController& hub, int n) {
       auto* quests = hub.QuestsDataController;
       quests->SetPlayerQuestsData(Enums::QuestType::EnemyKill, Enums::QuestSaveType::General, "kills", 1, false, true);
       quests->SetPlayerQuestsData(Enums::QuestType::EnemyKill, Enums::QuestSaveType::SP_Daily,
                                   "quest " + std::to_string(n), n, false, false);
       quests->SavePlayerQuestData();
     },
     [](const engine::Json& r, int made) {
       const auto& list = r["QuestsDatas"];
       ASSERT_EQ(list.size(), static_cast<size_t>(made + 1)) << r.dump();
       auto kills = Where(list, "Conditionals", "kills");
       ASSERT_EQ(kills.size(), 1u);
       EXPECT_EQ(kills[0]["CurrentAmount"], made);
       for (int n = 1; n <= made; ++n)
         EXPECT_EQ(Where(list, "Conditionals", "quest " + std::to_string(n)).size(), 1u) << n;
     }},
    // The piggy bank is the service's: however many saves are in flight, none stores an item.
    {"PiggyItems", CloudDataConstants::CS_PiggyBankData,
     [](CloudSaveController& hub, int n) {
       hub.PiggyBankController->InventoryGained(static_cast<PiggyBankInventoryType>(n % 4), n);
     },
     [](const engine::Json& r, int) {
       for (const auto& item : r.value("InventoryItems", engine::Json::array()))
         EXPECT_EQ(item.value("Amount", -1), 0) << r.dump();
       EXPECT_EQ(r.value("TotalSaving", -1.0), 0) << r.dump();
     }},
    {"ShopBuys", CloudDataConstants::CS_PlayerShopData,
     [](CloudSaveController& hub, int n) {
       hub.ShopDataController->SetShopData(Enums::ShopContentType::Daily, "item " + std::to_string(n % 3));
       hub.ShopDataController->SavePlayerShopBuyData();
     },
     [](const engine::Json& r, int made) {
       int total = 0;
       for (int k = 0; k < 3; ++k) {
         auto buys = Where(r["ShopBuyDatas"], "Key", "item " + std::to_string(k));
         ASSERT_LE(buys.size(), 1u) << r.dump();
         if (!buys.empty()) total += buys[0]["BuyCount"].get<int>();
       }
       EXPECT_EQ(total, made);
       EXPECT_EQ(r["ShopBuyDatas"].size(), static_cast<size_t>(std::min(made, 3)));
     }},
    // The heroes record is not here: its entries, levels and tokens are the service's own, which a
    // whole save cannot change (tests/services/HeroUpgradeFunctionTest.cpp).
    {"KilledBosses", CloudDataConstants::CS_PlayerLastSessionData,
     [](CloudSaveController& hub, int n) {
       auto& data = hub.LastSessionDataController->LastSessionData.Data;
       if (!data.KilledBossData) data.KilledBossData = std::vector<PlayerLastSessionKilledBoss>{};
       data.KilledBossData->push_back({n, 0.5f});
       hub.LastSessionDataController->SaveLastSesionData();
     },
     [](const engine::Json& r, int made) {
       const auto& list = r["KilledBossData"];
       ASSERT_EQ(list.size(), static_cast<size_t>(made)) << r.dump();
       for (int n = 1; n <= made; ++n) EXPECT_EQ(Where(list, "KillTime", n).size(), 1u) << n;
     }},
};

struct Row {
  const ListRecord* Record;
  Backend Via;
};
std::string CaseName(const Row& row) { return testsupport::JoinName(row.Record->Name, CaseName(row.Via)); }

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const ListRecord& r : kRecords)
    for (Backend b : {Backend::Local, Backend::CloudServer}) rows.push_back({&r, b});
  return rows;
}

class OverlappingSavesTest : public RecordsFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override { StartUp(GetParam().Via); }
};

TEST_P(OverlappingSavesTest, EveryEntryIsStoredOnceWhateverIsInFlight) {
  const ListRecord& record = *GetParam().Record;
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // The service answers each save late, so the next ones are made while it is on its way.
  Service().Faults().SetLatency(0.05, "SaveObjectData");
  struct Round {
    int InFlight;
    bool ConflictInTheMiddle;  // a server-side write moves the stored version on while the first save is out
  };
  const Round rounds[] = {{2, false}, {3, false}, {10, false}, {2, true}, {3, true}, {10, true}};
  int made = 0;
  for (const Round& round : rounds) {
    SCOPED_TRACE(std::to_string(round.InFlight) +
                 (round.ConflictInTheMiddle ? " in flight, a conflict" : " in flight"));
    for (int i = 0; i < round.InFlight; ++i) {
      record.Change(Hub(), ++made);
      if (round.ConflictInTheMiddle && i == 0) {
        auto bumped = Call("test_bumpVersion", {{"key", record.Key}});
        ASSERT_TRUE(bumped.IsSuccess()) << bumped.Error;
      }
    }
    ASSERT_TRUE(DrainSaves());
    auto stored = Stored(record.Key);
    ASSERT_TRUE(stored);
    record.Check(*stored, made);
    auto held = engine::json::Parse(Hub().FindController(record.Key)->LocalText());
    ASSERT_TRUE(held);
    record.Check(*held, made);
    EXPECT_EQ(*held, *stored) << "the held record is what is stored";
  }
}

INSTANTIATE_TEST_SUITE_P(ListRecords, OverlappingSavesTest, ::testing::ValuesIn(Rows()), testsupport::RowName());

}  // namespace
