/*
 * Runs the end-of-match banner: it picks a text key from how the match ended, writes the
 * translated text, plays the matching sound and starts a coroutine. The coroutine grows the text
 * in, holds it, closes the panel and only then raises the result-panel event, so listeners never
 * open a result over the banner.
 */
#include "match_ui/UILevelEndWarning.h"

#include "common/GameContext.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "services/TextLocalizationManager.h"
#include "sound/SoundManager.h"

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
    // Without a localization manager the raw key itself is shown, so the banner is not left blank.
    if (TextLocalizationManager* texts = TextLocalizationManager::Instance())
      texts->SetKeyTranslation(&_victoryText->GetTransform(), _bannerKey);
    else
      _victoryText->SetText(_bannerKey);
  }
  if (SoundManager* sound = SoundManager::Instance()) {
    if (gameEndType == GameEndType::Win) {
      // A win stops the gameplay sound before its own starts; the other endings play theirs
      // without that stop.
      sound->GamePlaySoundStop();
      sound->GameplaySoundPlay(Enums::GameplaySoundTypes::Victory);
    } else {
      sound->GameplaySoundPlay(Enums::GameplaySoundTypes::GameOver);
    }
  }
  StartCoroutine(BannerRoutine(gameEndType));
  _isPlayEndWarning = true;
}

bool UILevelEndWarning::HasResultPanel(Enums::GameMode mode) {
  return mode == Enums::GameMode::Hunt || mode == Enums::GameMode::Coop || mode == Enums::GameMode::SurvivorIO ||
         mode == Enums::GameMode::BounterHunter;
}

engine::Routine UILevelEndWarning::BannerRoutine(GameEndType gameEndType) {
  // Zero scale is set before the panel becomes active, so the text does not show at full size
  // ahead of the tween.
  if (_victoryText) _victoryText->GetTransform().SetLocalScale({0, 0, 0});
  if (_victoryPanel) _victoryPanel->SetActive(true);
  if (_victoryText) {
    engine::Tween grow =
        engine::tween::Scale(_victoryText->GetTransform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
    co_await grow.WaitForCompletion();
  }
  // With a text wired, the banner stays for about 0.3 + 1.0 = 1.3 s.
  co_await engine::WaitForSeconds(1.0f);
  if (_victoryPanel) _victoryPanel->SetActive(false);
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  if (HasResultPanel(mode)) OnResultPanelRequested.Raise(mode, gameEndType);
}
