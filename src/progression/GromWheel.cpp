#include "progression/GromWheel.h"

#include "records/PlayerPrefsManager.h"

void GromWheel::ResetUSDMultiplyData() { PlayerPrefsManager::SetUSDMultiply(1); }
