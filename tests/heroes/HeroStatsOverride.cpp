#include "../support/HeroStatsOverride.h"
