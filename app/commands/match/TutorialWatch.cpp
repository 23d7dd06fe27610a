// The in-match tutorial in `game match`: a scripted player follows its prompts only through the
// input layer (a finger on the screen, the joystick, the skill card's button) and by what the
// tutorial shows (its boxes, the arrows, the heal marker); the log gets each step, box and banner.
#include <cstdio>
#include <string>

#include "GameApp.h"
#include "MatchWatch.h"

#include <fmt/format.h>
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/ScriptedHeroInput.h"
#include "match_ui/UIIntroPanel.h"
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "match_ui/tutorial/GameplayTutorialIntroSteps.h"
#include "match_ui/tutorial/GameplayTutorialModeIntros.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialScriptedPlayer.h"
#include "match_ui/tutorial/TutorialTargetDisplayer.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Json.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBasicData.h"
#include "records/PlayerProgressCloudSaveDataController.h"

namespace {

// Follows the tutorial frame by frame and logs each new step, box and banner. It creates the
// scripted player once the state machine is spawned. For the intro tutorial it also ends the run,
// either shortly after completion or at the time limit below. Report then reads the saved progress
// back from the cloud service and sets the exit code from both results. For other modes it just
// logs, and leaves the end of the match and the exit code alone.
constexpr double kIntroSafetyLimit = 900;  // game seconds the intro may take before the run gives up

class TutorialWatch : public MatchWatch {
 public:
  void Subscribe(MatchRun& run, engine::Subscriptions& subs) override {
    // Decided by the match mode, not by the state machine, so Report can tell an intro run even if
    // no machine ever appeared.
    _intro = run.Mode == Enums::GameMode::IntroTutorial;
    (void)subs;
  }

  void Frame(MatchRun& run) override {
    GameplayTutorialStateMachine* machine = GameplayTutorialStateMachine::Instance();
    // Before the machine check, because the banner is logged with or without a tutorial.
    LogBanner(run);
    if (!machine || !machine->IsSpawned()) return;
    // Created on the first frame with a spawned machine, and once per run.
    if (!_player) {
      _player = TutorialScriptedPlayer::CreateDefault();
      run.Log.Add(fmt::format("tutorial: {}", ModeName(machine->GameplayTutorialMode)));
    }
    GameplayTutorialBaseState* state = machine->CurrentTutorialState();
    // Compares state objects, so a step is logged when it is entered and not on each frame. A
    // frame without a state leaves _lastState as it is.
    if (state && state != _lastState) {
      _lastState = state;
      run.Log.Add("tutorial step " + engine::EnumToString(state->CurrentState));
    }
    LogBoxes(run, machine);
    // The introductions to the other modes stop here: those matches run to their own end.
    if (machine->GameplayTutorialMode != GameplayTutorialModes::Initial) return;
    // Latched, so the stop time is set once and does not move on with each frame.
    if (_player->IntroCompleted() && !_completedSeen) {
      _completedSeen = true;
      run.Log.Add("tutorial completed");
      _stopAt = engine::Time::GameTime() + 2;  // let the result panel open
    }
    // A value below zero means no stop is planned. Completion at 412.5 s stops the run at the
    // first frame from 414.5 s on.
    if (_stopAt > 0 && engine::Time::GameTime() >= _stopAt) run.StopRequested = true;
    // Does not apply after completion, where the planned stop ends the run.
    if (engine::Time::GameTime() > kIntroSafetyLimit && !_completedSeen && !run.StopRequested) {
      run.Log.Add(fmt::format("tutorial: still running after {} s of game time; giving up", kIntroSafetyLimit));
      run.StopRequested = true;
    }
  }

  void Ended(MatchRun& run) override { Finish(run); }

  void Report(MatchRun& run) override {
    if (!_intro) return;
    // Covers a run that was left without Ended; _finished keeps the line from being logged twice.
    Finish(run);
    // Read back from the service, not from memory.
    auto loading = cloud::CloudSave::Load({GromvarConstants::CloudDataConstants::CS_PlayerBasicData});
    // Both defaults stand for a load that fails, times out or lacks the record, so each of these
    // counts as not completed.
    bool completed = false;
    std::string stored = "unreadable";
    // The order matters: the result is read only after the wait has succeeded.
    if (GameApp::Pump([&] { return loading.IsDone(); }) && loading.Result().Ok &&
        loading.Result().Has(GromvarConstants::CloudDataConstants::CS_PlayerBasicData)) {
      try {
        const engine::Json basic =
            engine::Json::parse(loading.Result().Data.at(GromvarConstants::CloudDataConstants::CS_PlayerBasicData));
        // A missing progress object or flag reads as false. Text that is not JSON, or a value of
        // the wrong type, throws and is reported as "unreadable".
        completed = basic.value("TutorialProgressData", engine::Json::object()).value("IsGamePlayCompleted", false);
        stored = completed ? "true" : "false";
      } catch (const std::exception&) {
        stored = "unreadable";
      }
    }
    // Printed for information; it has no part in the exit code.
    std::string menuMode = "unknown";
    if (CloudSaveController* hub = CloudSaveController::Instance())
      if (hub->PlayerProgressDataController)
        menuMode = engine::EnumToString(hub->PlayerProgressDataController->GetActiveSelectedMode());
    std::printf("Tutorial: %s; IsGamePlayCompleted read back: %s; menu mode: %s\n",
                _completedSeen ? "completed" : "not completed", stored.c_str(), menuMode.c_str());
    // Success needs both: completion seen in the match and the flag stored by the service. A
    // completion that was not saved gives 1.
    run.ExitCode = _completedSeen && completed ? 0 : 1;
  }

 private:
  static std::string ModeName(GameplayTutorialModes m) {
    // Without a default label, compilers can warn when a new mode is not handled here.
    switch (m) {
      case GameplayTutorialModes::Initial:
        return "intro tutorial";
      case GameplayTutorialModes::FirstMatch:
        return "first hunt match introduction";
      case GameplayTutorialModes::Survive:
        return "survive introduction";
      case GameplayTutorialModes::BountyHunt:
        return "bounty hunt introduction";
      case GameplayTutorialModes::Coop:
        return "co-op introduction";
      case GameplayTutorialModes::None:
        break;
    }
    return "none";
  }

  void Finish(MatchRun& run) {
    // Reached from both Ended and Report, so the second call must do nothing.
    if (_finished) return;
    _finished = true;
    if (_intro && !_completedSeen) run.Log.Add("tutorial: not completed");
  }

  void LogBanner(MatchRun& run) {
    UIIntroPanel* intro = UIIntroPanel::Instance();
    if (!intro) return;
    // Logs the first banner of the run, with the text it has on the first frame it is running.
    if (intro->IsRunning() && !_bannerSeen) {
      _bannerSeen = true;
      run.Log.Add("intro banner \"" + intro->TextToDisplay() + "\"");
    }
  }

  void LogBoxes(MatchRun& run, GameplayTutorialStateMachine* machine) {
    GameplayTutorialDialogBoxController* boxes = machine->DialogBoxController;
    if (!boxes) return;
    // A hidden box counts as no text, which resets _box. The same text is therefore logged again
    // if the box closes and reopens, but not while it stays up.
    const std::string box = boxes->IsBoxShown() ? boxes->BoxText() : "";
    if (box != _box) {
      _box = box;
      if (!box.empty()) run.Log.Add("tutorial box: \"" + box + "\"");
    }
    // The info box is tracked by itself, since both boxes can change in the same frame.
    const std::string info = boxes->IsInfoBoxShown() ? boxes->InfoBoxText() : "";
    if (info != _info) {
      _info = info;
      if (!info.empty()) run.Log.Add("tutorial info box: \"" + info + "\"");
    }
  }

  bool _intro = false;
  bool _bannerSeen = false;
  bool _completedSeen = false;
  bool _finished = false;
  double _stopAt = -1;
  engine::Ref<TutorialScriptedPlayer> _player;
  // Used for comparison with the current state; it is not followed later.
  const GameplayTutorialBaseState* _lastState = nullptr;
  std::string _box, _info;
};

}  // namespace

MATCH_WATCH("tutorial", 70, TutorialWatch);
