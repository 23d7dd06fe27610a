#include "../../support/HeroStatsOverride.h"
