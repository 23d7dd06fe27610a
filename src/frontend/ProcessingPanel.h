#pragma once
// The app-wide busy overlay that the menus put up around their server calls: a text, a spinning
// image and an optional close control. Survives scene changes; closes when a claim's outcome is known.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "platform/engine/Tween.h"

class ProcessingPanel : public engine::Component, public engine::Singleton<ProcessingPanel> {
 public:
  static ProcessingPanel* CreateDefault();

  void SetProcessingPanelState(bool isActive, bool isButtonActive);
  // The text itself, or the translation of the key `infoText` when fromLocalization.
  void SetProcessinngPanelInfo(const std::string& infoText, bool fromLocalization);
  // Hides the overlay only: the spin and the close control stay as they are.
  void CloseProcessingPanel();

  bool IsShown() const { return _panelContent && _panelContent->ActiveSelf(); }
  bool IsButtonShown() const { return _processingPanelButton && _processingPanelButton->GetGameObject().ActiveSelf(); }
  bool IsSpinning() const { return _spin.IsActive(); }
  const engine::Text* InfoText() const { return _processingPanelInfoText.Get(); }
  engine::Button* CloseButton() const { return _processingPanelButton.Get(); }

  void Wire(engine::GameObject* content, engine::Text* info, engine::Image* spinner, engine::Button* button);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::Text> _processingPanelInfoText;
  engine::Ref<engine::Image> _processingImage;
  engine::Ref<engine::Button> _processingPanelButton;
  engine::Tween _spin;
  engine::Subscriptions _subscriptions;
};
