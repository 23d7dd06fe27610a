// Cloud start-up: one initialised event per successful initialisation, the environment the start-up
// selected, and nothing but a log line when the services cannot be reached.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/engine/Debug.h"

using namespace recordstest;

namespace {

// Drives the cloud start-up through its manager and counts how often the static initialised event
// fires. The fixture builds the services and subscribes first; each test then sets any environment
// or address it needs before awaiting the initialisation, and checks the count along with the
// manager's state, the environment name or the log.
class CloudServicesManagerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    _sub = CloudServicesManager::OnCloudServicesInitialized.Subscribe([this] { ++Initialized; });
  }
  void TearDown() override {
    // The source is static, so the "testing" lambda set by one test would otherwise still choose
    // the environment in the next, which expects "production".
    CloudServicesManager::EnvironmentNameSource = nullptr;
    RecordsFixture::TearDown();
  }
  int Initialized = 0;
  // The handler captures this fixture, so the subscription must not outlive it.
  engine::Subscription _sub;
};

TEST_F(CloudServicesManagerTest, EachSuccessfulInitialisationRaisesTheEventOnce) {
  auto* manager = CloudServicesManager::Instance();
  EXPECT_FALSE(manager->IsCloudServicesInited());
  Await(manager->InitializeCloudServiceAsync());
  EXPECT_TRUE(manager->IsCloudServicesInited());
  EXPECT_EQ(Initialized, 1);
  // A second call on an initialised manager is not skipped: the count goes from 1 to 2.
  Await(manager->InitializeCloudServiceAsync());
  EXPECT_EQ(Initialized, 2);
  EXPECT_EQ(cloud::CloudServices::EnvironmentName(), "production");
}

TEST_F(CloudServicesManagerTest, TheSelectedEnvironmentIsTheOneInitialised) {
  CloudServicesManager::EnvironmentNameSource = [] { return std::string("testing"); };
  Await(CloudServicesManager::Instance()->InitializeCloudServiceAsync());
  EXPECT_EQ(cloud::CloudServices::EnvironmentName(), "testing");
  EXPECT_EQ(Initialized, 1);
}

TEST_F(CloudServicesManagerTest, UnreachableServicesRaiseNothing) {
  engine::Settings::Set("cloud.url", "http://127.0.0.1:1");
  // Bounds the wait to one second should the connection hang instead of being refused.
  engine::Settings::Set("cloud.timeoutSeconds", "1");
  engine::LogCapture log;
  Await(CloudServicesManager::Instance()->InitializeCloudServiceAsync());
  EXPECT_EQ(Initialized, 0);
  EXPECT_FALSE(CloudServicesManager::Instance()->IsCloudServicesInited());
  EXPECT_TRUE(log.Contains("Cloud services could not be initialized. There may be no internet connection."));
}

}  // namespace
