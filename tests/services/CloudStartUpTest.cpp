// The start-up stages up to "records loaded", headless: cloud services, remote configuration,
// (the version check, stood in for here), sign-in, the load-all and the records-loaded event; once
// against the embedded local service and once against cloud-server on loopback.
#include <gtest/gtest.h>

#include <algorithm>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/CredentialStore.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "services/RemoteConfigController.h"
#include "tests/support/TestNames.h"

using namespace recordstest;

namespace {

class CloudStartUpTest : public RecordsFixture, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override { StartUp(GetParam()); }

  // Runs the chain from the first scene's objects to the records-loaded event, noting each stage.
  bool RunStartUpChain() {
    if (!CloudServicesManager::Instance()) BuildServices();
    _objects->AddComponent<RemoteConfigController>();
    engine::Subscriptions subs;
    subs += CloudServicesManager::OnCloudServicesInitialized.Subscribe([&] { Stages.push_back("services"); });
    subs += RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe([&] {
      Stages.push_back("remote config");
      // The start-up's version check lets the chain go on.
      CloudServicesManager::OnCloudServicesReady.Raise();
    });
    subs += CloudAuthManager::OnCloudAuthenticated.Subscribe(
        [&](const cloud::PlayerInfo&) { Stages.push_back("signed in"); });
    subs += CloudSaveController::OnCloudSaveDataLoaded.Subscribe([&] { Stages.push_back("records loaded"); });
    CloudServicesManager::Instance()->InitializeCloudServices();
    return PumpUntil([&] { return !Stages.empty() && Stages.back() == "records loaded"; });
  }

  std::vector<std::string> Stages;
};

TEST_P(CloudStartUpTest, FromLaunchToRecordsLoaded) {
  ASSERT_TRUE(RunStartUpChain());
  EXPECT_EQ(Stages, (std::vector<std::string>{"services", "remote config", "signed in", "records loaded"}));
  EXPECT_TRUE(Hub().IsLoadedData);
  ASSERT_TRUE(DrainSaves());
  auto stored = StoredRecords();
  EXPECT_EQ(stored.size(), 20u);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.TokenBoost, 200);
  EXPECT_EQ(Hub().PlayerProgressDataController->ProgressData.Data.ActiveSeasonID,
            RemoteConfigDataManager::Instance()->GetActiveSeasonId());

  // The next launch of the app finds the same player and everything it stored.
  std::string player = cloud::Authentication::PlayerId();
  RestartApp();
  Stages.clear();
  ASSERT_TRUE(RunStartUpChain()) << ::testing::PrintToString(Stages);
  EXPECT_EQ(cloud::Authentication::PlayerId(), player);
  EXPECT_EQ(Hub().CloudDataResults.size(), 20u);
  EXPECT_EQ(Hub().PlayerBasicDataController->BasicData.Data.TotalSessionCount, 2);
  EXPECT_TRUE(Hub().HeroProgressDataController->IsHaveCharacter(0));
}

// The records hold the player's e-mail and Google id: nobody but the owner reads the data folders.
TEST_P(CloudStartUpTest, TheDataFoldersAndEveryFileInThemAreTheOwnersOnly) {
  ASSERT_TRUE(RunStartUpChain());
  ASSERT_TRUE(DrainSaves());
  // Analytics records only after this run's consent check.
  engine::Task<cloud::ConsentResult> consent = cloud::Analytics::CheckForRequiredConsents();
  ASSERT_TRUE(PumpUntil([&] { return consent.IsDone(); }));
  cloud::Analytics::RecordEvent("permissions_check");
  ASSERT_TRUE(PumpUntil([&] {
    for (const char* dir : {"client", "server"})
      if (std::filesystem::exists(_root / dir / cloud::LocalCloudService::AnalyticsFileName)) return true;
    return false;
  }));
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs = {_root / "client"};
  if (GetParam() == Backend::CloudServer) dirs.push_back(_root / "server");
  for (const fs::path& dir : dirs) {
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all) << dir;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      files.push_back(entry.path().filename().string());
      EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write) << entry.path();
    }
    // What the data folder holds: the client's preferences and credential, or the cloud's database.
    auto has = [&](const std::string& name) { return std::find(files.begin(), files.end(), name) != files.end(); };
    if (dir.filename() == "client") {
      EXPECT_TRUE(has("prefs.db")) << ::testing::PrintToString(files);
      EXPECT_TRUE(has(cloud::CredentialStore::FileName)) << ::testing::PrintToString(files);
    }
    if (dir.filename() == "server" || GetParam() == Backend::Local)
      EXPECT_TRUE(has("cloud.db-wal")) << ::testing::PrintToString(files);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudStartUpTest, ::testing::Values(Backend::Local, Backend::CloudServer),
                         testsupport::RowName());

}  // namespace
