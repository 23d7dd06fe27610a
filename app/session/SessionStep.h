#pragma once
// One step of the app's scripted session (`game` with no command): a stage a player goes through,
// acting only through the UI model (presses, typing, a finger) and printing what the screens show.
// The session runs the one list in SessionSteps.cpp in order; a step is one entry there.
#include <string>

class AppSession;

struct StepResult {
  enum class Kind {
    Done,
    Skipped,       // nothing to do here (a page not on this build, a mode still locked)
    Stalled,       // what the step waited for did not come: the session ends with 1
    Failed,        // the screens and the service disagree, or a press did not work: 1
    ForcedUpdate,  // the version check stopped the app: 3
    Finished,      // the session ends here with 0 (no main menu to go on with, by the options)
  };
  Kind Outcome = Kind::Done;
  std::string Why;

  static StepResult Done() { return {}; }
  static StepResult Skipped(std::string why) { return {Kind::Skipped, std::move(why)}; }
  static StepResult Stalled(std::string why) { return {Kind::Stalled, std::move(why)}; }
  static StepResult Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
  static StepResult ForcedUpdate(std::string why) { return {Kind::ForcedUpdate, std::move(why)}; }
  static StepResult Finished(std::string why) { return {Kind::Finished, std::move(why)}; }
};

struct SessionStep {
  const char* Name;                  // printed with the stage's times, and named when it stalls
  StepResult (*Run)(AppSession& s);  // acts through the UI, prints what it sees
};
