#pragma once
// The damage entry of damageable objects lives with the heroes (their summons implement it).
#include "heroes/IHittable.h"
