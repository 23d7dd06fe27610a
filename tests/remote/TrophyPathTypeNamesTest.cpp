/*
 * Checks the handling of type annotations in remote JSON: matching a written type name,
 * recognising a list of a type, and removing the annotations. Strip edits the document in place
 * and puts the array itself where an annotated list wrapper stood. On refusal it returns false and
 * fills in the error text.
 */
#include <gtest/gtest.h>

#include "remote/TrophyPathTypeNames.h"

namespace {

TEST(TrophyPathTypeNamesTest, NamesAreMatchedExactly) {
  EXPECT_TRUE(TrophyPathTypeNames::NamesType("RewardPath", "RewardPath"));
  // Outer spaces and the assembly after the comma are ignored, but a namespace prefix or a longer
  // name is no match.
  EXPECT_TRUE(TrophyPathTypeNames::NamesType(" RewardPath , Assembly-CSharp", "RewardPath"));
  EXPECT_FALSE(TrophyPathTypeNames::NamesType("Game.RewardPath", "RewardPath"));
  EXPECT_FALSE(TrophyPathTypeNames::NamesType("RewardPathX", "RewardPath"));
  EXPECT_TRUE(TrophyPathTypeNames::NamesListOf("SingleReward[]", "SingleReward"));
  EXPECT_TRUE(TrophyPathTypeNames::NamesListOf(
      "System.Collections.Generic.List`1[[SingleReward, Assembly-CSharp]], mscorlib", "SingleReward"));
  EXPECT_FALSE(
      TrophyPathTypeNames::NamesListOf("System.Collections.Generic.List`1[[System.Object, mscorlib]]", "SingleReward"));
  EXPECT_FALSE(TrophyPathTypeNames::NamesListOf("SingleReward", "SingleReward"));
}

TEST(TrophyPathTypeNamesTest, StripsAllowedAnnotationsAndRefusesTheRest) {
  auto j = engine::Json::parse(R"({"$type": "RewardPath", "PathRewards": {"$type": "SingleRewardContent[]",
      "$values": [{"Reward": [{"$type": "SingleReward", "RewardType": 0}]}]}})");
  std::string error;
  ASSERT_TRUE(TrophyPathTypeNames::Strip(j, error)) << error;
  EXPECT_EQ(j.dump(), R"({"PathRewards":[{"Reward":[{"RewardType":0}]}]})");

  // In turn: an annotation that is not text, a list wrapper without its type, one without its
  // values, an Int32 annotation, and a name accepted at the root but placed deep under an unknown
  // key.
  const char* refused[] = {
      R"({"$type": 5})",
      R"({"PathRewards": {"$values": []}})",
      R"({"PathRewards": {"$type": "SingleRewardContent[]"}})",
      R"({"SeasonId": {"$type": "System.Int32"}})",
      R"({"Unknown": [{"deep": {"$type": "RewardPath"}}]})",
  };
  for (const char* text : refused) {
    auto bad = engine::Json::parse(text);
    std::string why;
    EXPECT_FALSE(TrophyPathTypeNames::Strip(bad, why)) << text;
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
