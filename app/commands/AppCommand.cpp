// `game` (or `game app`): the app as a player runs it, from "Initialize" into the main menu and its
// pages, played by the scripted session of app/session/. `game start` is the same session for a
// returning player (the intro done and 5 matches finished, unless --as-stored or --new-player).
#include <optional>
#include <string>
#include <vector>

#include "GameCommand.h"
#include "app/session/AppSession.h"
#include "app/session/SessionSteps.h"

namespace {

struct AppCommandOptions {
  AppOptions App;
};

OptionTable Table(AppCommandOptions& o) {
  OptionTable t;
  AppSession::DeclareOptions(t, o.App);
  return t;
}

int RunWith(const std::string& name, const std::vector<std::string>& argv, std::optional<int> returning) {
  AppCommandOptions o;
  o.App.Returning = returning;
  CommandArgs args(name, argv);
  if (!Table(o).Parse(args)) return 2;
  AppSession session(o.App);
  return session.Run(SessionSteps());
}

int RunApp(const std::vector<std::string>& argv) { return RunWith("app", argv, std::nullopt); }
int RunStart(const std::vector<std::string>& argv) { return RunWith("start", argv, 5); }

}  // namespace

GAME_COMMAND("app", (UsageOf<AppCommandOptions, Table>), RunApp);
GAME_COMMAND("start", (UsageOf<AppCommandOptions, Table>), RunStart);
