/*
 * Checks how records are read from and written to JSON text. Reading is lenient inside a
 * well-formed object: a member that is missing, null or of the wrong type keeps the value it had,
 * and a wrong type is logged. Text that is malformed or not an object is refused as a whole. The
 * sample records mix numbers, strings, enums, lists, maps and an optional, so one pair of types
 * serves the tests.
 */
#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"

namespace {

enum class HeroKind { Barbarian = 0, Shaman = 1, Necromancer = 2 };
// Has no registered names, unlike HeroKind, and is read by number in these tests.
enum class Plain { A = 0, B = 1 };
}  // namespace
GAME_ENUM_NAMES(HeroKind, {HeroKind::Barbarian, "Barbarian"}, {HeroKind::Shaman, "Shaman"},
                {HeroKind::Necromancer, "Necromancer"})

namespace {

struct Boss {
  int KillTime = 0;
  float Reward = 0;
  GAME_JSON_RECORD(Boss, KillTime, Reward)
};

// Several defaults differ from zero or empty, so a kept default can be told from a value that was
// wiped. The order in GAME_JSON_RECORD is the order in which members are written.
struct Session {
  std::string SessionId = "none";
  int Level = 1;
  float Multiplier = 1.5f;
  bool Tutorial = true;
  HeroKind Hero = HeroKind::Barbarian;
  Plain Other = Plain::A;
  std::vector<Boss> KilledBossData;
  std::map<std::string, int> Counts;
  std::optional<int> Best;
  GAME_JSON_RECORD(Session, SessionId, Level, Multiplier, Tutorial, Hero, Other, KilledBossData, Counts, Best)
};

TEST(JsonTest, MissingUnknownAndNullKeepDefaults) {
  Session s;
  ASSERT_TRUE(engine::json::FromJsonText(
      R"({"Level": 4, "Extra": {"deep": [1, 2]}, "SessionId": null, "KilledBossData": null, "Counts": null})", s));
  EXPECT_EQ(s.Level, 4);
  EXPECT_EQ(s.SessionId, "none");
  EXPECT_EQ(s.Multiplier, 1.5f);
  EXPECT_TRUE(s.KilledBossData.empty());
  EXPECT_FALSE(s.Best.has_value());
}

TEST(JsonTest, WrongTypesAreLoggedAndKeepTheDefault) {
  // The cases cover wrong kinds, fractions and numbers out of range. 4294967297 is 2^32 + 1, which
  // cut to 32 bits would give 1, the default itself, so there only the warning proves that it was
  // refused. 1e300 is a valid double but too large for a float.
  struct Case {
    const char* Text;
    const char* Member;
  } cases[] = {
      {R"({"Level": "many"})", "Level"},
      {R"({"Level": 3.5})", "Level"},
      {R"({"Level": 1e30})", "Level"},
      {R"({"Level": 4294967297})", "Level"},
      {R"({"Multiplier": "nan"})", "Multiplier"},
      {R"({"Multiplier": 1e300})", "Multiplier"},
      {R"({"SessionId": 12})", "SessionId"},
      {R"({"KilledBossData": {"a": 1}})", "KilledBossData"},
      {R"({"Hero": "Wizard"})", "Hero"},
      {R"({"Tutorial": "yes"})", "Tutorial"},
  };
  for (const auto& c : cases) {
    // A new log and record per case, so an earlier warning cannot satisfy a later check.
    engine::LogCapture log;
    Session s;
    ASSERT_TRUE(engine::json::FromJsonText(c.Text, s)) << c.Text;
    EXPECT_EQ(s.Level, 1) << c.Text;
    EXPECT_EQ(s.Multiplier, 1.5f) << c.Text;
    EXPECT_EQ(s.SessionId, "none") << c.Text;
    EXPECT_EQ(s.Hero, HeroKind::Barbarian) << c.Text;
    EXPECT_TRUE(s.Tutorial) << c.Text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("'") + c.Member + "'")) << c.Text;
  }
}

TEST(JsonTest, EnumsReadByNumberOrNameAndWholeFloatsReadAsInts) {
  Session s;
  ASSERT_TRUE(engine::json::FromJsonText(R"({"Hero": "Shaman", "Other": 1, "Level": 3.0, "Best": 9})", s));
  EXPECT_EQ(s.Hero, HeroKind::Shaman);
  EXPECT_EQ(s.Other, Plain::B);
  EXPECT_EQ(s.Level, 3);
  EXPECT_EQ(s.Best, 9);
  // Read into the same record on purpose: Hero now comes from the number 2 instead of a name.
  ASSERT_TRUE(engine::json::FromJsonText(R"({"Hero": 2})", s));
  EXPECT_EQ(s.Hero, HeroKind::Necromancer);
}

TEST(JsonTest, WritesMembersInOrderFloatsShortestAndEnumsAsNumbers) {
  Session s;
  s.SessionId = "abc";
  s.Multiplier = 0.1f;
  s.Hero = HeroKind::Shaman;
  s.KilledBossData = {{120, 0.3f}};
  s.Counts = {{"a", 1}};
  // 0.1f is written as 0.1, not with the extra digits it would show when widened to double. An
  // empty optional is written as null.
  EXPECT_EQ(engine::json::ToJsonText(s),
            R"({"SessionId":"abc","Level":1,"Multiplier":0.1,"Tutorial":true,"Hero":1,"Other":0,)"
            R"("KilledBossData":[{"KillTime":120,"Reward":0.3}],"Counts":{"a":1},"Best":null})");
  Session back;
  ASSERT_TRUE(engine::json::FromJsonText(engine::json::ToJsonText(s), back));
  // Exact equality is intended: the short form must read back as the same float.
  EXPECT_EQ(back.Multiplier, 0.1f);
  EXPECT_EQ(back.KilledBossData[0].Reward, 0.3f);
}

TEST(JsonTest, MalformedTextIsRefusedAndLogged) {
  engine::LogCapture log;
  Session s;
  s.Level = 8;
  // The first text breaks off and fails to parse; the second is valid JSON but an array where an
  // object is needed, so it gets a different message. The last argument names the text in the log,
  // and Level stays at 8 after both.
  EXPECT_FALSE(engine::json::FromJsonText("{\"Level\": ", s, "last session"));
  EXPECT_FALSE(engine::json::FromJsonText("[1, 2]", s, "last session"));
  EXPECT_EQ(s.Level, 8);
  EXPECT_TRUE(log.Contains("last session is not valid JSON"));
  EXPECT_TRUE(log.Contains("last session does not have the expected form"));
}

}  // namespace
