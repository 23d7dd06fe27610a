/*
 * Follows analytics events from RecordEvent to the JSON lines the service writes. The client holds
 * an event until a consent check has succeeded and a player is signed in, then sends it in the
 * background, so the tests wait for lines or for sending to end before they read the file. The
 * fixture signs in before each of its tests and runs them against a local and an HTTP backend. The
 * last test works on the sink's file directly, without a service.
 */
#include <sys/stat.h>

#include <sstream>

#include "CloudTestSupport.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/AnalyticsSink.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Debug.h"

namespace cloudtest {
namespace {

using cloud::Analytics;
using engine::Json;

class AnalyticsTest : public CloudClientTest {
 protected:
  // The service records a signed-in player's events only.
  void SetUp() override {
    CloudClientTest::SetUp();
    SignIn();
  }
  void SignIn() { ASSERT_TRUE(Await(cloud::Authentication::SignInAnonymously()).Ok); }
  // Reads the whole file afresh on each call. A line that does not parse is left out, so a line
  // still being written is not counted until it is complete.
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
  // Everything recorded so far is in the sink; a thousand requests in a row take a while on a loaded
  // machine.
  void Drain() {
    ASSERT_TRUE(PumpUntil([] { return !Analytics::IsSending(); }, 60));
  }
  void Consent() { ASSERT_TRUE(Await(Analytics::CheckForRequiredConsents()).Ok); }
  // Names in file order, which lets a test check both which events arrived and their sequence.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& l : Lines()) names.push_back(l["name"]);
    return names;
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
  Consent();
  // Signing in again while a session is live returns the same player, so this just fetches the id
  // to compare with.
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
  // Comparing the dumped text rather than the objects makes the order of keys count.
  EXPECT_EQ(lines[0]["params"].dump(), params.dump()) << "keys keep the caller's order";
  EXPECT_EQ(lines[0]["playerId"], player);
  EXPECT_EQ(lines[0]["environment"], "testing");
  EXPECT_EQ(lines[0]["userId"], Analytics::AnalyticsUserId());
  // An event recorded without parameters is written with an empty object, not with null or a
  // missing field.
  EXPECT_EQ(lines[1]["params"], Json::object());
  EXPECT_FALSE(Analytics::AnalyticsUserId().empty());
  EXPECT_EQ(Analytics::AnalyticsUserId(), Analytics::AnalyticsUserId());
}

TEST_P(AnalyticsTest, EventsWithNestedParametersAreRefusedAndLogged) {
  Consent();
  engine::LogCapture log;
  // The parameter's value is itself an object, which is refused. The good event sent after it
  // gives the test a line to wait for, and the refusal is then awaited in the log.
  Analytics::RecordEvent("bad_event", {{"nested", {{"a", 1}}}});
  Analytics::RecordEvent("good_event", {{"a", 1}});
  ASSERT_TRUE(WaitForLines(1));
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("bad_event was not recorded"); }, 5));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "good_event");
}

TEST_P(AnalyticsTest, NothingIsRecordedBeforeConsentThenTheHeldEventsGoOutInOrder) {
  Analytics::RecordEvent("a", {{"n", 1}});
  Analytics::RecordEvent("b");
  // A failed check records nothing and keeps holding.
  Service().Faults().SetConsentFailure(true);
  EXPECT_FALSE(Await(Analytics::CheckForRequiredConsents()).Ok);
  Analytics::RecordEvent("c");
  Drain();
  EXPECT_TRUE(Lines().empty());
  // The events before the failed check and the one after it are all still held: a, b and c.
  EXPECT_EQ(Analytics::HeldCount(), 3u);

  Service().Faults().SetConsentFailure(false);
  Consent();
  Analytics::RecordEvent("d");
  Drain();
  // The held events go out before d, which was recorded after consent.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Lines()[0]["params"]["n"], 1);
  EXPECT_EQ(Analytics::HeldCount(), 0u);
}

TEST_P(AnalyticsTest, AtMostAThousandEventsAreHeldAndTheDroppedOnesAreCountedInOneLine) {
  engine::LogCapture log;
  // With 1005 events and room for 1000, the five oldest make way, so the kept ones run from i = 5
  // to i = 1004.
  for (int i = 0; i < 1005; ++i) Analytics::RecordEvent("held", {{"i", i}});
  EXPECT_EQ(Analytics::HeldCount(), 1000u);
  Consent();
  Drain();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front()["params"]["i"], 5) << "the oldest five were dropped";
  EXPECT_EQ(lines.back()["params"]["i"], 1004);
  EXPECT_EQ(log.Count("5 analytics events sent before the consent check were dropped"), 1);
}

TEST_P(AnalyticsTest, ARunThatEndsWithoutConsentRecordsNoneOfItsEvents) {
  engine::LogCapture log;
  Analytics::RecordEvent("never");
  // Held events do not outlive the client: the restart drops the one waiting and logs how many
  // were lost. The new client then needs its own sign-in and consent.
  RestartClient();
  EXPECT_TRUE(log.Contains("1 analytics events were not recorded"));
  SignIn();
  Consent();
  Analytics::RecordEvent("after_restart");
  Drain();
  EXPECT_EQ(Names(), (std::vector<std::string>{"after_restart"}));
}

TEST_P(AnalyticsTest, TheSinkIsOwnerOnlyAndFloatsKeepTheirKind) {
  Consent();
  // 20.0 has to be written with its decimal part, or it would be read back as an integer like its
  // neighbour.
  Analytics::RecordEvent("kinds", {{"f", 20.0}, {"i", 20}, {"b", false}, {"t", "20"}});
  Drain();
  struct stat st {};
  ASSERT_EQ(::stat((ServiceDataDir() / cloud::LocalCloudService::AnalyticsFileName).c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto params = Lines().at(0)["params"];
  EXPECT_TRUE(params["f"].is_number_float());
  EXPECT_TRUE(params["i"].is_number_integer());
  EXPECT_TRUE(params["b"].is_boolean());
  EXPECT_TRUE(params["t"].is_string());
}

TEST_P(AnalyticsTest, EventsWaitForASessionAndOversizedOnesAreNotWritten) {
  // Undoes the fixture's sign-in, so that consent is given while there is no session and the event
  // has to be held for that reason alone.
  cloud::Authentication::SignOut(true);
  Consent();
  Analytics::RecordEvent("before_sign_in", {{"a", 1}});
  EXPECT_EQ(Analytics::HeldCount(), 1u) << "the service records a signed-in player's events only";
  engine::LogCapture log;
  SignIn();
  // A text of 8192 characters puts this event over the size limit. It is dropped with a log line
  // and does not hold up the event behind it.
  Analytics::RecordEvent("oversized", {{"blob", std::string(size_t{8} * 1024, 'x')}});
  Analytics::RecordEvent("after_sign_in", {{"a", 1}});
  Drain();
  EXPECT_TRUE(log.Contains("oversized was not recorded"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"before_sign_in", "after_sign_in"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, AnalyticsTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         testsupport::RowName());

// The file itself, without a service: what a kill or a full disk can leave behind.
TEST(AnalyticsSinkTest, ATornLastLineIsSkippedAndTheNextLineStartsFresh) {
  auto dir = NewTempDir("sink");
  auto path = dir / "analytics.jsonl";
  // The second line breaks off in the middle and has no newline, like a write that was cut short.
  WriteFile(path, "{\"name\":\"whole\"}\n{\"name\":\"to");
  ::chmod(path.c_str(), 0644);

  auto before = cloud::AnalyticsSink::Read(path);
  ASSERT_EQ(before.Lines.size(), 1u);
  EXPECT_EQ(before.Lines[0]["name"], "whole");
  EXPECT_EQ(before.SkippedLines, 1);

  {
    // The sink has to end the torn line before it appends, or the new event would be joined to it
    // and lost as well. The inner block closes the sink before the file is read again.
    cloud::AnalyticsSink sink(path);
    ASSERT_TRUE(sink.Append({{"name", "next"}}));
  }
  auto after = cloud::AnalyticsSink::Read(path);
  ASSERT_EQ(after.Lines.size(), 2u);
  EXPECT_EQ(after.Lines[1]["name"], "next");
  EXPECT_EQ(after.SkippedLines, 1) << "the torn line stays unreadable on a line of its own";
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "an older, wider file is made owner-only";

  // A read from an offset sees only what came after it.
  const uint64_t end = cloud::AnalyticsSink::SizeOf(path);
  {
    cloud::AnalyticsSink sink(path);
    ASSERT_TRUE(sink.Append({{"name", "later"}}));
  }
  // Reading starts at the size taken before the last append, so the earlier lines and the torn one
  // are passed over.
  auto later = cloud::AnalyticsSink::Read(path, end);
  ASSERT_EQ(later.Lines.size(), 1u);
  EXPECT_EQ(later.Lines[0]["name"], "later");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cloudtest
