#pragma once
// The banner with the mode's title that opens every match once the gameplay tutorial is done. It
// starts the match: at its end it sends the match-start analytics and raises the game start.
#include <string>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

class UIIntroPanel : public engine::Component, public engine::Singleton<UIIntroPanel> {
 public:
  static UIIntroPanel* Instance() { return engine::Singleton<UIIntroPanel>::Instance(); }
  // The banner's objects in the active scene, hidden; the camera calls it at the zoom's end.
  static UIIntroPanel* CreateInScene();

  void DisplayPanel();
  void StartGameAfterPanel() { DisplayPanel(); }

  // What the banner shows.
  const std::string& TextToDisplay() const { return _textToDisplay; }
  bool IsBannerShown() const;
  float BannerAlpha() const;
  float TitleScale() const;
  bool IsShineShown() const;
  bool IsRunning() const { return _running; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetDisplayText();
  engine::Routine Banner();
  void SendGameStartAnalytics();
  void SendAnalytics();

  engine::Ref<engine::Transform> _panelTransform;
  engine::Ref<engine::CanvasGroup> _panelCanvasGroup;
  engine::Ref<engine::Transform> _shineImage;
  engine::Ref<engine::Transform> _huntText;
  engine::Ref<engine::Text> _introText;
  std::string _textToDisplay;
  bool _running = false;
};
