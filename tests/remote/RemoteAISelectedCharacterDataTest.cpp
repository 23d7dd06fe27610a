/*
 * Builds a small table of game modes and checks two lookups on it. The hero list for a mode and
 * play count may come from a later entry of the mode, while the banned heroes come from its first
 * entry. Both answer an empty optional when nothing matches.
 */
#include <gtest/gtest.h>

#include "remote/RemoteAISelectedCharacterData.h"

namespace {

RemoteAISelectedCharacterData Table() {
  RemoteAISelectedCharacterData d;
  GameModePredefinedAIData hunt;
  hunt.Id = Enums::GameMode::Hunt;
  hunt.BannedHeroes = {6};
  hunt.HeroData = {{0, {1, 2, 3}}, {1, {4, 5, 6}}};
  GameModePredefinedAIData hunt2;  // a later entry of the same mode is searched too
  hunt2.Id = Enums::GameMode::Hunt;
  hunt2.BannedHeroes = {9};
  hunt2.HeroData = {{2, {7, 8, 9}}};
  GameModePredefinedAIData coop;
  coop.Id = Enums::GameMode::Coop;
  d.Modes = {hunt, hunt2, coop};
  return d;
}

TEST(RemoteAISelectedCharacterDataTest, HeroListByModeAndPlayCount) {
  auto d = Table();
  struct Case {
    Enums::GameMode Mode;
    int Play;
    std::optional<std::vector<int>> Expected;
  };
  // Hunt with count 2 is found in the second Hunt entry. Count 3 has no row, Coop has an entry
  // without rows and SurvivorIO has no entry, so these give nullopt.
  const Case cases[] = {{Enums::GameMode::Hunt, 0, std::vector<int>{1, 2, 3}},
                        {Enums::GameMode::Hunt, 2, std::vector<int>{7, 8, 9}},
                        {Enums::GameMode::Hunt, 3, std::nullopt},
                        {Enums::GameMode::Coop, 0, std::nullopt},
                        {Enums::GameMode::SurvivorIO, 0, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(d.GetHeroList(c.Mode, c.Play), c.Expected);
}

TEST(RemoteAISelectedCharacterDataTest, BannedHeroesOfTheFirstEntry) {
  auto d = Table();
  EXPECT_EQ(d.GetBannedHeroList(Enums::GameMode::Hunt), (std::vector<int>{6}));
  // An entry without bans gives an empty list, while a mode without an entry gives no value.
  EXPECT_EQ(d.GetBannedHeroList(Enums::GameMode::Coop), (std::vector<int>{}));
  EXPECT_FALSE(d.GetBannedHeroList(Enums::GameMode::BounterHunter).has_value());
}

}  // namespace
