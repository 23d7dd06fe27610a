#include "match_ui/UILevelEndWarning.h"

#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "services/TextLocalizationManager.h"

void UILevelEndWarning::Wire(engine::GameObject* victoryPanel, engine::Text* victoryText) {
  _victoryPanel = victoryPanel;
  _victoryText = victoryText;
}

void UILevelEndWarning::DisplayLevelEndWarning(GameEndType gameEndType, const std::string&) {
  switch (gameEndType) {
    case GameEndType::TimeIsUp:
      _bannerKey = "TIM2";
      break;
    case GameEndType::Defeat:
      _bannerKey = "DEF2";
      break;
    case GameEndType::Win:
      _bannerKey = "VIC1";
      break;
  }
  if (_victoryText) {
    if (TextLocalizationManager* texts = TextLocalizationManager::Instance())
      texts->SetKeyTranslation(&_victoryText->GetTransform(), _bannerKey);
    else
      _victoryText->SetText(_bannerKey);
  }
  StartCoroutine(BannerRoutine());
  _isPlayEndWarning = true;
}

engine::Routine UILevelEndWarning::BannerRoutine() {
  if (_victoryText) _victoryText->GetTransform().SetLocalScale({0, 0, 0});
  if (_victoryPanel) _victoryPanel->SetActive(true);
  if (_victoryText) {
    engine::Tween grow =
        engine::tween::Scale(_victoryText->GetTransform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
    co_await grow.WaitForCompletion();
  }
  co_await engine::WaitForSeconds(1.0f);
  if (_victoryPanel) _victoryPanel->SetActive(false);
}
