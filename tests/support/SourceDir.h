#pragma once
// The checkout's path, for the tests and benchmarks that read content/ or tests/ files. One object
// (SourceDir.cpp) holds it, so every other object is the same in a clone at another path and ccache
// shares it.
namespace testsupport {
const char* SourceDir();
}  // namespace testsupport

#define GAME_SOURCE_DIR ::testsupport::SourceDir()
