// Choosing one sound of a sub-group: the weighted pick, the sequence / random / first rules, the
// catalog's two lists, and the log levels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../support/TestNames.h"
#include "SoundFixture.h"
#include "platform/engine/Debug.h"
#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/SerializedDictionary.h"
#include "sound/sonvale/SonvaleSubGroup.h"

using namespace Orbelwick::Sonvale;

namespace {

// Checks how one sound is chosen from a sub-group, how a dictionary is rebuilt from its two lists,
// and which messages each log level lets through. Weights builds sound lists whose index the tests
// compare with the result. The table of picks passes its draw in and so has exact answers, whereas
// the statistical test seeds the shared generator. The Selection tests go on to SelectFromGroup
// and Play, where a failed choice must end in a null result and a log entry, not an operation.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

std::vector<std::shared_ptr<SonvaleSingleData>> Weights(const std::vector<float>& weights) {
  std::vector<std::shared_ptr<SonvaleSingleData>> list;
  for (float w : weights) {
    auto s = std::make_shared<SonvaleSingleData>();
    s->randomWeight = w;
    // Names follow the position, c0, c1 and so on, as the size is read before the push. Each entry
    // gets a clip, so a null result in these tests comes from the weights or the rule and not from
    // a lacking clip.
    s->clip = std::make_shared<engine::AudioClip>("c" + std::to_string(list.size()), 1.0f);
    list.push_back(s);
  }
  return list;
}

struct PickCase {
  std::string Name;
  std::vector<float> Weights;
  // Position from 0 to 1 along the summed weights.
  float Draw;
  // Index of the chosen sound, or -1 when no weight can be picked.
  int Expected;
};

class WeightedPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(WeightedPick, TheDrawFallsInTheShareOfItsSound) {
  const PickCase& c = GetParam();
  EXPECT_EQ(SonvaleSubGroup::GetRandomWeightedIndex(Weights(c.Weights), c.Draw), c.Expected);
}

// Weights 1 and 3 split the range at 1 / 4 = 0.25, and the border belongs to the first sound. A
// zero weight is passed over even at draw 0, and an infinite one beats the finite ones at both
// ends. The thirds row guards against a running sum that rounds to just under 1 and would leave
// the draw 1 without a sound.
INSTANTIATE_TEST_SUITE_P(Table, WeightedPick,
                         ::testing::Values(PickCase{"QuarterIsTheFirst", {1, 3}, 0.25f, 0},
                                           PickCase{"ZeroIsTheFirst", {1, 3}, 0.0f, 0},
                                           PickCase{"AboveAQuarterIsTheSecond", {1, 3}, 0.2501f, 1},
                                           PickCase{"OneIsTheLast", {1, 3}, 1.0f, 1},
                                           PickCase{"InfinityWinsWhateverTheDraw", {0, kInf, 2}, 0.0f, 1},
                                           PickCase{"InfinityWinsAtOne", {0, kInf, 2}, 1.0f, 1},
                                           PickCase{"ZeroWeightIsNeverPicked", {0, 2}, 0.0f, 1},
                                           PickCase{"NegativeAndNaNPickNothing", {-1, kNaN}, 0.5f, -1},
                                           PickCase{"AllZeroPicksNothing", {0, 0}, 0.5f, -1},
                                           PickCase{"ThirdsRoundingStillPicksTheLastAtOne", {1, 1, 1}, 1.0f, 2},
                                           PickCase{"EmptyPicksNothing", {}, 0.5f, -1}),
                         testsupport::RowName());

TEST(WeightedPickDraws, InfinityNeedsNoDrawAndTheSharesFollowTheWeights) {
  // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance from run
  // to run.
  SonvaleSubGroup::Random().Seed(3);
  auto list = Weights({1, 3});
  int second = 0;
  // Each comparison adds 0 or 1. The weight 3 of 4 should win about 3000 of the 4000 draws, give
  // or take 120.
  for (int i = 0; i < 4000; ++i) second += SonvaleSubGroup::GetRandomWeightedIndex(list) == 1;
  EXPECT_NEAR(second / 4000.0, 0.75, 0.03);
  EXPECT_EQ(SonvaleSubGroup::GetRandomWeightedIndex(Weights({0, kInf, 2})), 1);
}

class Selection : public SoundTest {};

TEST_F(Selection, TheRuleOfTheSubGroupChoosesAndWritesWhatItDrew) {
  SonvaleSubGroup first;
  first.data = Weights({1, 1, 1});
  // Both ends are 0.5, so a pitch drawn by mistake would certainly be 0.5 and could not pass for
  // the expected 1.
  first.pitchRange = {0.5f, 0.5f};
  auto mixer = engine::AudioMixer::Create("TestMixer", {});
  first.sfxMixerGroup = mixer->AddGroup("Fx");
  // -1 stands for no requested position. Without the sequence or random flag the first sound is
  // taken.
  SonvaleSingleData* chosen = first.SelectFromGroup(-1);
  ASSERT_EQ(chosen, first.data[0].get());
  EXPECT_EQ(chosen->pitch, 1) << "only a random sub-group draws its pitch";
  // The choice writes its sub-group and mixer group into the sound's own data, so the pointer
  // returned is the stored entry and not a copy.
  EXPECT_EQ(chosen->subGroup, &first);
  EXPECT_EQ(chosen->mixerGroup, first.sfxMixerGroup);

  SonvaleSubGroup sequence;
  sequence.playInSequence = true;
  sequence.data = Weights({1, 1, 1});
  EXPECT_EQ(sequence.SelectFromGroup(2), sequence.data[2].get());
  // A sequence needs an index inside its list: 0 to 2 here. Both neighbours of that range give
  // null instead of being clamped or wrapped.
  EXPECT_EQ(sequence.SelectFromGroup(-1), nullptr);
  EXPECT_EQ(sequence.SelectFromGroup(3), nullptr);

  SonvaleSubGroup random;
  random.useRandom = true;
  // The zero weight leaves only the second sound, so the result is certain while pitch and volume
  // are still drawn.
  random.data = Weights({0, 5});
  random.pitchRange = {0.8f, 0.9f};
  random.volumeRange = {0.25f, 0.5f};
  SonvaleSingleData* drawn = random.SelectFromGroup(-1);
  ASSERT_EQ(drawn, random.data[1].get());
  EXPECT_GE(drawn->pitch, 0.8f);
  EXPECT_LE(drawn->pitch, 0.9f);
  EXPECT_GE(drawn->volume, 0.25f);
  EXPECT_LE(drawn->volume, 0.5f);
}

TEST_F(Selection, NothingToChooseIsLoggedAndPlaysNothing) {
  engine::LogCapture log;
  SonvaleSubGroup empty;
  empty.groupName = "Silent";
  EXPECT_EQ(empty.SelectFromGroup(-1), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "SelectFromGroup method could not find any clip data in the given group Silent"));

  Helpers::LogWrapper::SetLevel(SonvaleLogInfo::VERBOSE);
  SonvaleSubGroup sequence;
  sequence.playInSequence = true;
  sequence.data = Weights({1});
  // Play gives no position, so even a filled sequence finds nothing to choose here.
  EXPECT_EQ(sequence.Play(), nullptr);
  SonvaleSubGroup broken;
  broken.useRandom = true;
  broken.data = Weights({-1, kNaN});
  EXPECT_EQ(broken.Play(), nullptr);
  // Exactly two, from the sequence and the broken weights. The basic item words its message
  // differently and is checked by itself.
  EXPECT_EQ(log.Count("The sonvale group you want to play contains no clip"), 2);
  SonvaleBasicSoundItem basic;
  EXPECT_EQ(basic.Play(), nullptr);
  EXPECT_TRUE(log.Contains("The sonvale basic group you want to play contains no clip"));
  EXPECT_TRUE(Library()->Operations().empty());
}

TEST(SerializedDictionaryLists, PairsUpToTheShorterListAndTheLastRepeatWins) {
  SerializedDictionary<std::string, int> d;
  // Four keys meet three values: c has no partner and is dropped, and a is first 1, then
  // overwritten by 3.
  d.keyData = {"a", "b", "a", "c"};
  d.valueData = {1, 2, 3};
  d.OnAfterDeserialize();
  ASSERT_EQ(d.Items().size(), 2u);
  EXPECT_EQ(*d.Find("a"), 3);
  EXPECT_EQ(*d.Find("b"), 2);
  EXPECT_EQ(d.Find("c"), nullptr);
  // Writes the lists back from the rebuilt entries, so the repeated a and the unpaired c are gone
  // for good after one round trip.
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keyData, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.valueData, (std::vector<int>{3, 2}));
}

struct LevelCase {
  std::string Name;
  SonvaleLogInfo Level;
  bool Log;
  bool Warning;
  bool Error;
};

class LogLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevels, EachCallShowsAtItsLevels) {
  const LevelCase& c = GetParam();
  const SonvaleLogInfo before = Helpers::LogWrapper::Level();
  Helpers::LogWrapper::SetLevel(c.Level);
  engine::LogCapture log;
  Helpers::LogWrapper::Log("sonvale-log");
  Helpers::LogWrapper::Warning("sonvale-warning");
  Helpers::LogWrapper::Error("sonvale-error");
  // The level is shared state, so it is put back as soon as the three messages are out, before
  // anything is compared.
  Helpers::LogWrapper::SetLevel(before);
  EXPECT_EQ(log.Contains(engine::LogLevel::Info, "sonvale-log"), c.Log);
  EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "sonvale-warning"), c.Warning);
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "sonvale-error"), c.Error);
}

// The levels are not a simple ladder: Debug shows logs and warnings but no errors, and Warn and
// Error each show only their own kind.
INSTANTIATE_TEST_SUITE_P(Table, LogLevels,
                         ::testing::Values(LevelCase{"Verbose", SonvaleLogInfo::VERBOSE, true, true, true},
                                           LevelCase{"Debug", SonvaleLogInfo::DEBUG, true, true, false},
                                           LevelCase{"Warn", SonvaleLogInfo::WARN, false, true, false},
                                           LevelCase{"Error", SonvaleLogInfo::ERROR, false, false, true},
                                           LevelCase{"Surpress", SonvaleLogInfo::SURPRESS, false, false, false}),
                         testsupport::RowName());

}  // namespace
