#pragma once
// The home screen's wheel button: in the hunt mode, with the wheel switched on, its premium part
// shows "GROMWHEEL_PREMIUMPLAY_FOR" and the premium play time left, redrawn every 60 s; otherwise
// both parts are hidden. The match layer above raises OnCurrentModeChanged's relay by calling
// CurrentModeControl (the home page subscribes it to MainApp::OnCurrentModeChanged).
#include <string>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GromWheelProgress : public engine::Component, public engine::Singleton<GromWheelProgress> {
 public:
  static constexpr float RedrawSeconds = 60;
  struct Parts {
    engine::Ref<engine::GameObject> Wheel, Premium;
    engine::Ref<engine::Text> PremiumText;
  };
  struct View {
    bool WheelShown = false;
    bool PremiumShown = false;
    std::string PremiumText;
    bool operator==(const View&) const = default;
  };
  // First match wins: not hunt, switched off: both hidden; else the premium part with its text.
  static View Compose(Enums::GameMode mode, bool disabled, const std::string& lead, engine::TimeSpan remaining);

  static GromWheelProgress* Create(engine::Transform* parent);
  const View& State() const { return _view; }
  // Chooses the part to show and restarts the 60 s redraw.
  void CurrentModeControl();

 protected:
  void Awake() override { ClaimInstance(this); }
  void Start() override { CurrentModeControl(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Routine Redraw();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::RoutineHandle _redraw;
};
