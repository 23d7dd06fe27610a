#pragma once
// Stats modes: matches are counted per mode family; All only appears in cash-rally tasks.
#include "platform/engine/Json.h"

namespace CashRally {

enum class CashRallyTaskMode { All = -1, Hunt = 0, Coop = 1, Survive = 2, BountyHunt = 3 };

}  // namespace CashRally

GAME_ENUM_NAMES(CashRally::CashRallyTaskMode, {CashRally::CashRallyTaskMode::All, "All"},
                {CashRally::CashRallyTaskMode::Hunt, "Hunt"}, {CashRally::CashRallyTaskMode::Coop, "Coop"},
                {CashRally::CashRallyTaskMode::Survive, "Survive"},
                {CashRally::CashRallyTaskMode::BountyHunt, "BountyHunt"})
