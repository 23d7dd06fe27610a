/*
 * Pins the numeric values and names of the shared enums through their engine::EnumNames tables.
 * Contiguity, member counts and last values are checked separately, so inserting, removing or
 * renumbering a member of a checked enum shows up here. Names are tested as well because they are
 * turned into text and back, and quest condition strings are joined from them.
 */
#include <gtest/gtest.h>

#include "common/Enums.h"
#include "common/QuestsConstants.h"

namespace {

// Values must run 0..n-1 without gaps, except the two enums that start at -1.
template <class E>
void ExpectContiguousFrom(int first) {
  const auto& table = engine::EnumNames<E>::Table();
  // Without this check an empty table would pass, since the loop below would not run.
  ASSERT_FALSE(table.empty());
  int expected = first;
  // Entries are compared in table order, so a table listed out of value order fails too, even if
  // no value is absent.
  for (const auto& [value, name] : table) {
    EXPECT_EQ(static_cast<int>(value), expected) << name;
    ++expected;
  }
}

}  // namespace

// Zero is a real member in both enums, so a field that means "nothing" has to be set to None
// explicitly.
TEST(Enums, NoneOfStatAndRewardTypesIsMinusOne) {
  EXPECT_EQ(static_cast<int>(Enums::StatTypes::None), -1);
  EXPECT_EQ(static_cast<int>(Enums::RewardType::None), -1);
  // A zero-initialised field reads as the first real member.
  EXPECT_EQ(Enums::StatTypes{}, Enums::StatTypes::Range);
  EXPECT_EQ(Enums::RewardType{}, Enums::RewardType::Gold);
}

TEST(Enums, ValuesAreContiguous) {
  ExpectContiguousFrom<Enums::StatTypes>(-1);
  ExpectContiguousFrom<Enums::RewardType>(-1);
  ExpectContiguousFrom<Enums::CharacterType>(0);
  ExpectContiguousFrom<Enums::AttackStyle>(0);
  ExpectContiguousFrom<Enums::EnemyName>(0);
  ExpectContiguousFrom<Enums::GameMode>(0);
  ExpectContiguousFrom<Enums::XPStarTypes>(0);
  ExpectContiguousFrom<Enums::PlayerAIStates>(0);
  ExpectContiguousFrom<Enums::ShopContentType>(0);
  ExpectContiguousFrom<Enums::MainMenuSoundTypes>(0);
  ExpectContiguousFrom<Enums::GameplaySoundTypes>(0);
  ExpectContiguousFrom<Enums::TextOutlineColor>(0);
}

// The counts include None. StatTypes has 38 entries running from -1 to 36, which is why its last
// value is 36 and not 37; GameMode has 9 entries and keeps None at the end, as 8.
TEST(Enums, MemberCountsAndLastValues) {
  struct Case {
    size_t count;
    size_t expected;
    const char* name;
  };
  const Case cases[] = {
      {engine::EnumNames<Enums::CharacterType>::Table().size(), 21, "CharacterType"},
      {engine::EnumNames<Enums::AttackStyle>::Table().size(), 24, "AttackStyle"},
      {engine::EnumNames<Enums::StatTypes>::Table().size(), 38, "StatTypes"},
      {engine::EnumNames<Enums::EnemyName>::Table().size(), 24, "EnemyName"},
      {engine::EnumNames<Enums::GameMode>::Table().size(), 9, "GameMode"},
      {engine::EnumNames<Enums::RewardType>::Table().size(), 14, "RewardType"},
      {engine::EnumNames<Enums::ShopContentType>::Table().size(), 15, "ShopContentType"},
      {engine::EnumNames<Enums::TutorialStates>::Table().size(), 15, "TutorialStates"},
      {engine::EnumNames<Enums::MainMenuSoundTypes>::Table().size(), 30, "MainMenuSoundTypes"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.count, c.expected) << c.name;
  EXPECT_EQ(static_cast<int>(Enums::StatTypes::BasicStats), 36);
  EXPECT_EQ(static_cast<int>(Enums::GameMode::None), 8);
  EXPECT_EQ(static_cast<int>(Enums::CharacterType::Yondu), 20);
}

// The odd spellings such as Continious and CaharacterSelect are part of the text form. Correcting
// an enumerator's name changes that text, and strings written with the old one would no longer
// match.
TEST(Enums, NamesRoundTripForTravellingEnums) {
  EXPECT_EQ(engine::EnumToString(Enums::CharacterType::MrShark), "MrShark");
  EXPECT_EQ(engine::EnumToString(Enums::GameMode::BounterHunter), "BounterHunter");
  EXPECT_EQ(engine::EnumToString(Enums::EnemyName::Kangoo), "Kangoo");
  EXPECT_EQ(engine::EnumToString(Enums::EnemyAISpawnAreaTypes::Continious), "Continious");
  EXPECT_EQ(engine::EnumToString(Enums::MainMenuSoundTypes::CaharacterSelect), "CaharacterSelect");
  // Parsing each name in the table back to its own value also shows that no two members share a
  // name.
  for (const auto& [value, name] : engine::EnumNames<Enums::CharacterType>::Table())
    EXPECT_EQ(engine::EnumFromString<Enums::CharacterType>(name), value);
  for (const auto& [value, name] : engine::EnumNames<Enums::EnemyName>::Table())
    EXPECT_EQ(engine::EnumFromString<Enums::EnemyName>(name), value);
  // An unknown name gives an empty optional rather than some default mode.
  EXPECT_FALSE(engine::EnumFromString<Enums::GameMode>("Hunting").has_value());
}

// A quest condition is a comma-joined key, with no spaces, whose parts are enum names and quest
// constants. Renaming one of those enumerators therefore changes the key.
TEST(Enums, QuestConditionalsAreBuiltFromNames) {
  const std::string wave = engine::EnumToString(Enums::CharacterType::Robin) + "," +
                           GromvarConstants::QuestsConstants::Wave + "," + engine::EnumToString(Enums::GameMode::Hunt);
  EXPECT_EQ(wave, "Robin,Wave,Hunt");
  const std::string kill =
      engine::EnumToString(Enums::CharacterType::Robin) + "," + engine::EnumToString(Enums::EnemyName::Puffo);
  EXPECT_EQ(kill, "Robin,Puffo");
  for (const char* key : GromvarConstants::QuestsConstants::All) EXPECT_STRNE(key, "");
  EXPECT_EQ(std::size(GromvarConstants::QuestsConstants::All), 14u);
}
