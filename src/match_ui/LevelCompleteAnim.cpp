/*
 * Decides, when a result animation fires its events, whether the crown and the money bar appear
 * and which sounds go with them. It holds no result of its own: apart from the mode given to Wire,
 * it asks the result panels that exist at that moment.
 */
#include "match_ui/LevelCompleteAnim.h"

#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "match_ui/UITutorialLevelCompletedPanel.h"
#include "sound/SoundManager.h"

void LevelCompleteAnim::CrownImageControl() {
  if (!_crownParent) return;
  switch (_gameMode) {
    case Enums::GameMode::Hunt: {
      UILevelCompletedPanel* hunt = UILevelCompletedPanel::Instance();
      // Places count from zero, so only the winner gets the crown; without a panel it is hidden.
      _crownParent->SetActive(hunt && hunt->State().Place == 0);
      break;
    }
    case Enums::GameMode::Coop:
      _crownParent->SetActive(true);
      break;
    case Enums::GameMode::SurvivorIO:
      _crownParent->SetActive(UISurviveCompletePanel::Instance() != nullptr);
      break;
    case Enums::GameMode::IntroTutorial:
      _crownParent->SetActive(UITutorialLevelCompletedPanel::Instance() != nullptr);
      break;
    default:
      // Leaves the crown as it was and skips the sound below.
      return;
  }
  if (_crownParent->ActiveSelf())
    if (SoundManager* sound = SoundManager::Instance()) sound->GameplaySoundPlay(Enums::GameplaySoundTypes::Crown);
}

// Modes other than Hunt and IntroTutorial leave gained false, so the bar does not play there.
void LevelCompleteAnim::MoneyAnimControl() {
  if (!_moneyAnim) return;
  bool gained = false;
  if (_gameMode == Enums::GameMode::Hunt) {
    UILevelCompletedPanel* hunt = UILevelCompletedPanel::Instance();
    gained = hunt && hunt->State().DollarLineShown;
  } else if (_gameMode == Enums::GameMode::IntroTutorial) {
    UITutorialLevelCompletedPanel* tutorial = UITutorialLevelCompletedPanel::Instance();
    gained = tutorial && tutorial->IsGainedUSD();
  }
  if (gained) _moneyAnim->Play("moneybar_anim");
}

void LevelCompleteAnim::MoneyPlaySound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(Enums::MainMenuSoundTypes::LevelCompleteMoney);
}
