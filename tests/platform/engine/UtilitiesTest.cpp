/*
 * Checks the engine's small value helpers: random ranges, GUID text, date parsing and formatting,
 * and number conversion and text. The tests mostly run tables of inputs against exact expected
 * results, with edge cases such as NaN, leap days and out-of-range values next to ordinary ones.
 * Only the clock test needs the engine fixture, because UtcNow advances with engine time; the
 * others call the helpers directly.
 */
#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "EngineTest.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, IntegerRangeExcludesItsMaximumAndFloatRangeIncludesBothEnds) {
  RandomSource r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // With each draw held to 0..3 above, four distinct values mean that every allowed one turned up.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(r.Range(5, 5), 5);  // empty range answers its minimum
  for (int i = 0; i < 2000; ++i) {
    float f = r.Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // A squared length of at most 1 is the same as a length of at most 1, so no root is needed.
    ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
  }
  // Both ends of Value are reachable: 2^24 + 1 equally likely steps include 0 and 1.
  EXPECT_EQ(RandomSource(7).Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  RandomSource a(99), b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  Random::InitState(5);
  // The wide range makes it very unlikely that two unrelated draws would agree by chance.
  int first = Random::Range(0, 1 << 30);
  Random::InitState(5);
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

TEST(GuidTest, VersionFourTextAndUnique) {
  // The fixed 4 is the version digit and [89ab] carries the variant bits. Upper-case hex digits
  // would fail.
  std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> all;
  for (int i = 0; i < 1000; ++i) {
    std::string g = NewGuid();
    ASSERT_TRUE(std::regex_match(g, form)) << g;
    all.insert(g);
  }
  EXPECT_EQ(all.size(), 1000u);
}

TEST(DateTimeTest, ParseAndFormat) {
  struct Case {
    const char* Text;
    const char* Expected;  // nullptr: invalid
  } cases[] = {
      {"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
      {"2024-03-01T08:05:00Z", "2024-03-01 08:05:00"},
      {"2024-03-01T08:05:00.250Z", "2024-03-01 08:05:00"},
      {"2024-03-01", "2024-03-01 00:00:00"},
      {"3/1/2024 8:05:00 PM", "2024-03-01 20:05:00"},
      {"3/1/2024 12:00:00 AM", "2024-03-01 00:00:00"},
      {"2023-02-29 00:00:00", nullptr},
      {"2024-13-01 00:00:00", nullptr},
      {"2024-01-01 24:00:00", nullptr},
      {"2024-01-01 10:00", nullptr},
      {"2024-01-01 10:00:00 trailing", nullptr},
      {"3/1/2024 13:00:00 PM", nullptr},
      {"", nullptr},
      {"yesterday", nullptr},
  };
  for (const auto& c : cases) {
    auto d = DateTime::Parse(c.Text);
    // A null Expected marks text that Parse must refuse with an empty result.
    if (!c.Expected) {
      EXPECT_FALSE(d.has_value()) << c.Text;
      continue;
    }
    ASSERT_TRUE(d.has_value()) << c.Text;
    EXPECT_EQ(d->ToString(), c.Expected) << c.Text;
  }
  // 23:00 plus an hour and a half passes midnight, so day, month and year all have to carry.
  DateTime t = DateTime::FromParts(1999, 12, 31, 23, 0, 0).AddHours(1.5);
  EXPECT_EQ(t.ToString(), "2000-01-01 00:30:00");
  EXPECT_EQ(t.ToDateString(), "2000-01-01");
  EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
  struct General {
    DateTime At;
    const char* Text;
  } general[] = {{DateTime::FromParts(2024, 3, 1, 20, 5, 0), "3/1/2024 8:05:00 PM"},
                 {DateTime::FromParts(2024, 12, 31, 0, 0, 9), "12/31/2024 12:00:09 AM"},
                 {DateTime::FromParts(2024, 7, 4, 12, 30, 0), "7/4/2024 12:30:00 PM"}};
  for (const auto& g : general) {
    EXPECT_EQ(g.At.ToGeneralString(), g.Text);
    // Reads the general form back, so 12:00:09 AM must return as hour 0 and 12:30:00 PM as hour
    // 12.
    EXPECT_EQ(DateTime::Parse(g.Text), g.At) << g.Text;
  }
  // One second before 1970 must still give a second of 59, not a negative one.
  EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23, 59, 59).Second(), 59);
}

class ClockDateTest : public EngineTest {};

TEST_F(ClockDateTest, UtcNowFollowsTheEngineClock) {
  DateTime::SetUtcStart(DateTime::FromParts(2024, 5, 1, 12, 0, 0));
  Time::SetTimeScale(0);  // real time still passes
  Run(90.0, 0.5f);
  // Ninety seconds after the 12:00:00 start set above.
  EXPECT_EQ(DateTime::UtcNow().ToString(), "2024-05-01 12:01:30");
}

TEST(NumbersTest, SaturatingAndRoundingRules) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
  struct Case {
    double In;
    // The columns differ on halves: 2.5 gives 2 truncated, 2 rounded to the even neighbour and 3
    // rounded away from zero, while 3.5 rounds to 4 both ways. NaN becomes 0, and values beyond
    // int stop at its limits.
    int Trunc, Round, HalfAway;
  } cases[] = {
      {2.9, 2, 3, 3}, {-2.9, -2, -3, -3},   {2.5, 2, 2, 3},        {-2.5, -2, -2, -3},    {3.5, 3, 4, 4},
      {nan, 0, 0, 0}, {inf, max, max, max}, {-inf, min, min, min}, {1e20, max, max, max}, {-1e20, min, min, min},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncToInt(c.In), c.Trunc) << c.In;
    EXPECT_EQ(RoundToInt(c.In), c.Round) << c.In;
    EXPECT_EQ(RoundHalfAwayToInt(c.In), c.HalfAway) << c.In;
  }
  EXPECT_EQ(SaturatingToInt64(nan), 0);
  EXPECT_EQ(SaturatingToInt64(inf), std::numeric_limits<int64_t>::max());
  // The result takes the sign of the dividend: -7 is 3 * -2 - 1. A zero divisor answers 0 instead
  // of dividing.
  EXPECT_EQ(Mod(-7, 3), -1);
  EXPECT_EQ(Mod(7, -3), 1);
  EXPECT_EQ(Mod(5, 0), 0);
  EXPECT_EQ(ToThousandths(0.0005), 1);
  EXPECT_EQ(ToThousandths(-0.0005), -1);
  EXPECT_EQ(ToThousandths(0.0025f), 3);  // rounds as written, not by its binary expansion
  EXPECT_EQ(ToThousandths(nan), 0);
  // 1234.56 thousandths round to 1235.
  EXPECT_FLOAT_EQ(QuantizeThousandths(1.23456f), 1.235f);
}

TEST(NumbersTest, EnUsText) {
  EXPECT_EQ(FormatNumber(1.5, 2), "1.50");
  EXPECT_EQ(FormatNumber(0.125, 1), "0.1");
  EXPECT_EQ(FormatNumber(1234567.0, 0), "1234567");
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  // As many digits as a float needs to read back unchanged, not those of its wider double value.
  EXPECT_EQ(ShortestText(1.0f / 3.0f), "0.33333334");
  EXPECT_EQ(ShortestText(100.0), "100");
  double d = 0;
  EXPECT_TRUE(TryParseDouble(" 2.75 ", d));
  EXPECT_EQ(d, 2.75);
  EXPECT_FALSE(TryParseDouble("2,75", d));
  EXPECT_FALSE(TryParseDouble("", d));
  int i = 0;
  EXPECT_TRUE(TryParseInt("+42", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(TryParseInt("42x", i));
  // Too large for int, so parsing fails here, where the conversions from double would stop at the
  // limit.
  EXPECT_FALSE(TryParseInt("99999999999", i));
}

}  // namespace
