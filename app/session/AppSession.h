#pragma once
// The app as a player runs it: the first scene "Initialize", the start-up chain, "MainMenu", then
// the steps of SessionSteps() in order, each timed in game and wall time. What the screens show is
// printed; the exit code says how it ended: 0 the session ran through, 1 a stage stalled or the
// screens disagreed with the service (the line names the stage or the counter), 3 a forced update.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "app/session/SessionStep.h"
#include "common/Enums.h"
#include "platform/engine/Event.h"

class OptionTable;

struct AppOptions {
  BootSpec Boot;
  // The player as the records hold it (a new player plays the intro match first), unless one of
  // these writes a player when the records load.
  bool NewPlayer = false;        // the intro not played, no match finished
  std::optional<int> Returning;  // the intro done and at least N matches finished in every mode
  int Matches = 1;               // matches the play step plays from the menu
  bool Play = true;              // false: the play step stops in the menu
  std::optional<Enums::GameMode> Mode;
  double OfflineAt = 0;              // seconds after launch the network goes
  std::optional<double> OfflineFor;  // for this long; negative: for good
  std::optional<std::string> Env;    // "production" or "testing"
  std::optional<std::string> AppVersion;
  double WaitSeconds = 30;  // wall seconds a stage may wait
  double MaxSeconds = 200;  // match seconds when the mode's clock does not end the match
};

class AppSession {
 public:
  explicit AppSession(AppOptions options) : _o(std::move(options)) {}

  // The options every way of running the app declares (`game`, `game start`).
  static void DeclareOptions(OptionTable& table, AppOptions& o);
  // Boots to the content, starts the local servers the settings do not name, runs every step.
  int Run(const std::vector<SessionStep>& steps);

  const AppOptions& Options() const { return _o; }
  // Frames stepped until `done`, at the boot's pace; false after `wallSeconds`.
  bool Pump(const std::function<bool()>& done, double wallSeconds);
  // Game seconds stepped as fast as the CPU allows until `done`; false after `gameSeconds`.
  bool RunGame(const std::function<bool()>& done, double gameSeconds);
  static std::string SceneName();
  // The main menu is up, its bottom bar ready and no loading screen over it.
  static bool MenuSettled();
  // A press of a bottom-bar tab, pumped until the page move is over; false when the tab did not take it.
  bool PressTab(int index);

  // What a counter showed and what the service holds, compared once a match is back in the menu.
  // "" when all agree, else the first counter that does not (with both values).
  std::string CompareCounters();
  // Prints the home page's view.
  void PrintMenu(const char* when);

  int MatchesPlayed = 0;
  // Subscriptions a step keeps for the rest of the session (the stage lines of the chain).
  engine::Subscriptions Subs;

 private:
  AppOptions _o;
};
