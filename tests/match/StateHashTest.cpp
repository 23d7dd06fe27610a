#include <optional>

#include "MatchFixture.h"

namespace matchtest {
namespace {

constexpr int kTick = 3600;  // a minute of match

class MatchStateHashTest : public MatchFixture, public ::testing::WithParamInterface<Enums::GameMode> {
 protected:
  // The match state digest once tick kTick has been simulated; none when the match never got there.
  std::optional<uint64_t> HashAtTick() {
    SetPlayer(true, 5, 5);
    StartMatch(GetParam());
    net::NetworkRunner* runner = App()->NetworkRunner();
    if (!runner) return std::nullopt;
    std::optional<uint64_t> hash;
    engine::Subscription s = runner->TickSimulated.Subscribe([&](int tick) {
      if (tick == kTick) hash = runner->StateHash();
    });
    RunUntil([&] { return hash.has_value() || !App()->NetworkRunner(); }, 2.0 * kTick / 60);
    return hash;
  }
};

// The same seed and the same player give the same match, object for object, a minute in.
TEST_P(MatchStateHashTest, TheSameSeedPlaysTheSameMatch) {
  const std::optional<uint64_t> first = HashAtTick();
  ASSERT_TRUE(first) << "the match did not reach tick " << kTick;
  TearDown();
  SetUp();
  const std::optional<uint64_t> second = HashAtTick();
  ASSERT_TRUE(second) << "the second match did not reach tick " << kTick;
  EXPECT_EQ(*first, *second);
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchStateHashTest,
                         ::testing::Values(Enums::GameMode::Hunt, Enums::GameMode::Coop, Enums::GameMode::SurvivorIO,
                                           Enums::GameMode::BounterHunter, Enums::GameMode::IntroTutorial,
                                           Enums::GameMode::Try, Enums::GameMode::AdvancedTry),
                         testsupport::RowName());

}  // namespace
}  // namespace matchtest
