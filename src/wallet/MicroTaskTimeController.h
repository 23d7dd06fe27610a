#pragma once
// The welcome offer's countdown on the micro-task panel. The service keeps the offer's end: the
// countdown asks for the time left (WalletFlow lets the service start the period when the record
// has no end yet, then reads it), then counts down once per second of game time. An expired offer hides the countdown
// and tells the panel; a failed query leaves the countdown stopped until the records load again.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "platform/engine/Text.h"
#include "services/CloudCodeManager.h"

class MicroTaskTimeController : public engine::Component, public engine::Singleton<MicroTaskTimeController> {
 public:
  static inline engine::Event<> OnMicroTaskPanelInited;

  struct Parts {
    engine::Ref<engine::GameObject> TimePanel;
    engine::Ref<engine::Text> TimeText;
  };
  struct View {
    bool TimeShown = false;
    std::string Text;
    int RemainingTime = 0;
    bool Running = false;
    bool operator==(const View&) const = default;
  };

  static MicroTaskTimeController* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // "2h 5m 9s": each part only when above 0; the hours are those of the time of day.
  static std::string FormatRemaining(int seconds);

  // Asks for the remaining time; the answer starts the countdown, or expires the offer. True while
  // the welcome offer runs; false when it is over or the time could not be read.
  engine::Task<bool> StartTimer();
  const View& State() const { return _view; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void Start() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void TimeRead(const CloudCodeManager::RefreshTime& left);
  engine::Routine Countdown();
  void Expire();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::RoutineHandle _countdown;
  // The StartTimer calls the next answer completes.
  std::vector<engine::TaskSource<bool>> _waiting;
  engine::Subscriptions _subscriptions;
};
