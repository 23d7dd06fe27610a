// The fetch on the local cloud service: retries 3 s apart on the engine clock until a fetch succeeds,
// one fetch at a time, and one parse and one ready event per successful fetch.
#include <gtest/gtest.h>

#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "services/CloudServicesManager.h"
#include "tests/services/RemoteConfigTestScene.h"

namespace {

// Three counters follow a fetch through its stages: Completions counts each finished fetch
// whatever its status, Fetched the successful ones, and Ready the parses that follow. A failed
// fetch therefore moves only the first.
class RemoteConfigControllerTest : public RemoteConfigTestScene {
 protected:
  void SetUp() override {
    RemoteConfigTestScene::SetUp();
    auto init = cloud::CloudServices::Initialize({"production"});
    // The cloud must be up before the services are created and any fetch is raised; the engine is
    // stepped until the task is done, for at most 10 s.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return init.IsDone(); }, 10));
    ASSERT_TRUE(init.Result().Ok) << init.Result().Error;
    CreateServices();
    _subs += RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe([this] { ++Ready; });
    _subs += RemoteConfigController::OnDatasFetched.Subscribe([this] { ++Fetched; });
    _subs += cloud::RemoteConfig::FetchCompleted.Subscribe([this](const cloud::ConfigResponse&) {
      ++Completions;
      CompletedAt.push_back(engine::Time::UnscaledTime());
    });
  }
  void TearDown() override {
    // The callbacks capture this fixture and the events are static, so they are released before
    // the rest is torn down.
    _subs.Clear();
    RemoteConfigTestScene::TearDown();
  }
  cloud::FaultInjection& Faults() { return cloud::CloudServices::LocalService()->Faults(); }
  void ServicesInitialised() { CloudServicesManager::OnCloudServicesInitialized.Raise(); }

  int Ready = 0, Fetched = 0, Completions = 0;
  std::vector<double> CompletedAt;

 private:
  engine::Subscriptions _subs;
};

TEST_F(RemoteConfigControllerTest, FailedFetchesAreRetriedEveryThreeSecondsUntilOneSucceeds) {
  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::Failed);
  engine::LogCapture log;
  ServicesInitialised();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 1; }, 1));
  EXPECT_TRUE(log.Contains("Remote Config Inited with result: ---Default --- Failed"));
  EXPECT_EQ(Controller->GameConfig, "{}");  // the texts are read whatever the status
  EXPECT_TRUE(Controller->IsRetryPending());

  // Stepping 2.9 s stops just short of the retry, and the 0.5 s window after it then has to
  // contain the second fetch.
  engine::Engine::StepSeconds(2.9);
  EXPECT_EQ(Completions, 1);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 2; }, 0.5));
  EXPECT_NEAR(CompletedAt[1] - CompletedAt[0], 3.0, 0.1);
  EXPECT_EQ(Ready, 0);
  EXPECT_FALSE(Manager->AreRemoteDataParsed);

  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::None);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 3; }, 3.5));
  EXPECT_NEAR(CompletedAt[2] - CompletedAt[1], 3.0, 0.1);
  EXPECT_TRUE(log.Contains("Remote Config Inited with result: ---Remote --- Success"));
  EXPECT_EQ(Fetched, 1);
  EXPECT_EQ(Ready, 1);
  EXPECT_TRUE(Manager->AreRemoteDataParsed);
  EXPECT_FALSE(Controller->IsRetryPending());
  EXPECT_NE(Controller->GameConfig, "{}");
  EXPECT_GT(Manager->GetActiveSeasonId(), 0);

  // Ten seconds would hold three more retry delays, so a retry left running after the success
  // would show.
  engine::Engine::StepSeconds(10);  // nothing more is fetched
  EXPECT_EQ(Completions, 3);
  EXPECT_EQ(Ready, 1);
}

// A thrown fetch raises no completion event, which is why the wait is on IsRetryPending and the
// single completion at the end belongs to the retry.
TEST_F(RemoteConfigControllerTest, ThrownFetchIsRetriedToo) {
  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::Thrown);
  engine::LogCapture log;
  ServicesInitialised();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Controller->IsRetryPending(); }, 1));
  EXPECT_EQ(Completions, 0);
  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::None);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Ready == 1; }, 3.5));
  EXPECT_EQ(Completions, 1);
}

TEST_F(RemoteConfigControllerTest, OneFetchAtATimeAndOneParsePerSuccess) {
  // Half a second of latency keeps the first fetch out while the event is raised again.
  Faults().SetLatency(0.5, "config/fetch");
  ServicesInitialised();
  ServicesInitialised();  // start-up re-raises the stage while the fetch is still out
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Ready == 1; }, 2));
  // One more second is longer than the latency, so a second fetch that had been queued would have
  // completed by now.
  engine::Engine::StepSeconds(1);
  EXPECT_EQ(Completions, 1);
  EXPECT_EQ(Ready, 1);

  // A later services-initialised event fetches again; its completion is handled once.
  ServicesInitialised();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 2; }, 2));
  engine::Engine::StepSeconds(1);
  EXPECT_EQ(Fetched, 2);
  EXPECT_EQ(Ready, 2);

  // While a retry waits, the event starts nothing either.
  Faults().SetLatency(0, "config/fetch");
  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::Failed);
  ServicesInitialised();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 3; }, 1));
  ServicesInitialised();
  // One second is less than the 3 s retry delay, so any completion in it could only come from the
  // event just raised.
  engine::Engine::StepSeconds(1);
  EXPECT_EQ(Completions, 3);
}

// The completion has to clear the pending state even while the controller is disabled; otherwise
// the next event would be ignored as if a fetch were still out. Ready ends at 2, so the result
// that arrived while disabled was parsed too.
TEST_F(RemoteConfigControllerTest, FetchCompletingWhileDisabledLeavesNothingPending) {
  Faults().SetLatency(0.5, "config/fetch");
  ServicesInitialised();
  Controller->SetEnabled(false);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 1; }, 2));
  EXPECT_FALSE(Controller->IsFetchPending());
  Controller->SetEnabled(true);
  ServicesInitialised();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Completions == 2; }, 2));
  EXPECT_EQ(Ready, 2);
}

}  // namespace
