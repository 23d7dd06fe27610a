/*
 * Drives one busy overlay from events and direct calls. CreateDefault builds a root that outlives
 * scene loads and puts the visible parts under a content child; only that child is switched off,
 * so the component keeps listening while hidden. Wallet requests set the text and then the state,
 * and the end of a claim hides the content.
 */
#include "frontend/ProcessingPanel.h"

#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "services/CloudCodeManager.h"
#include "services/TextLocalizationManager.h"
#include "wallet/WalletPanelRequests.h"

ProcessingPanel* ProcessingPanel::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("ProcessingPanel");
  engine::DontDestroyOnLoad(root);
  auto* panel = root->AddComponent<ProcessingPanel>();
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  auto* info = engine::GameObject::Create("InfoText", &content->GetTransform())->AddComponent<engine::Text>();
  auto* spinner =
      engine::GameObject::Create("ProcessingImage", &content->GetTransform())->AddComponent<engine::Image>();
  engine::GameObject* buttonObject = engine::GameObject::Create("CloseButton", &content->GetTransform());
  auto* button = buttonObject->AddComponent<engine::Button>();
  buttonObject->SetActive(false);
  content->SetActive(false);
  panel->Wire(content, info, spinner, button);
  return panel;
}

void ProcessingPanel::Wire(engine::GameObject* content, engine::Text* info, engine::Image* spinner,
                           engine::Button* button) {
  _panelContent = content;
  _processingPanelInfoText = info;
  _processingImage = spinner;
  _processingPanelButton = button;
  // The close control hides the overlay.
  if (button) _subscriptions += button->OnClick.Subscribe(this, [this] { CloseProcessingPanel(); });
}

void ProcessingPanel::Awake() {
  // A panel that cannot claim the instance subscribes to nothing here, so a duplicate does not
  // answer the same events.
  if (!ClaimInstance(this, true)) return;
  _subscriptions += CloudCodeManager::OnClaimProcessingEnded.Subscribe(this, [this] { CloseProcessingPanel(); });
  // The wallet's pages put the overlay up around their server calls.
  _subscriptions += WalletPanelRequests::OnProcessingPanelRequested.Subscribe(
      this, [this](bool show, bool withClose, const std::string& key) {
        // The text goes in before the overlay is shown, so an old message does not appear first.
        // An empty key keeps the previous text, and a hide request ignores its key.
        if (show && !key.empty()) SetProcessinngPanelInfo(key, true);
        SetProcessingPanelState(show, withClose);
      });
}

void ProcessingPanel::OnDestroy() { ReleaseInstance(this); }

// The two flags are applied independently. In the CreateDefault layout the close control sits
// under the content, so it is visible only when both are true.
void ProcessingPanel::SetProcessingPanelState(bool isActive, bool isButtonActive) {
  if (_panelContent) _panelContent->SetActive(isActive);
  if (_processingPanelButton) _processingPanelButton->GetGameObject().SetActive(isButtonActive);
  if (!_processingImage) return;
  // Killed on both paths: a repeated show must not leave two tweens turning the same image, and a
  // hide must stop the turn before the angle is reset.
  _spin.Kill();
  engine::Transform& image = _processingImage->GetTransform();
  if (isActive) {
    // Half a turn a second, each loop going on from where the last one ended.
    _spin = engine::tween::LocalRotate(image, {0, 0, 180}, 1.0f, engine::RotateMode::LocalAxisAdd)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
  } else {
    image.SetLocalEulerAngles({0, 0, 0});
  }
}

void ProcessingPanel::SetProcessinngPanelInfo(const std::string& infoText, bool fromLocalization) {
  if (!_processingPanelInfoText) return;
  if (!fromLocalization) return _processingPanelInfoText->SetText(infoText);
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  // Without a localization manager the key itself is shown.
  _processingPanelInfoText->SetText(texts ? texts->GetKeyTranslation(infoText) : infoText);
}

// A spin left running here is killed by the next SetProcessingPanelState call, so showing the
// overlay again does not double it.
void ProcessingPanel::CloseProcessingPanel() {
  if (_panelContent) _panelContent->SetActive(false);
}
