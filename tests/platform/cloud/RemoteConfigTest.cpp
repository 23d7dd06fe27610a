/*
 * Checks fetching of remote configuration against both backends, the embedded service and the HTTP
 * one. The base fixture writes a file per environment and initializes the client for "testing"; a
 * test then fetches, waits for the task and reads the values back through RemoteConfig's static
 * calls. Failures are produced either by setting a fault on the service or by damaging the file on
 * disk.
 */
#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Debug.h"

namespace cloudtest {
namespace {

using cloud::ConfigFetchFault;
using cloud::ConfigOrigin;
using cloud::ConfigRequestStatus;
using cloud::RemoteConfig;
using engine::Json;

class RemoteConfigTest : public CloudClientTest {
 protected:
  // The ids are set before each request, so the fetch follows the environment the client was
  // initialized with.
  engine::Task<cloud::ConfigResponse> Fetch() {
    RemoteConfig::SetCustomUserId(cloud::Authentication::PlayerId());
    RemoteConfig::SetEnvironmentId(cloud::CloudServices::EnvironmentId());
    return RemoteConfig::FetchConfigs({{"expansionFlag", false}}, {{"level", 0}, {"score", 0}, {"appVersion", ""}});
  }
};

TEST_P(RemoteConfigTest, FetchServesTheEnvironmentsFileBeforeSignIn) {
  int notices = 0;
  cloud::ConfigResponse seen;
  // The handler captures the two locals by reference. The subscription is declared after them, so
  // it is destroyed first.
  auto sub = RemoteConfig::FetchCompleted.Subscribe([&](const cloud::ConfigResponse& r) {
    ++notices;
    seen = r;
  });
  auto r = Await(Fetch());
  EXPECT_EQ(r.Status, ConfigRequestStatus::Success);
  EXPECT_EQ(r.Origin, ConfigOrigin::Remote);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(seen.Status, ConfigRequestStatus::Success);
  EXPECT_EQ(RemoteConfig::GetJson("GameConfig", "{}"),
            R"({"MinTransfer":1.5,"SupportURL":"https://example.com/help"})");
  EXPECT_EQ(RemoteConfig::GetJson("Plain", "{}"), "a text") << "a text value comes back as the text itself";
  EXPECT_EQ(RemoteConfig::GetJson("Count", "{}"), "3");
  EXPECT_EQ(RemoteConfig::GetJson("PiggyBankData", "{}"), "{}") << "absent keys give the default";
  EXPECT_FALSE(RemoteConfig::HasKey("PiggyBankData"));
}

TEST_P(RemoteConfigTest, EnvironmentIdChoosesTheConfiguration) {
  // The id set here wins over the environment the client was initialized with: MinTransfer reads
  // 9, not the 1.5 of the testing file.
  RemoteConfig::SetEnvironmentId("6d1e3b58-2a7c-4f0e-9b43-8f5a2c7d1e90");  // production's default id
  auto r = Await(RemoteConfig::FetchConfigs(Json::object(), Json::object()));
  EXPECT_EQ(r.Status, ConfigRequestStatus::Success);
  EXPECT_EQ(RemoteConfig::GetJson("GameConfig", "{}"), R"({"MinTransfer":9})");
  RemoteConfig::SetEnvironmentId("00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(Await(RemoteConfig::FetchConfigs(Json::object(), Json::object())).Status, ConfigRequestStatus::Failed);
}

TEST_P(RemoteConfigTest, FailedFetchKeepsEarlierValuesAsCached) {
  // Nothing has been fetched yet, so a failure leaves only the caller's defaults. After a good
  // fetch, the same failure reports Cached and the earlier values stay readable.
  Service().Faults().SetConfigFetchFault(ConfigFetchFault::Failed);
  auto first = Await(Fetch());
  EXPECT_EQ(first.Status, ConfigRequestStatus::Failed);
  EXPECT_EQ(first.Origin, ConfigOrigin::Default);
  EXPECT_EQ(RemoteConfig::GetJson("GameConfig", "{}"), "{}");

  Service().Faults().SetConfigFetchFault(ConfigFetchFault::None);
  ASSERT_EQ(Await(Fetch()).Status, ConfigRequestStatus::Success);
  Service().Faults().SetConfigFetchFault(ConfigFetchFault::Failed);
  auto later = Await(Fetch());
  EXPECT_EQ(later.Status, ConfigRequestStatus::Failed);
  EXPECT_EQ(later.Origin, ConfigOrigin::Cached);
  EXPECT_NE(RemoteConfig::GetJson("GameConfig", "{}"), "{}");
}

TEST_P(RemoteConfigTest, ThrownFetchFaultsTheTaskAndRaisesNoNotice) {
  int notices = 0;
  auto sub = RemoteConfig::FetchCompleted.Subscribe([&](const cloud::ConfigResponse&) { ++notices; });
  Service().Faults().SetConfigFetchFault(ConfigFetchFault::Thrown);
  engine::LogCapture log;
  // The task is kept in a variable because a faulted task also counts as done: Await returns
  // normally, and the fault shows only on the task itself.
  auto task = Fetch();
  Await(task);
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(notices, 0);
}

TEST_P(RemoteConfigTest, MalformedFileIsAFailedFetchWithALogLine) {
  // The file is changed after the client started, and the next fetch already sees it, so no
  // restart is needed. Three cases follow: text cut short, valid JSON that is not an object, and
  // no file at all, which alone succeeds.
  WriteFile(_content / "remote_config" / "testing.json", "{\"GameConfig\": ");
  engine::LogCapture log;
  auto r = Await(Fetch());
  EXPECT_EQ(r.Status, ConfigRequestStatus::Failed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "testing.json is not a JSON object"));
  WriteFile(_content / "remote_config" / "testing.json", "[1, 2]");
  EXPECT_EQ(Await(Fetch()).Status, ConfigRequestStatus::Failed);
  std::filesystem::remove(_content / "remote_config" / "testing.json");
  auto none = Await(Fetch());
  EXPECT_EQ(none.Status, ConfigRequestStatus::Success) << "no file is an empty configuration";
  EXPECT_TRUE(none.Configs.empty());
}

// Each test above runs twice, once per backend, so its expectations have to hold for both.
INSTANTIATE_TEST_SUITE_P(Backends, RemoteConfigTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         testsupport::RowName());

}  // namespace
}  // namespace cloudtest
