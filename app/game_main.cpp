// The game, headless. `game <command> [options]`; no command runs the app (`game app`): the start-up
// chain into the main menu and a scripted session through its pages.
// Each command lives in app/commands/ and registers itself.
#include <cstdio>
#include <string>
#include <vector>

#include "GameCommand.h"
#include "server/GameServerFunctions.h"

namespace {
int Help() {
  std::fprintf(stderr, "usage: game [command] [options]   (no command: app)\n");
  for (const GameCommand& c : GameCommands::All())
    std::fprintf(stderr, "\ngame %s\n%s", c.Name.c_str(), c.Usage ? c.Usage().c_str() : "");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string name = "app";
  if (!args.empty() && args.front().rfind("--", 0) != 0) {
    name = args.front();
    args.erase(args.begin());
  }
  if (name == "help" || name == "-h") return Help();
  const GameCommand* command = GameCommands::Find(name);
  if (!command) {
    std::fprintf(stderr, "game: unknown command \"%s\"\n", name.c_str());
    return Help();
  }
  // The embedded cloud service answers the game's server functions in every command.
  GameServerFunctions::UseWithCloudServices();
  return command->Run(args);
}
