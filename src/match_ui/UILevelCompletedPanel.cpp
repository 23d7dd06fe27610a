#include "match_ui/UILevelCompletedPanel.h"

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "match/GameManager.h"
#include "match/MatchRecords.h"
#include "match/TimeManager.h"
#include "services/TextLocalizationManager.h"

void UILevelCompletedPanel::Awake() {
  if (!ClaimInstance(this)) return;
  _subscriptions += GameManager::OnLastHeroStanding.Subscribe(this, [this] { ActivateEndOrContinuePanel(); });
}

using GromvarConstants::AppConstants;

namespace {
std::string Term(const char* key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}
}  // namespace

void UILevelCompletedPanel::Wire(engine::GameObject* endOrContinuePanel, engine::GameObject* adIconOnContinueButton,
                                 engine::GameObject* continueButton, engine::Text* victoryOrContinueDesc,
                                 engine::Text* remTimeText) {
  _endOrContinuePanel = endOrContinuePanel;
  _adIconOnContinueButton = adIconOnContinueButton;
  _continueButton = continueButton;
  _victoryOrContinueDesc = victoryOrContinueDesc;
  _remTimeText = remTimeText;
}

// Early matches with mini bosses still to come; false without a mini-boss spawner in the scene.
bool UILevelCompletedPanel::IsEarlyGameState() const { return false; }

void UILevelCompletedPanel::ActivateEndOrContinuePanel() {
  if (_adIconOnContinueButton) _adIconOnContinueButton->SetActive(true);
  if (_continueButton) _continueButton->SetActive(true);
  if (_endOrContinuePanel) _endOrContinuePanel->SetActive(true);

  const int played = MatchRecords::TotalPlayedMatchCount();
  std::string desc;
  if (IsEarlyGameState()) {
    desc = Term("ALL1EARLY");
  } else if (played < 2) {
    desc = Term("ALL2") + "\n" + Term("YOU5");
    if (_continueButton) _continueButton->SetActive(false);
  } else {
    desc = Term("ALL2") + "\n" + Term("YOU5") + "\n" + Term("DOY1");
  }
  if (_victoryOrContinueDesc) _victoryOrContinueDesc->SetText(desc);

  GameManager::OnGamePaused.Raise(true);
  if (played < AppConstants::Simplified_Game_UntilLevel && _adIconOnContinueButton)
    _adIconOnContinueButton->SetActive(false);

  TimeManager* clock = TimeManager::Instance();
  const int remaining = clock && clock->IsSpawned() ? clock->RemainingGameTime() : 0;
  if (_remTimeText) _remTimeText->SetText(Term("TIM1") + Utilities::GetRemainingTimeInString(remaining, false));
}

void UILevelCompletedPanel::VictoryButtonPressed() {
  _playerSelectedOption = 1;
  if (_endOrContinuePanel) _endOrContinuePanel->SetActive(false);
  if (GameManager* gm = GameManager::Instance()) gm->RPC_TimeEnded(GameEndType::Win);
}

void UILevelCompletedPanel::ContinueGameAfterRewardedAd() {
  GameManager::OnGamePaused.Raise(false);
  if (_endOrContinuePanel) _endOrContinuePanel->SetActive(false);
}
