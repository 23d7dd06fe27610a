/*
 * Runs a star-rating dialog whose state sits in one View that the handlers change and Apply copies
 * to the scene. Start registers Open with the main menu and starts the check that may open the
 * dialog unasked. A star press sets the rating and lights the stars in a timed routine; the rate
 * button then acts on that rating and closes. Wire has to come before the dialog opens, since the
 * null checks let an unwired one open with nothing to show.
 */
#include "frontend/RateUs.h"

#include "frontend/ForceUpdateController.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/Settings.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "records/PlayerPrefsManager.h"

void RateUs::Awake() {
  // A second dialog leaves with its object.
  if (!ClaimInstance(this)) engine::Destroy(&GetGameObject());
}

void RateUs::OnDestroy() {
  // An object that lost the claim in Awake is destroyed too; the check keeps it from releasing the
  // instance in use.
  if (Instance() == this) ReleaseInstance(this);
}

void RateUs::Start() {
  if (Instance() != this) return;
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance())
    menu->RegisterPanel(UIStateName, [this](GromButton* button) { Open(button); });
  StartCoroutine(AskAfterMatch());
}

namespace {

bool TutorialRunning() {
  TutorialStateMachine* machine = TutorialStateMachine::Instance();
  TutorialBaseState* step = machine ? machine->CurrentState() : nullptr;
  return step && step->IsActive();
}

}  // namespace

engine::Routine RateUs::AskAfterMatch() {
  const int played = PlayerPrefsManager::TotalPlayedMatchCount();
  // -1 marks that no visit is recorded yet. Such a first visit stores its count even during a
  // tutorial, so that later visits have something to compare with.
  const int seen =
      PlayerPrefsManager::HasKey(SeenMatchesKey) ? PlayerPrefsManager::GetIntPlayerData(SeenMatchesKey) : -1;
  const bool asked = PlayerPrefsManager::GetIntPlayerData(AskedKey) != 0;
  // While a menu tutorial step runs the visit is not counted: the dialog asks on a later one.
  if (TutorialRunning() && seen >= 0) co_return;
  // With 3 seen and 4 played the dialog asks; with 4 seen and 4 played it does not.
  if (!AsksByItself(played, seen, asked)) {
    PlayerPrefsManager::SaveIntPlayerData(SeenMatchesKey, played);
    co_return;
  }
  // The menu's bar settles on Home first; a visit left sooner asks on the next one.
  co_await engine::WaitForSeconds(0.6f);
  PlayerPrefsManager::SaveIntPlayerData(SeenMatchesKey, played);
  PlayerPrefsManager::SaveIntPlayerData(AskedKey, 1);
  Open(nullptr);
}

void RateUs::Wire(const Parts& parts) {
  _parts = parts;
  // Dropping the old subscriptions first keeps a second Wire from making one press count twice.
  _controls.Clear();
  for (int k = 0; k < StarCount; ++k)
    if (GromButton* star = _parts.Stars[static_cast<size_t>(k)])
      _controls += star->OnClick.Subscribe(this, [this, k] { StarButtonClicked(k); });
  if (_parts.Rate) _controls += _parts.Rate->OnClick.Subscribe(this, [this] { RateButton(); });
  if (_parts.Panel) _parts.Panel->SetActive(false);
  Apply();
}

void RateUs::Open(GromButton* button) {
  if (_view.IsOpen) return;
  if (button) button->SuccessEffect();
  // Settings closes first because its Close sets the Home state, which would otherwise replace the
  // RateUs state set next.
  if (Settings* settings = Settings::Instance()) settings->Close(nullptr);
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::RateUs);
  if (_parts.Panel) _parts.Panel->SetActive(true);
  _view.IsOpen = true;
  StartCoroutine(OpenAnimation());
  Apply();
}

engine::Routine RateUs::OpenAnimation() {
  if (!_parts.Animated) co_return;
  co_await engine::WaitForSeconds(0.1f);
  co_await engine::tween::Scale(*_parts.Animated, 1.15f, 0.2f);
  co_await engine::tween::Scale(*_parts.Animated, 1.0f, 0.075f);
}

void RateUs::Close(GromButton* button) {
  if (!_view.IsOpen) return;
  if (button) button->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Settings);
  _view.IsOpen = false;
  StartCoroutine(CloseAnimation());
  Apply();
}

engine::Routine RateUs::CloseAnimation() {
  if (_parts.Animated) {
    co_await engine::tween::Scale(*_parts.Animated, 1.15f, 0.2f);
    co_await engine::tween::Scale(*_parts.Animated, 0.0f, 0.075f);
  }
  // Opened again meanwhile: it stays.
  if (_parts.Panel && !_view.IsOpen) _parts.Panel->SetActive(false);
}

void RateUs::StarButtonClicked(int starIndex) {
  if (starIndex < 0 || starIndex >= StarCount) return;
  // Presses during the animation are ignored, so two StarsShown routines never change the stars at
  // once.
  if (starIndex == _view.ActiveStar || _view.Animating) return;
  _view.Animating = true;
  // A lower rating puts the stars above it out.
  for (int k = _view.ActiveStar; k > starIndex; --k) {
    _view.Lit[static_cast<size_t>(k)] = false;
    if (engine::Image* image = _parts.StarImages[static_cast<size_t>(k)]) image->SetColor({0, 0, 0, 0});
  }
  // Going from five stars to two, the loop above puts out indices 4, 3 and 2, and this routine
  // runs over 0 and 1 again.
  StartCoroutine(StarsShown(starIndex));
  _view.RateShown = true;
  if (_parts.Rate) _parts.Rate->SuccessEffect();
  _view.ActiveStar = starIndex;
  Apply();
}

// Stars already lit pulse again, as the loop starts from 0. Earlier pulses run on their own while
// the last is awaited: for the fifth star that makes 4 x 0.05 + 0.275 = 0.475 s before the next
// press counts.
engine::Routine RateUs::StarsShown(int starIndex) {
  // Star k lights 0.05 s after the one before; the last one's pulse ends the animation.
  for (int k = 0; k <= starIndex; ++k) {
    if (k > 0) co_await engine::WaitForSeconds(0.05f);
    _view.Lit[static_cast<size_t>(k)] = true;
    if (engine::Image* image = _parts.StarImages[static_cast<size_t>(k)]) {
      image->SetColor({1, 1, 1, 1});
      engine::Transform& star = image->GetTransform();
      if (k < starIndex) {
        engine::tween::Scale(star, 1.35f, 0.2f).OnComplete([&star] { engine::tween::Scale(star, 1.0f, 0.075f); });
      } else {
        co_await engine::tween::Scale(star, 1.35f, 0.2f);
        co_await engine::tween::Scale(star, 1.0f, 0.075f);
      }
    } else if (k == starIndex) {
      // With no image to pulse, the wait takes as long as the pulse would (0.2 + 0.075), so
      // presses are held off equally long.
      co_await engine::WaitForSeconds(0.275f);
    }
    Apply();
  }
  _view.Animating = false;
  Apply();
}

void RateUs::RateButton() {
  if (OpensStorePage(_view.ActiveStar)) ForceUpdateController::OpenStorePage();
  Close(nullptr);
}

void RateUs::Apply() {
  if (_parts.Rate) _parts.Rate->GetGameObject().SetActive(_view.RateShown);
  for (int k = 0; k < StarCount; ++k)
    if (engine::Image* image = _parts.StarImages[static_cast<size_t>(k)])
      image->GetGameObject().SetActive(_view.Lit[static_cast<size_t>(k)]);
}
