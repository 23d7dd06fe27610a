/*
 * Gives the four item kinds fixed numbers and text names; a new kind needs an entry in both lists.
 */
#pragma once
// The piggy-bank item kinds.
#include "platform/engine/Json.h"

enum class PiggyBankInventoryType { Hammer = 0, Beefy = 1, Nerdy = 2, Flash = 3 };

GAME_ENUM_NAMES(PiggyBankInventoryType, {PiggyBankInventoryType::Hammer, "Hammer"},
                {PiggyBankInventoryType::Beefy, "Beefy"}, {PiggyBankInventoryType::Nerdy, "Nerdy"},
                {PiggyBankInventoryType::Flash, "Flash"})
