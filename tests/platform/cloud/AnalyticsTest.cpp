#include <sstream>

#include "CloudTestSupport.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Debug.h"

namespace cloudtest {
namespace {

using cloud::Analytics;
using engine::Json;

class AnalyticsTest : public CloudClientTest {
 protected:
  std::vector<Json> Lines() {
    std::vector<Json> lines;
    std::istringstream in(ReadFile(ServiceDataDir() / cloud::LocalCloudService::AnalyticsFileName));
    for (std::string line; std::getline(in, line);)
      if (auto j = engine::json::Parse(line)) lines.push_back(*j);
    return lines;
  }
  // Recording is fire and forget: wait until the sink holds n lines.
  bool WaitForLines(size_t n) {
    return PumpUntil([&] { return Lines().size() >= n; }, 5);
  }
};

TEST_P(AnalyticsTest, ConsentCheckAnswersAndCanBeMadeToFail) {
  auto ok = Await(Analytics::CheckForRequiredConsents());
  EXPECT_TRUE(ok.Ok);
  EXPECT_TRUE(ok.Consents.empty());
  Service().Faults().SetConsentFailure(true);
  auto failed = Await(Analytics::CheckForRequiredConsents());
  EXPECT_FALSE(failed.Ok);
  EXPECT_FALSE(failed.Error.empty());
}

TEST_P(AnalyticsTest, EventsAreWrittenAsJsonLinesWithTheirParametersInOrder) {
  auto player = Await(cloud::Authentication::SignInAnonymously()).Player.Id;
  Json params;
  params["cloudPlayerID"] = player;
  params["player_cash"] = 1.25;
  params["hero_id"] = 7;
  params["claimable_button"] = true;
  Analytics::RecordEvent("stage_start", params);
  Analytics::RecordEvent("first_time_entered");
  ASSERT_TRUE(WaitForLines(2));
  auto lines = Lines();
  EXPECT_EQ(lines[0]["name"], "stage_start");
  EXPECT_EQ(lines[0]["params"].dump(), params.dump()) << "keys keep the caller's order";
  EXPECT_EQ(lines[0]["playerId"], player);
  EXPECT_EQ(lines[0]["environment"], "testing");
  EXPECT_EQ(lines[0]["userId"], Analytics::AnalyticsUserId());
  EXPECT_EQ(lines[1]["params"], Json::object());
  EXPECT_FALSE(Analytics::AnalyticsUserId().empty());
  EXPECT_EQ(Analytics::AnalyticsUserId(), Analytics::AnalyticsUserId());
}

TEST_P(AnalyticsTest, EventsWithNestedParametersAreRefusedAndLogged) {
  engine::LogCapture log;
  Analytics::RecordEvent("bad_event", {{"nested", {{"a", 1}}}});
  Analytics::RecordEvent("good_event", {{"a", 1}});
  ASSERT_TRUE(WaitForLines(1));
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("bad_event was not recorded"); }, 5));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "good_event");
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalyticsTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         BackendName);

}  // namespace
}  // namespace cloudtest
