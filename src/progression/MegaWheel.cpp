/*
 * Logs a warning when asked to start, and opens nothing.
 */
#include "progression/MegaWheel.h"

#include "platform/engine/Debug.h"

void MegaWheel::StartWheel() { engine::Debug::LogWarning("The mega cash wheel does not open for the player"); }
