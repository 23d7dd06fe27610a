/*
 * Checks the list of match credits that the client keeps in its player prefs until the server has
 * answered for them. Credits go in through Keep and leave through Settle or through ResendAll,
 * which asks the replaceable Sender about each one and acts on its outcome. The list and the
 * Sender are shared static state, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RecordsTestFixture.h"
#include "platform/engine/Debug.h"
#include "records/PendingMatchCredits.h"
#include "records/PlayerPrefsManager.h"

namespace recordstest {
namespace {

using Outcome = PendingMatchCredits::Outcome;

class PendingMatchCreditsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    // A list left in the prefs by an earlier run would change the counts below.
    PlayerPrefsManager::DeletePlayerPrefKey(PendingMatchCredits::PrefKey);
  }
  void TearDown() override {
    // The test's sender captures local variables by reference, so it must not outlive the test
    // body.
    PendingMatchCredits::Sender = nullptr;
    RecordsFixture::TearDown();
  }
};

TEST_F(PendingMatchCreditsTest, ALostCreditIsKeptAndResentUntilAnsweredARefusalIsFinal) {
  PendingMatchCredits::Keep("m1", 0.5f);
  PendingMatchCredits::Keep("m2", 0.25f);
  PendingMatchCredits::Keep("m3", 1.0f);
  // A credited match leaves the list at once, so only m1 and m2 remain to be resent.
  PendingMatchCredits::Settle("m3", Outcome::Credited);
  ASSERT_EQ(PendingMatchCredits::Pending().size(), 2u);

  // The service answers m1 this time, m2's answer is lost again.
  std::map<std::string, int> sent;
  std::map<std::string, Outcome> answers{{"m1", Outcome::Credited}, {"m2", Outcome::Lost}};
  PendingMatchCredits::Sender = [&](std::string id, float) -> engine::Task<Outcome> {
    ++sent[id];
    co_return answers[id];
  };
  Await(PendingMatchCredits::ResendAll());
  ASSERT_EQ(PendingMatchCredits::Pending().size(), 1u);
  EXPECT_EQ(PendingMatchCredits::Pending()[0].MatchId, "m2");
  EXPECT_FLOAT_EQ(PendingMatchCredits::Pending()[0].Amount, 0.25f);

  engine::LogCapture capture;
  answers["m2"] = Outcome::Refused;
  Await(PendingMatchCredits::ResendAll());
  EXPECT_TRUE(PendingMatchCredits::Pending().empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "The credit of match m2 was refused"));
  Await(PendingMatchCredits::ResendAll());
  // The third resend sent nothing: m1 left after its first answer, and m2 after one lost answer
  // and one refusal.
  EXPECT_EQ(sent["m1"], 1);
  EXPECT_EQ(sent["m2"], 2);
}

TEST_F(PendingMatchCreditsTest, AKeptListThatDoesNotReadIsLoggedAndDropped) {
  engine::LogCapture capture;
  PlayerPrefsManager::SetStringPlayerData(PendingMatchCredits::PrefKey, "{not a list");
  EXPECT_TRUE(PendingMatchCredits::Pending().empty());
  EXPECT_TRUE(capture.Contains("do not read as a list"));
  PlayerPrefsManager::SetStringPlayerData(
      PendingMatchCredits::PrefKey, R"([{"MatchId":"ok","Amount":0.3},{"MatchId":7},{"MatchId":"neg","Amount":-1}])");
  // Entries are judged one by one: the numeric id and the negative amount are dropped, and the
  // good entry beside them survives.
  ASSERT_EQ(PendingMatchCredits::Pending().size(), 1u);
  EXPECT_EQ(PendingMatchCredits::Pending()[0].MatchId, "ok");
  PendingMatchCredits::Keep("", 1.0f);
  PendingMatchCredits::Keep("nan", std::nanf(""));
  // Neither the empty id nor the amount that is not a number was added.
  EXPECT_EQ(PendingMatchCredits::Pending().size(), 1u);
}

}  // namespace
}  // namespace recordstest
