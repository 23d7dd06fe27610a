/*
 * Checks the digest a runner computes over its state, which lets two runs be compared. Each table
 * row plays the same two-probe scene twice, once plain and once with a change, and says whether
 * the digests must differ. A separate test listens to the runner's end-of-tick signal and takes
 * the digest there, to show when the signal comes and that the tick number is part of the result.
 */
#include <functional>
#include <string>

#include "NetTestSupport.h"
#include "tests/support/TestNames.h"

namespace nettest {
namespace {

// Two probes spawned the same way on two runs hash the same; a change of one networked property,
// of the spawn order or of a position the wire would carry tells the runs apart.
using Change = std::function<void(Probe* first, Probe* second)>;
struct HashCase {
  const char* Name;
  // A null function means no change, as in the row that compares two equal runs.
  Change Second;  // on the second run only
  bool Differs;
  Change Both = nullptr;  // on both runs, before the second run's change
};

class StateHashTest : public NetFixture, public ::testing::WithParamInterface<HashCase> {
 protected:
  uint64_t Run(const Change& both, const Change& change) {
    // Each run starts from a reset engine, so nothing of the plain run leaks into the changed one.
    engine::Engine::Reset();
    net::NetworkRunner* runner = StartRunner();
    Probe* first = SpawnProbe(runner, "first");
    Probe* second = SpawnProbe(runner, "second", net::PlayerRef(1));
    if (both) both(first, second);
    if (change) change(first, second);
    // No step is taken before the digest. The tick counts in it, so both runs must be read at the
    // same tick for the change alone to matter.
    return runner->StateHash();
  }
};

TEST_P(StateHashTest, TheDigestFollowsTheNetworkedStateOnly) {
  // The shared set-up goes into both runs; otherwise the rows that use it would differ for that
  // reason alone.
  const uint64_t plain = Run(GetParam().Both, nullptr);
  const uint64_t changed = Run(GetParam().Both, GetParam().Second);
  if (GetParam().Differs)
    EXPECT_NE(plain, changed);
  else
    EXPECT_EQ(plain, changed);
}

// The first rows must not alter the digest: 7 is the default of Counter, and a Speed of 2.5002 is
// still 2.500 in thousandths, while 2.501 further down is one thousandth more and must show.
INSTANTIATE_TEST_SUITE_P(
    Table, StateHashTest,
    ::testing::Values(HashCase{"Unchanged", nullptr, false},
                      HashCase{"PlainFieldIsNotNetworked", [](Probe* a, Probe*) { a->Plain = 5; }, false},
                      HashCase{"SameValueWrittenAgain", [](Probe* a, Probe*) { a->Counter = 7; }, false},
                      HashCase{"BelowAThousandthIsNotCarried", [](Probe* a, Probe*) { a->Speed = 2.5002f; }, false},
                      HashCase{"IntegerProperty", [](Probe* a, Probe*) { a->Counter = 8; }, true},
                      HashCase{"BoolProperty", [](Probe*, Probe* b) { b->Flag = false; }, true},
                      HashCase{"EnumProperty", [](Probe* a, Probe*) { a->Temper = Mood::Calm; }, true},
                      HashCase{"FloatProperty", [](Probe* a, Probe*) { a->Speed = 2.501f; }, true},
                      HashCase{"TimerProperty",
                               [](Probe* a, Probe*) { a->Timer = net::TickTimer::CreateFromTicks(a->Runner(), 3); },
                               true},
                      HashCase{"Position",
                               [](Probe* a, Probe*) {
                                 a->GetTransform().SetPosition({0, 0, 0.001f});
                               },
                               true},
                      HashCase{"ValuesSwappedBetweenTheObjects",
                               [](Probe* a, Probe* b) {
                                 // Both runs start with 1 and 2, and the second run swaps them to
                                 // 2 and 1. The set of values and their sum stay equal, so only a
                                 // digest that ties a value to its object notices.
                                 a->Counter = 2;
                                 b->Counter = 1;
                               },
                               true,
                               [](Probe* a, Probe* b) {
                                 a->Counter = 1;
                                 b->Counter = 2;
                               }}),
    testsupport::RowName());

TEST_F(StateHashTest, EveryTickIsReportedAfterItsPassAndTheDigestCountsTheTick) {
  net::NetworkRunner* runner = StartRunner();
  Probe* probe = SpawnProbe(runner, "p");
  std::vector<std::string> seen;
  probe->OnTick = [&](Probe* p) { seen.push_back("tick " + std::to_string(p->Runner()->Tick())); };
  std::vector<uint64_t> hashes;
  engine::Subscription s = runner->TickSimulated.Subscribe([&](int tick) {
    seen.push_back("done " + std::to_string(tick));
    hashes.push_back(runner->StateHash());
  });
  const int before = runner->Tick();
  engine::Engine::StepSeconds(3.0 / 60);
  // Each tick leaves two entries, one from the probe and one from the signal. The count is taken
  // from the runner's tick, not from an assumed three.
  ASSERT_EQ(seen.size(), static_cast<size_t>(2 * (runner->Tick() - before)));
  ASSERT_GE(hashes.size(), 2u);
  for (size_t i = 0; i < seen.size(); i += 2) {
    // Entries come in pairs: i = 4 is the third pair and belongs to tick before + 3.
    const std::string tick = std::to_string(before + 1 + static_cast<int>(i / 2));
    EXPECT_EQ(seen[i], "tick " + tick);
    EXPECT_EQ(seen[i + 1], "done " + tick);
  }
  // Nothing changed but the tick.
  EXPECT_NE(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace nettest
