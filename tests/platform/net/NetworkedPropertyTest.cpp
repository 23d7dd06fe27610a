/*
 * Checks how networked values are stored, not only how they are sent: floats and vectors are
 * rounded to thousandths on assignment, lists refuse rows beyond their capacity, strings are cut
 * by characters, and access before spawning is reported. The conversion is first tested alone as a
 * plain function, then through properties of spawned behaviours, which must give the same results.
 * Those tests need a started runner, since a property is usable only while its object is spawned.
 */
#include "NetTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/net/NetworkLinkedList.h"
#include "platform/net/NetworkString.h"
#include "platform/net/WireFormat.h"
#include "tests/support/ExpectedAssertions.h"

namespace nettest {
namespace {

struct Progress {
  int Player = 0;
  int Kills = 0;
  // Contains, Remove and IndexOf are used with whole rows, so a row matches only when both fields
  // agree: {4, 40} is not found by player alone.
  bool operator==(const Progress&) const = default;
  template <class H>
  void HashState(H& hash) const {
    // A field added to the struct must be added here by hand; the defaulted comparison picks it up
    // by itself.
    hash.Add(Player).Add(Kills);
  }
};

class Board : public net::NetworkBehaviour {
 public:
  net::NetworkLinkedList<Progress, 3> Rows{this};
  net::Networked<net::NetworkString<32>> Name{this, "Default"};
  // Chosen off the grid of thousandths, so rounding of the default is visible: 0.0004 becomes 0,
  // 1.23456 becomes 1.235 and -2.0001 becomes -2.
  net::Networked<engine::Vector3> Home{this, engine::Vector3{0.0004f, 1.23456f, -2.0001f}};
};

class NetworkedPropertyTest : public NetFixture {
 protected:
  void SetUp() override {
    // Comes first because it resets the engine; the template is registered on the fresh one.
    NetFixture::SetUp();
    engine::Templates::Register("NetBoard", [](engine::Transform* parent) {
      auto* go = engine::GameObject::Create("NetBoard", parent);
      go->AddComponent<net::NetworkObject>();
      go->AddComponent<Board>();
      return go;
    });
  }
  Board* SpawnBoard(net::NetworkRunner* runner) {
    // Needs a running runner: Spawn returns null on one that is not, and the result is used at
    // once.
    return runner->Spawn(net::NetworkPrefabRef::FromName("NetBoard"), {}, engine::Quaternion::Identity())
        ->GetGameObject()
        .GetComponent<Board>();
  }
};

TEST(WireFormatTest, FractionsTravelAsThousandthsRoundedHalfAwayFromZero) {
  struct Case {
    float In;
    int32_t Wire;
    float Out;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (Case c :
       {Case{0.0005f, 1, 0.001f}, Case{-0.0005f, -1, -0.001f}, Case{1.2344f, 1234, 1.234f}, Case{1.2345f, 1235, 1.235f},
        Case{2.5e-4f, 0, 0.0f}, Case{-2.5e-4f, 0, 0.0f}, Case{0.0025f, 3, 0.003f}, Case{-0.0025f, -3, -0.003f},
        Case{0.0f, 0, 0.0f}, Case{123.4567f, 123457, 123.457f}, Case{1e10f, INT32_MAX, 2147483.647f},
        Case{-1e10f, INT32_MIN, -2147483.648f}, Case{inf, INT32_MAX, 2147483.647f}, Case{std::nanf(""), 0, 0.0f}}) {
    // For example 1.2345 gives 1234.5 thousandths and so 1235, and -0.0005 gives -0.5 and so -1.
    // Values too large for 32 bits stop at the limits instead of wrapping, and NaN becomes 0.
    EXPECT_EQ(net::ToWire(c.In), c.Wire) << c.In;
    EXPECT_FLOAT_EQ(net::Quantize(c.In), c.Out) << c.In;
  }
  EXPECT_EQ(net::Quantize(engine::Vector3{0.0005f, -1.2344f, 7}), (engine::Vector3{0.001f, -1.234f, 7}));
}

TEST_F(NetworkedPropertyTest, FloatsAndVectorsAreStoredAsTheWireCarriesThem) {
  net::NetworkRunner* runner = StartRunner();
  Probe* p = SpawnProbe(runner, "p");
  p->Speed = 1.2344f;
  EXPECT_FLOAT_EQ(p->Speed, 1.234f);
  // Adds to the stored 1.234, giving 1.7351 and so 1.735. Had the unrounded 1.2344 been kept, the
  // sum 1.7355 would round to 1.736.
  p->Speed += 0.5011f;
  EXPECT_FLOAT_EQ(p->Speed, 1.735f);
  Board* b = SpawnBoard(runner);
  EXPECT_EQ(b->Home.Get(), (engine::Vector3{0.0f, 1.235f, -2.0f})) << "the declared default is quantised too";
}

TEST_F(NetworkedPropertyTest, IntegerArithmeticAndEnums) {
  net::NetworkRunner* runner = StartRunner();
  Probe* p = SpawnProbe(runner, "p");
  ++p->Counter;
  p->Counter -= 3;
  // 7 + 1 - 3 = 5, while the declared default below stays 7.
  EXPECT_EQ(p->Counter, 5);
  EXPECT_EQ(p->Counter.Default(), 7);
  p->Temper = Mood::Calm;
  EXPECT_EQ(p->Temper, Mood::Calm);
}

TEST_F(NetworkedPropertyTest, ALinkedListAtCapacityRefusesAndLogsWithoutOverwriting) {
  net::NetworkRunner* runner = StartRunner();
  Board* b = SpawnBoard(runner);
  EXPECT_EQ(b->Rows.Capacity(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(b->Rows.Add({i, i * 10}));
  engine::LogCapture log;
  // The list is refused as full and keeps its three rows; the return value and the log are the
  // only signs of it.
  EXPECT_FALSE(b->Rows.Add({4, 40}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is full (capacity 3)"));
  ASSERT_EQ(b->Rows.Count(), 3);
  EXPECT_EQ(b->Rows[0], (Progress{1, 10}));
  EXPECT_EQ(b->Rows[2], (Progress{3, 30}));
  EXPECT_FALSE(b->Rows.Contains({4, 40}));

  // Removing makes room again; order is kept.
  EXPECT_TRUE(b->Rows.Remove({2, 20}));
  // The new row goes to the end, not into the gap: players 1, 2, 3 become 1, 3 and then 1, 3, 4.
  EXPECT_TRUE(b->Rows.Add({4, 40}));
  std::vector<int> players;
  for (const Progress& row : b->Rows) players.push_back(row.Player);
  EXPECT_EQ(players, (std::vector<int>{1, 3, 4}));
  // Replaces the row in place, so the count and the positions of the others stay: {4, 40} is still
  // at index 2.
  b->Rows.Set(1, {3, 99});
  EXPECT_EQ(b->Rows.Get(1).Kills, 99);
  EXPECT_EQ(b->Rows.IndexOf({4, 40}), 2);

  // Out of range is logged and harmless.
  log.Clear();
  // An index past the end yields a default row; the negative one below changes nothing. Each logs
  // once, hence the count of 2.
  EXPECT_EQ(b->Rows.Get(7), Progress{});
  b->Rows.Set(-1, {9, 9});
  EXPECT_EQ(log.Count("out of range"), 2);

  // A new spawn starts empty.
  runner->Despawn(b->Object());
  Board* again = SpawnBoard(runner);
  EXPECT_EQ(again->Rows.Count(), 0);
}

TEST_F(NetworkedPropertyTest, StringsAreCutToThirtyTwoCharactersOnACharacterBoundary) {
  net::NetworkRunner* runner = StartRunner();
  Board* b = SpawnBoard(runner);
  EXPECT_EQ(b->Name.Get(), "Default");

  struct Case {
    std::string In;
    std::string Out;
  };
  const std::string a31(31, 'a');
  for (const Case& c : {
           // The limit counts characters, not bytes: 31 letters and a 2-byte character make 32
           // characters in 33 bytes and are kept. Some literals are split because a hex escape
           // takes in every hex digit after it, so a "b" written directly behind would become part
           // of the escape.
           Case{"short", "short"}, Case{std::string(40, 'x'), std::string(32, 'x')},
           Case{a31 + "\xC3\xA9"
                      "b",
                a31 + "\xC3\xA9"},                                        // 2-byte character kept whole
           Case{a31 + "\xE2\x82\xAC\xE2\x82\xAC", a31 + "\xE2\x82\xAC"},  // 3-byte euro signs
           Case{a31 + "\xF0\x9F\x98\x80"
                      "zz",
                a31 + "\xF0\x9F\x98\x80"},                                         // 4-byte emoji
           Case{std::string(32, 'a') + "\xF0\x9F\x98\x80", std::string(32, 'a')},  // cut before it
           Case{"ok\xFF"
                "x",
                "ok\xEF\xBF\xBD"
                "x"},                                         // malformed byte replaced
           Case{"ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},  // truncated sequence
       }) {
    b->Name = c.In;
    // Bad bytes are replaced one by one: the two bytes of the truncated sequence give two
    // replacement characters.
    EXPECT_EQ(b->Name.Get().Value(), c.Out);
    EXPECT_LE(b->Name.Get().Length(), 32);
  }
  net::NetworkString<32> s("\xE4\xBD\xA0\xE5\xA5\xBD");  // two characters, six bytes
  EXPECT_EQ(s.Length(), 2);
}

TEST_F(NetworkedPropertyTest, ReadingBeforeSpawnIsAnErrorOfTheCaller) {
  auto* go = engine::GameObject::Create("Loose");
  go->AddComponent<net::NetworkObject>();
  // Added by hand and never passed to Spawn, so the property has no spawned object behind it.
  Probe* p = go->AddComponent<Probe>();
#ifdef NDEBUG
  testsupport::ExpectedAssertions expected;
  engine::LogCapture log;
  // In a release build the read goes on after the error and returns the declared default.
  EXPECT_EQ(p->Counter.Get(), 7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was read while its object is not spawned"));
  p->Counter = 3;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was written while its object is not spawned"));
#else
  // In a debug build the read ends the process. The death test runs it in a child process, so the
  // remaining tests go on.
  EXPECT_DEATH((void)p->Counter.Get(), "read while its object is not spawned");
#endif
}

}  // namespace
}  // namespace nettest
