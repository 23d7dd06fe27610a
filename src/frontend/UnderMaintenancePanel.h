#pragma once
// Covers the wallet's transfer page while the remote maintenance flag is set; its close button shows
// after a short delay and leads back to the Home tab.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

class UnderMaintenancePanel : public engine::Component, public engine::Singleton<UnderMaintenancePanel> {
 public:
  static UnderMaintenancePanel* CreateDefault();

  void ActivatePanel();
  void DeactivatePanel();
  bool IsShown() const { return _panelContent && _panelContent->ActiveSelf(); }
  bool IsCloseButtonShown() const { return _closeButton && _closeButton->ActiveSelf(); }

  void Wire(engine::GameObject* content, engine::GameObject* closeButton, float closeButtonDelay = 0.5f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowCloseButtonDelayed();

  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::GameObject> _closeButton;
  float _closeButtonActivationDelay = 0.5f;
  engine::RoutineHandle _delayed;
};
