/*
 * Returns the macro GAME_SOURCE_DIR_VALUE, which must be defined when this file is compiled.
 */
#include "tests/support/SourceDir.h"

const char* testsupport::SourceDir() { return GAME_SOURCE_DIR_VALUE; }
