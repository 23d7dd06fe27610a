#pragma once
// What every game subcommand shares: the data directory, the log level, the first scene's
// long-lived objects with the cloud start-up to "records loaded", and pumping frames while the
// cloud's worker threads answer.
#include <functional>
#include <optional>
#include <string>

namespace GameApp {
// Data directory (default ./data or GAME_DATA_DIR), log level, random seed.
void Prepare(const std::optional<std::string>& dataDir, bool verbose, uint64_t seed);
// The content pack into the design-data catalogue; false with the reason otherwise.
bool LoadContent(std::string& error);
// Content, cloud start-up to records loaded, the app objects; false with the reason otherwise.
bool Boot(std::string& error);
// Frames stepped until `done` (cloud calls complete on worker threads), the virtual clock kept at
// the wall clock's pace; false after `wallSeconds`.
bool Pump(const std::function<bool()>& done, double wallSeconds = 30);
// Cloud services down at the end of a command.
void Shutdown();
}  // namespace GameApp
