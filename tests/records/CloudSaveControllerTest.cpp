// The hub: the load-all after sign-in, the fixed initialisation order with what a missing record
// becomes, the retry spacing, a record that does not read among good ones, re-reads that cannot
// reach the server, and the per-key order of whole-record saves.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordsTestFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerBehaviourDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/ShopCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "server/ClaimFunctions.h"
#include "server/CloudSaveFunctions.h"
#include "server/RefreshTimeFunctions.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// Records every server-side function call the client makes ("SaveObjectData" with its key).
struct CallRecorder {
  std::vector<std::string> Calls;
  // Installs the full set of server functions first, then registers three of the names again so
  // that these wrappers take their place. Each wrapper notes the call and then runs the real
  // function, so records are stored as usual while being watched. The wrappers capture this, so
  // the recorder has to stay alive as long as the registry may call them.
  void Install(cloud::FunctionRegistry& registry) {
    InstallAll(registry);
    registry.Register("SaveObjectData", [this](cloud::FunctionContext& ctx, const engine::Json& args) {
      // A call without a key is noted as "SaveObjectData:" with nothing after the colon.
      Calls.push_back(std::string("SaveObjectData:") + args.value("SaveDataKey", std::string()));
      return CloudSaveFunctions::SaveObjectData(ctx, args);
    });
    registry.Register("SetBestiaryData", [this](cloud::FunctionContext& ctx, const engine::Json& args) {
      Calls.push_back("SetBestiaryData");
      return RefreshTimeFunctions::SetBestiaryData(ctx, args);
    });
    registry.Register("startNewSeason", [this](cloud::FunctionContext& ctx, const engine::Json& args) {
      Calls.push_back("startNewSeason");
      return ClaimFunctions::StartNewSeason(ctx, args);
    });
  }
};

class CloudSaveControllerTest : public RecordsFixture {};

TEST_F(CloudSaveControllerTest, NewPlayerGetsEveryRecordCreatedAndSavedOnce) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  EXPECT_TRUE(Hub().IsLoadedData);
  EXPECT_EQ(LoadedEvents, 1);
  // Nothing was stored for this player before, so the load-all came back with no results and each
  // record had to be created by its controller.
  EXPECT_TRUE(Hub().CloudDataResults.empty());
  ASSERT_TRUE(DrainSaves());
  engine::Engine::StepFrames(30);  // the new season's reload and battle-token reset

  auto stored = StoredRecords();
  for (const char* key : CloudDataConstants::AllKeys) {
    // The behaviour record is never expected in the store, and the authentication record only when
    // the hub has a controller for it. Checking equality rather than presence also catches a
    // record that is stored when it should not be.
    bool expected =
        std::string(key) != CloudDataConstants::CS_PlayerBehaviourData &&
        (std::string(key) != CloudDataConstants::CS_PlayerAuthenticationData || Hub().PlayerAuthDataController);
    EXPECT_EQ(stored.count(key) > 0, expected) << key;
  }
  // This record is a bare number stored as text, not an object, so it is compared as a string.
  EXPECT_EQ(stored[CloudDataConstants::CS_PlayerUSDData], "0");
  auto bank = engine::json::Parse(stored[CloudDataConstants::CS_PlayerBankData]);
  ASSERT_TRUE(bank);
  EXPECT_EQ((*bank)["TokenBoost"], 200);
  EXPECT_EQ((*bank)["PlayerGold"], 0);
  // Compared as exact text, so the member names, their order and the single starting hero with one
  // token are all pinned.
  EXPECT_EQ(stored[CloudDataConstants::CS_PlayerCharacterData],
            R"({"CharacterProgressDatas":[{"ID":"0","Level":0,"Token":1}]})");
  EXPECT_EQ(stored[CloudDataConstants::CS_PlayerStatsData], R"({"UnlockedHero":0,"InitialData":[0],"PlayerStats":[]})");
  auto basic = engine::json::Parse(stored[CloudDataConstants::CS_PlayerBasicData]);
  EXPECT_EQ((*basic)["TotalSessionCount"], 1);
  std::string name = (*basic)["PlayerName"].get<std::string>();
  // Searching from position 0 makes this a prefix test. It has to pass before the number is cut
  // out below, because the prefix is seven characters long: "Player 42" leaves "42".
  ASSERT_EQ(name.rfind("Player ", 0), 0u);
  int number = std::stoi(name.substr(7));
  EXPECT_TRUE(number >= 0 && number <= 9105);
  EXPECT_EQ(Hub().PlayerBasicDataController->GetTutorialState(), -1);
  auto progress = engine::json::Parse(stored[CloudDataConstants::CS_PlayerProgressData]);
  EXPECT_EQ((*progress)["ActiveSeasonID"], 2);
  auto road = engine::json::Parse(stored[CloudDataConstants::CS_TrophyRoadData]);
  // A new player's trophy road holds one progress entry for each road value in the remote config,
  // so the expected size follows the config instead of a fixed number.
  EXPECT_EQ((*road)["Progress"].size(), RemoteConfigDataManager::Instance()->TrophyPathData.RoadValues.size());
  // The new season was started on the server and read back.
  auto pass = engine::json::Parse(stored[CloudDataConstants::CS_SeasonPassRoadData]);
  ASSERT_TRUE(pass);
  // Stops the test here if the list is empty or longer, since the next line indexes the first
  // entry.
  ASSERT_EQ((*pass)["Progress"].size(), 1u);
  EXPECT_EQ((*pass)["Progress"][0]["seasonId"], 2);
  // Nothing reads or writes the behaviour record.
  EXPECT_FALSE(Hub().BehaviourDataController->BehaviourData.Data.Stats.has_value());
}

TEST_F(CloudSaveControllerTest, ControllersInitialiseInTheirFixedOrder) {
  CallRecorder recorder;
  BuildServices();
  // Set before start-up, so that the very first saves already go through the recorder.
  cloud::CloudServices::SetFunctionInstaller([&](cloud::FunctionRegistry& r) { recorder.Install(r); });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // The battle-token mirror, last in the list below, follows the season start and can come after
  // the first saves have drained, so some frames are run before comparing.
  engine::Engine::StepFrames(30);
  // A new player: every record in the table's order (the bestiary through its own function, the
  // season pass asked of the server), then the new season's battle-token mirror.
  std::vector<std::string> expected = {
      "SaveObjectData:Player_Shop_Data",          "SaveObjectData:Player_Character_Data",
      "SaveObjectData:Player_Quest_Data",         "SetBestiaryData",
      "SaveObjectData:Player_Rewards_Data",       "SaveObjectData:Player_Bank_Data",
      "SaveObjectData:Player_Progress_Data",      "startNewSeason",
      "SaveObjectData:Player_Basic_Data",         "SaveObjectData:Player_Transaction_History",
      "SaveObjectData:Player_Welcome_Offer_Data", "SaveObjectData:Player_Impact_Data",
      "SaveObjectData:Player_USD_Balance",        "SaveObjectData:Player_Refresh_Data",
      "SaveObjectData:Player_LastSession_Data",   "SaveObjectData:Player_Trophy_Road_Data",
      "SaveObjectData:Player_Cash_Rally_Data",    "SaveObjectData:Player_Stats_Data",
      "SaveObjectData:Player_PiggyBank_Data",     "SaveObjectData:Player_Season_Pass_Data"};
  // Index 10, counted from zero, is Player_Welcome_Offer_Data, so the authentication record lands
  // between the transaction history and the welcome offer.
  if (Hub().PlayerAuthDataController)
    expected.insert(expected.begin() + 10, "SaveObjectData:Player_Authentication_Data");
  // Whole lists are compared, so a repeated, extra or swapped call fails as well as a lost one.
  EXPECT_EQ(recorder.Calls, expected);
}

// The impact record announces itself from its Init; whoever wakes then checks the hub's state.
TEST_F(CloudSaveControllerTest, ListenersWokenDuringTheInitsSeeTheRecordsLoaded) {
  BuildServices();
  std::vector<bool> seen;
  auto sub = CloudSaveController::OnImpactDataUpdated.Subscribe(
      [&] { seen.push_back(CloudSaveController::Instance()->IsLoadedData); });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  // The listener must have run at least once, because front() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  // The first wake-up is the one that matters: the loaded flag must already be set while the
  // controllers are still being initialised.
  EXPECT_TRUE(seen.front());
}

TEST_F(CloudSaveControllerTest, ReturningPlayerLoadsWhatWasStoredAndCountsTheAppStart) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  std::string firstId = cloud::Authentication::PlayerId();
  // A hero the service granted (a save adds none).
  WriteRaw(CloudDataConstants::CS_PlayerCharacterData,
           R"({"CharacterProgressDatas":[{"ID":"0","Level":0,"Token":1},{"ID":"7","Level":2,"Token":4}]})");

  // Starts the client afresh while the stored records stay, so what follows can only come from the
  // store.
  RestartApp();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(cloud::Authentication::PlayerId(), firstId);
  // Each stored record comes back as one load result, the opposite of the new player's empty set.
  EXPECT_EQ(Hub().CloudDataResults.size(), StoredRecords().size());
  EXPECT_TRUE(Hub().HeroProgressDataController->IsHaveCharacter(7));
  // The first start created the record with a count of 1 and this start raised it to 2. The next
  // check shows that the raised count was saved too.
  EXPECT_EQ(Hub().PlayerBasicDataController->BasicData.Data.TotalSessionCount, 2);
  EXPECT_EQ((*Stored(CloudDataConstants::CS_PlayerBasicData))["TotalSessionCount"], 2);
}

TEST_F(CloudSaveControllerTest, LoadAllIsRetriedEverySecondUntilItSucceeds) {
  BuildServices();
  ASSERT_TRUE(InitializeServices());
  // Signs in directly, without the start-up helper, so that the load begins only when the test
  // calls it with the service already offline.
  Await(Hub().GetComponent<CloudAuthManager>()->SignInCloudServicesAnonymously());
  engine::LogCapture log;
  Service().Faults().SetOffline(true);
  std::vector<double> failures;
  int sink = engine::Debug::AddSink([&](const engine::LogEntry& e) {
    // The text has to match the logged message exactly, spelling included, or no failure is
    // counted.
    if (e.Text.rfind("Cloud Code Data Could not loaded. Reson: ", 0) == 0)
      failures.push_back(engine::Time::UnscaledTime());
  });
  auto load = Hub().LoadAllRecords();
  // Three failures give two gaps to measure.
  ASSERT_TRUE(PumpUntil([&] { return failures.size() >= 3; }));
  EXPECT_FALSE(Hub().IsLoadedData);
  Service().Faults().SetOffline(false);
  Await(load);
  // The sink writes to the local failures vector, so it is removed as soon as the load is done.
  engine::Debug::RemoveSink(sink);
  EXPECT_TRUE(Hub().IsLoadedData);
  for (size_t i = 1; i < failures.size(); ++i) {
    // One request (answered within a frame) plus the 1 s wait.
    EXPECT_GE(failures[i] - failures[i - 1], 1.0);
    // The upper bound holds for every gap, so a wait that grew from one try to the next would fail
    // here.
    EXPECT_LT(failures[i] - failures[i - 1], 1.1);
  }
}

TEST_F(CloudSaveControllerTest, SignInWhileOfflineLoadsNothingUntilSignedInAgain) {
  BuildServices();
  bool online = false;
  // The check reads the local flag by reference, so changing the flag later changes what the hub
  // sees without installing a new check.
  CloudSaveController::InternetAvailable = [&] { return online; };
  ASSERT_TRUE(InitializeServices());
  CloudServicesManager::OnCloudServicesReady.Raise();
  // Waits until the player is known, so that the missing load below is due to the network check
  // and not to an unfinished sign-in.
  ASSERT_TRUE(PumpUntil([] { return CloudAuthManager::Instance()->PlayerInfo.has_value(); }));
  engine::Engine::StepFrames(120);
  EXPECT_FALSE(Hub().IsLoadedData);
  EXPECT_EQ(Hub().BankDataController->LoadState(), RecordLoadState::NotLoaded);
  online = true;
  // The same player's sign-in is announced again by hand, now with the network back, and that
  // starts the load.
  CloudAuthManager::OnCloudAuthenticated.Raise(*CloudAuthManager::Instance()->PlayerInfo);
  ASSERT_TRUE(PumpUntil([&] { return Hub().IsLoadedData; }));
}

TEST_F(CloudSaveControllerTest, AnUnreadableRecordStaysUnsavedWhileEveryOtherLoads) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // Unreadable, though its balances equal what was stored (the service ledgers every balance).
  const std::string corruptBank = R"({"PlayerGold":0,"PlayerDiamond":"lots","TokenBoost":200})";
  const std::string corruptBasic = R"({"PlayerName":"Ann","TotalSessionCount":[1]})";
  WriteRaw(CloudDataConstants::CS_PlayerBankData, corruptBank);
  WriteRaw(CloudDataConstants::CS_PlayerBasicData, corruptBasic);
  WriteRaw(CloudDataConstants::CS_PlayerCharacterData,
           R"({"CharacterProgressDatas":[{"ID":"0","Level":0,"Token":1},{"ID":"3","Level":1,"Token":0}]})");

  RestartApp();
  std::vector<std::string> corrupted;
  // Subscribed after the restart and before the load, so the announcements made while loading are
  // caught.
  auto sub = CloudSaveController::OnCloudDataCorrupted.Subscribe([&](const std::string& k) { corrupted.push_back(k); });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  EXPECT_TRUE(Hub().IsLoadedData);
  EXPECT_EQ(Hub().BankDataController->LoadState(), RecordLoadState::Unreadable);
  EXPECT_EQ(Hub().PlayerBasicDataController->LoadState(), RecordLoadState::Unreadable);
  EXPECT_EQ(Hub().HeroProgressDataController->LoadState(), RecordLoadState::Loaded);
  EXPECT_TRUE(Hub().HeroProgressDataController->IsHaveCharacter(3));
  EXPECT_NE(std::find(corrupted.begin(), corrupted.end(), CloudDataConstants::CS_PlayerBankData), corrupted.end());

  // Neither the load nor a later save puts defaults over the stored texts.
  EXPECT_FALSE(Await(Hub().BankDataController->SavePlayerBankData()));
  EXPECT_FALSE(Await(Hub().PlayerBasicDataController->SavePlayerBasicData()));
  // Both records are compared as raw text, because any rewrite, even one with equal values, would
  // mean that the unreadable original had been replaced.
  auto stored = StoredRecords();
  EXPECT_EQ(stored[CloudDataConstants::CS_PlayerBankData], corruptBank);
  EXPECT_EQ(stored[CloudDataConstants::CS_PlayerBasicData], corruptBasic);
}

TEST_F(CloudSaveControllerTest, AReReadThatCannotReachTheServerKeepsTheCopyAndIsNotFresh) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  auto* heroes = Hub().HeroProgressDataController;
  heroes->ProgressData.Data.CharacterProgressDatas[0].Token = 9;  // a local change not yet saved
  int events = 0;
  auto sub = CloudSaveController::OnHeroesProgressCloudDataUpdated.Subscribe([&] { ++events; });
  Service().Faults().SetOffline(true);
  double started = engine::Time::UnscaledTime();
  EXPECT_EQ(Await(heroes->UpdateData()), RecordReadOutcome::Failed);
  EXPECT_GE(engine::Time::UnscaledTime() - started, 0.75);  // three tries, 250 ms apart
  // A failed read announces nothing, so listeners do not take the old copy for a new one.
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(heroes->IsStale());
  EXPECT_EQ(heroes->ProgressData.Data.CharacterProgressDatas[0].Token, 9);

  Service().Faults().SetOffline(false);
  EXPECT_EQ(Await(heroes->UpdateData()), RecordReadOutcome::Fresh);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(heroes->IsStale());
  // The fresh read replaces the held copy with the stored one, so the unsaved 9 is gone and the
  // stored 1 is back.
  EXPECT_EQ(heroes->ProgressData.Data.CharacterProgressDatas[0].Token, 1);
}

TEST_F(CloudSaveControllerTest, ARecordWithoutLocalFallbackReadsAsMissingAfterThreeTries) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  std::vector<std::string> corrupted;
  auto sub = CloudSaveController::OnCloudDataCorrupted.Subscribe([&](const std::string& k) { corrupted.push_back(k); });
  int statsEvents = 0;
  auto sub2 = CloudSaveController::OnPlayerStatsUpdated.Subscribe([&] { ++statsEvents; });
  Service().Faults().SetOffline(true);
  // Same outage as for the heroes record, different outcome: this record is reported as Missing
  // instead of Failed. Its key is announced as corrupted once, and its update event is still
  // raised.
  EXPECT_EQ(Await(Hub().PlayerStatsController->UpdateData()), RecordReadOutcome::Missing);
  EXPECT_EQ(corrupted, std::vector<std::string>{CloudDataConstants::CS_PlayerStatsData});
  EXPECT_EQ(statsEvents, 1);
}

TEST_F(CloudSaveControllerTest, SavesOfOneKeyReachTheServerOneAtATimeNewestLast) {
  CallRecorder recorder;
  BuildServices();
  cloud::CloudServices::SetFunctionInstaller([&](cloud::FunctionRegistry& r) { recorder.Install(r); });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // Drops the calls made during start-up, so that only the saves below are counted.
  recorder.Calls.clear();
  // Only this function is slowed. The loop below makes all its saves without waiting, so saves two
  // to four are asked for while the first is still out.
  Service().Faults().SetLatency(0.3, "SaveObjectData");
  auto* session = Hub().LastSessionDataController;
  session->LastSessionData.Data.SessionId = "match-1";
  session->LastSessionData.Data.KilledBossData = std::vector<PlayerLastSessionKilledBoss>{};
  std::vector<engine::Task<bool>> saves;
  for (int kill = 1; kill <= 4; ++kill) {
    session->LastSessionData.Data.KilledBossData->push_back({kill * 10, 0.05f});
    saves.push_back(session->SaveLastSesionData());
  }
  // Each caller gets a success, including those whose save was merged into a later call.
  for (auto& s : saves) EXPECT_TRUE(Await(s));
  // The first went at once; the three made while it was in flight went as one, the newest copy.
  EXPECT_EQ(recorder.Calls.size(), 2u);
  auto stored = Stored(CloudDataConstants::CS_PlayerLastSessionData);
  ASSERT_TRUE(stored);
  // The second call carried the list as it stood after the fourth kill, so no entry was lost by
  // merging.
  EXPECT_EQ((*stored)["KilledBossData"].size(), 4u);
}

}  // namespace

namespace {

TEST_F(CloudSaveControllerTest, EverySignInReloadsAndAnotherPlayersRecordsAreNeverSavedIntoIt) {
  BuildServices();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  std::string first = cloud::Authentication::PlayerId();
  // The same player signs in again: everything loads and initialises again.
  int loaded = 0;
  // Counts from here on, so the start-up load is not included: 1 is the repeated sign-in and 2 is
  // the other player's load.
  auto sub = CloudSaveController::OnCloudSaveDataLoaded.Subscribe([&] { ++loaded; });
  CloudAuthManager::OnCloudAuthenticated.Raise(*CloudAuthManager::Instance()->PlayerInfo);
  ASSERT_TRUE(PumpUntil([&] { return loaded == 1; }));
  ASSERT_TRUE(DrainSaves());
  // The repeated sign-in runs the initialisation again, which counts one more session: 1 at
  // start-up, 2 now.
  EXPECT_EQ(Hub().PlayerBasicDataController->BasicData.Data.TotalSessionCount, 2);

  // Another player signs in on this device: until that player's records load, the first player's
  // held records are not saved anywhere.
  Hub().BankDataController->BankData.Data.PlayerGold = 999;
  cloud::Authentication::SignOut(true);
  auto other = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(other.Ok);
  // With the same id the checks below would prove nothing about keeping two players apart.
  ASSERT_NE(other.Player.Id, first);
  CloudSaveController::InternetAvailable = [] { return false; };  // the load waits for the network
  Hub().OnPlayerSignIn(other.Player);
  // Signing in drops the loaded state at once, before any request succeeds, and that is what makes
  // the save below return false.
  EXPECT_EQ(Hub().BankDataController->LoadState(), RecordLoadState::NotLoaded);
  EXPECT_FALSE(Await(Hub().BankDataController->SavePlayerBankData()));
  EXPECT_FALSE(Stored("Player_Bank_Data").has_value());
  // Removes the override, after which a new sign-in call is able to load.
  CloudSaveController::InternetAvailable = nullptr;
  Hub().OnPlayerSignIn(other.Player);
  ASSERT_TRUE(PumpUntil([&] { return loaded == 2; }));
  ASSERT_TRUE(DrainSaves());
  // The new player's bank starts from its own default of 0, not from the 999 left in the first
  // player's held copy.
  EXPECT_EQ((*Stored("Player_Bank_Data"))["PlayerGold"], 0);
}

}  // namespace
