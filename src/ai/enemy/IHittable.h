#pragma once
// The damageable-object contract lives with the heroes, whose attacks resolve hits through it.
#include "heroes/IHittable.h"
