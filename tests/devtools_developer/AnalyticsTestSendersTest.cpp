// The analytics test senders of the developer tools: nothing outside the testing environment, and
// there the events no game flow sends.
#include <set>
#include <string>

#include "../services/AnalyticsFixture.h"
#include "devtools/developer/AnalyticsTestSenders.h"
#include "services/CloudServicesManager.h"

namespace recordstest {
namespace {

// Runs the same two senders twice, once with the environment left as the fixture has it and once
// with it named testing. The senders work on the product and session objects that StartAll brings
// up, so StartAll comes first in both tests. What was sent is read back from the fixture's
// recorded lines and names.
class AnalyticsTestSendersTest : public AnalyticsFixture {};

TEST_F(AnalyticsTestSendersTest, TheTestSendersSendNothingOutsideTheTestingEnvironment) {
  StartAll();
  AnalyticsTestSenders::SendProductEvents(Product());
  AnalyticsTestSenders::SendSessionEvents(Session());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsTestSendersTest, TheTestSendersSendTheEventsNoGameFlowSends) {
  CloudServicesManager::EnvironmentNameSource = [] { return std::string("testing"); };
  StartAll();
  AnalyticsTestSenders::SendProductEvents(Product());
  AnalyticsTestSenders::SendSessionEvents(Session());
  CloudServicesManager::EnvironmentNameSource = nullptr;
  std::set<std::string> names;
  // Collecting the names in a set makes the check independent of their order and of repeats, and
  // lets other events be sent as well.
  for (const auto& n : Names()) names.insert(n);
  for (const char* n : {"quest_open", "quest_claim", "corvani_sign_up_link", "first_trade_link", "first_trade_claim",
                        "quests_tutorial_click", "coopmode_tutorialgame_end", "quests_click"})
    EXPECT_TRUE(names.count(n)) << n;
}

}  // namespace
}  // namespace recordstest
