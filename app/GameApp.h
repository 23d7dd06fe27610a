#pragma once
// The one boot every game subcommand, benchmark and whole-match test shares: the data directory,
// the log level and the seed, the content pack, the cloud start-up to "records loaded" and the
// first scene's long-lived objects; and pumping frames while the cloud's worker threads answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Enums.h"

// How frames are stepped while the cloud's worker threads answer.
enum class PumpPace {
  Wall,    // the game's clock, held to the wall's pace only while I/O is out (real servers' answers)
  Frames,  // fixed frames as fast as the answers come (benchmarks and tests)
};

struct BootSpec {
  enum class Stage {
    DataDir,  // the data directory, the log level and the seed only
    Content,  // and the content pack
    App,      // and the cloud start-up to records loaded, then the app's objects
  };
  Stage Until = Stage::App;
  std::optional<std::string> DataDir;  // default ./data or GAME_DATA_DIR
  bool Verbose = false;                // the game's log on the console
  bool Silent = false;                 // no log at all (benchmarks), whatever GAME_LOG_LEVEL says
  uint64_t Seed = 1;
  PumpPace Pace = PumpPace::Wall;
  // Once the data directory is set and before anything reads it (a command notes where a file ends).
  std::function<void()> Prepared;
};

// A player written into the loaded records (and saved when asked): a returning player by default.
struct PlayerSetup {
  bool IntroCompleted = true;
  bool KeepTutorialFlags = true;  // the other tutorial flags as stored; false: all cleared
  int Played = 5;                 // matches finished
  std::vector<std::pair<Enums::GameMode, int>> ModePlays = {{Enums::GameMode::Hunt, 5},
                                                            {Enums::GameMode::Coop, 5},
                                                            {Enums::GameMode::SurvivorIO, 5},
                                                            {Enums::GameMode::BounterHunter, 5}};
  std::optional<std::string> Name;
  bool Save = false;
};

namespace GameApp {
// As far as the spec says; false with the reason otherwise (the cloud is shut down again then).
bool Boot(const BootSpec& spec, std::string& error);
// Frames stepped until `done` (cloud calls complete on worker threads), at the boot's pace; false
// after `wallSeconds` (of the wall with Frames, of the game's clock with Wall, which keeps the wall's
// pace only while I/O is out).
bool Pump(const std::function<bool()>& done, double wallSeconds = 30);
// The player in the loaded records; with Save, pumped until the records are written.
void SetUpPlayer(const PlayerSetup& player);
// Cloud services down at the end of a command.
void Shutdown();
}  // namespace GameApp
