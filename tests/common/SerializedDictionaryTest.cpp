/*
 * Checks two dictionary types. SerializedDictionary keeps its entries beside two parallel lists,
 * keyData and valueData, which are the form that is saved: OnAfterDeserialize rebuilds the entries
 * from the lists and OnBeforeSerialize rewrites the lists from the entries. OrderedDictionary
 * remembers insertion order, which the index lookup reports.
 */
#include <gtest/gtest.h>

#include "common/OrderedDictionary.h"
#include "common/SerializedDictionary.h"
#include "common/Utilities.h"

TEST(SerializedDictionary, UnequalListsLoadUpToTheShorter) {
  SerializedDictionary<std::string, int> d;
  d.keyData = {"a", "b", "c"};
  d.valueData = {1, 2};
  d.OnAfterDeserialize();
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d.at("a"), 1);
  EXPECT_EQ(d.at("b"), 2);
  EXPECT_FALSE(d.contains("c"));
  d.OnBeforeSerialize();  // the surplus key is dropped on the next save
  EXPECT_EQ(d.keyData.size(), 2u);
  EXPECT_EQ(d.valueData.size(), 2u);
}

// Pairs are applied in list order, so the second "a" overwrites 1 with 5.
TEST(SerializedDictionary, DuplicateKeyEndsWithTheLaterValue) {
  SerializedDictionary<std::string, int> d;
  d.keyData = {"a", "a"};
  d.valueData = {1, 5};
  d.OnAfterDeserialize();
  EXPECT_EQ(d.size(), 1u);
  EXPECT_EQ(d.at("a"), 5);
}

TEST(SerializedDictionary, EmptyRoundTripsAndSurvivesJson) {
  SerializedDictionary<std::string, int> empty;
  empty.OnBeforeSerialize();
  EXPECT_TRUE(empty.keyData.empty());
  EXPECT_TRUE(empty.valueData.empty());
  empty.OnAfterDeserialize();
  EXPECT_TRUE(empty.empty());

  SerializedDictionary<std::string, int> d;
  d["x"] = 3;
  d["y"] = 4;
  d.OnBeforeSerialize();
  // Only the lists pass through JSON, so the hook before it and the one after it are both needed;
  // without either, `back` would hold no entries.
  auto back = Utilities::GetConvertReward<SerializedDictionary<std::string, int>>(Utilities::GetConvertJson(d));
  back.OnAfterDeserialize();
  EXPECT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("x"), 3);
  EXPECT_EQ(back.at("y"), 4);
}

TEST(OrderedDictionary, EnumeratesInInsertionOrder) {
  OrderedDictionary<int, std::string> d;
  EXPECT_EQ(Utilities::GetIndexOfKeyInDictionary(d, 5), -1);
  d.Add(30, "c");
  d.Add(10, "a");
  d.Add(20, "b");
  // Add refuses an existing key and returns false; replacing a value takes Set.
  EXPECT_FALSE(d.Add(10, "again"));
  d.Set(10, "A");  // a replaced key keeps its place
  EXPECT_EQ(Utilities::GetIndexOfKeyInDictionary(d, 30), 0);
  EXPECT_EQ(Utilities::GetIndexOfKeyInDictionary(d, 10), 1);
  EXPECT_EQ(Utilities::GetIndexOfKeyInDictionary(d, 20), 2);
  EXPECT_EQ(Utilities::GetIndexOfKeyInDictionary(d, 99), -1);
  EXPECT_EQ(*d.Find(10), "A");
  // Removing the first key closes the gap: key 10 moves from index 1 to 0.
  d.Remove(30);
  EXPECT_EQ(Utilities::GetIndexOfKeyInDictionary(d, 10), 0);
}
