#pragma once
// The hero ids the content's catalogue holds (design/characters.json: each entry's CharacterID in
// decimal), the one count the shop's draws, the service's checks of shop items and its hero-token
// draws use. AppConstants::CharacterCount (17) stays the bound of the bots' and boxes' hero loops;
// the catalogue holds 21 heroes, and a shop that stopped at 17 never offered the last four.
#include <filesystem>
#include <vector>

struct HeroCatalogue {
  // The ids, ascending, of the content the game runs with (read once per content folder). A
  // catalogue that does not read, or holds no id, gives ids 0 .. CharacterCount - 1, logged.
  static const std::vector<int>& Ids();
  static bool Has(int id);
  // The ids of one catalogue file's text; empty when it does not read.
  static std::vector<int> Read(const std::filesystem::path& file);
};
