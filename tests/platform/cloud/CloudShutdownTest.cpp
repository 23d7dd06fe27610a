// Shutting the cloud services down (or resetting the engine) with requests on their way: callers get a
// failure on the next frame, or are dropped by the reset, instead of waiting on a backend that is gone.
#include <memory>

#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"

namespace cloudtest {
namespace {

using cloud::FunctionError;

class CloudShutdownTest : public CloudClientTest {
 protected:
  void SetUp() override {
    CloudClientTest::SetUp();
    if (HasFatalFailure()) return;
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
  }
};

TEST_P(CloudShutdownTest, ShutdownEndsTheRequestsOnTheirWayAsFailures) {
  // The replies would take far longer than this test steps.
  Service().Faults().SetLatency(30);
  auto call = cloud::CloudFunctions::Call("echo", {{"a", 1}});
  auto load = cloud::CloudSave::LoadAll();
  engine::Engine::StepFrames(3);
  ASSERT_FALSE(call.IsDone());
  ASSERT_FALSE(load.IsDone());
  Service().Faults().Clear();  // for the requests after the restart

  cloud::CloudServices::Shutdown();
  engine::Engine::Step();
  ASSERT_TRUE(call.IsDone());
  EXPECT_EQ(call.Result().Kind, FunctionError::RequestFailed);
  EXPECT_FALSE(call.Result().Answered());
  ASSERT_TRUE(load.IsDone());
  EXPECT_FALSE(load.Result().Ok);

  // The services start again as usual.
  if (IsHttp()) Service().ReleaseHeldReplies();
  RestartClient();
  ASSERT_TRUE(Await(cloud::Authentication::SignInAnonymously()).Ok);
  EXPECT_TRUE(Await(cloud::CloudFunctions::Call("echo")).IsSuccess());
}

// Holds `token` in its frame, so the frame's end shows in token's use count.
engine::Task<void> CallAndCount(std::shared_ptr<int> token) {
  auto call = cloud::CloudFunctions::Call("echo");
  co_await call;
  ++*token;
}

TEST_P(CloudShutdownTest, AnEngineResetDropsTheCallersStillWaiting) {
  Service().Faults().SetLatency(30);
  auto token = std::make_shared<int>(0);
  CallAndCount(token);
  engine::Engine::StepFrames(3);
  ASSERT_EQ(token.use_count(), 2) << "the caller is waiting";

  engine::Engine::Reset();
  EXPECT_EQ(token.use_count(), 1) << "the waiting caller was destroyed";
  if (IsHttp()) Service().ReleaseHeldReplies();
  PumpUntil([] { return false; }, 0.3);
  EXPECT_EQ(*token, 0) << "a caller from before the reset never resumes";
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudShutdownTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         testsupport::RowName());

}  // namespace
}  // namespace cloudtest
