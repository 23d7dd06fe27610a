#pragma once
// Consistency of a content pack: references resolve, ids are unique, shares and rates stay within
// their bounds, and every hero carries the stats its attack and its offered skills read.
#include <filesystem>
#include <set>

#include "common/ContentError.h"
#include "common/GameDataManager.h"

class ContentValidator {
 public:
  static ContentErrors Validate(const ContentPack& pack, const std::filesystem::path& contentRoot,
                                const ContentLoadOptions& options);
  // Stats the hero template's attack (its controller, hook and every template they spawn) reads and
  // that must be above 0 for the attack to work.
  static std::set<Enums::StatTypes> RequiredStats(const ContentPack& pack, const TemplateData& heroTemplate);
  // Stats every hero needs above 0 (movement, targeting, life, damage, attack rate).
  static const std::set<Enums::StatTypes>& CoreStats();
  // Stats a hero can be offered whatever its skill lists say (tutorial, try-out and padding offers).
  static const std::set<Enums::StatTypes>& FixedOffers();
};
