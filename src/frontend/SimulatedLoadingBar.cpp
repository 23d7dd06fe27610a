/*
 * Shows a loading screen whose bar moves on a timer, not by measured work. StartSimulatedProgress
 * resets the state and starts two routines, one for the bar and one for the dots after the text.
 * CompleteProgress sets a flag that the bar routine picks up at its next step; at the end that
 * routine starts Closing, which raises the completed event and hides the screen. Completion has to
 * be reported after the start, because starting clears the flag.
 */
#include "frontend/SimulatedLoadingBar.h"

#include <algorithm>
#include <string>

#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "services/TextLocalizationManager.h"

namespace {
std::string Translation(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}
}  // namespace

SimulatedLoadingBar* SimulatedLoadingBar::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("SimulatedLoadingBar");
  engine::DontDestroyOnLoad(root);
  auto* bar = root->AddComponent<SimulatedLoadingBar>();
  engine::GameObject* bg = engine::GameObject::Create("LoadingScreen", &root->GetTransform());
  engine::GameObject* fill = engine::GameObject::Create("Bar", &bg->GetTransform());
  auto* rect = fill->AddComponent<engine::RectTransform>();
  // Must be set before Wire, which takes the bar's width at that moment as the full width.
  rect->SetSizeDelta({800, 40});
  auto* image = fill->AddComponent<engine::Image>();
  engine::GameObject* textObj = engine::GameObject::Create("LoadingText", &bg->GetTransform());
  auto* text = textObj->AddComponent<engine::Text>();
  bg->SetActive(false);
  bar->Wire(bg, image, text);
  return bar;
}

void SimulatedLoadingBar::Wire(engine::GameObject* background, engine::Image* bar, engine::Text* loadingText) {
  _bgTransform = background;
  _simProgressImage = bar;
  _loadingText = loadingText;
  _fillMaxValue = 0;
  if (bar)
    if (auto* rect = bar->GetGameObject().GetComponent<engine::RectTransform>()) _fillMaxValue = rect->GetSizeDelta().x;
}

void SimulatedLoadingBar::Awake() { ClaimInstance(this, true); }

void SimulatedLoadingBar::OnDestroy() { ReleaseInstance(this); }

void SimulatedLoadingBar::ResetBar() {
  _currentProgress = 0.1f;
  UpdateBarWidth();
}

void SimulatedLoadingBar::UpdateBarWidth() {
  if (!_simProgressImage) return;
  auto* rect = _simProgressImage->GetGameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Vector2 size = rect->GetSizeDelta();
  // Progress can overshoot: 1.05 of an 800 wide bar would be 840, which is cut back to 800.
  size.x = std::clamp(_fillMaxValue * _currentProgress, 0.0f, _fillMaxValue);
  rect->SetSizeDelta(size);
}

void SimulatedLoadingBar::StartSimulatedProgress() {
  if (_isStarted) return;
  _isCompleted = false;
  _isStarted = true;
  _isSimulatedProgressActive = true;
  ResetBar();
  if (_bgTransform) _bgTransform->SetActive(true);
  StopCoroutine(_progressBarUpdate);
  StopCoroutine(_progressLoadingTextUpdate);
  _progressBarUpdate = StartCoroutine(ProgressStep());
  _progressLoadingTextUpdate = StartCoroutine(TextStep());
}

void SimulatedLoadingBar::CompleteProgress(float) { _isCompleted = true; }

void SimulatedLoadingBar::StopProgress() {
  if (_isSimulatedProgressActive) _isPaused = true;
}

void SimulatedLoadingBar::ContinueProgress() {
  if (_isSimulatedProgressActive) _isPaused = false;
}

void SimulatedLoadingBar::ContinueButtonPressed() { StartCoroutine(Closing()); }

// With _totalTime at 10, a step adds 0.0075 below 0.6 and 0.002 below 0.85, then the bar holds.
// Once completed it adds 0.2 a step, so from 0.1 it ends in five steps. A pause holds back a
// completed bar too.
engine::Routine SimulatedLoadingBar::ProgressStep() {
  while (true) {
    co_await engine::WaitForSecondsRealtime(0.02f);
    if (!_isSimulatedProgressActive || _isPaused) continue;
    if (_isCompleted)
      _currentProgress += 0.2f;
    else if (_currentProgress < 0.6f)
      _currentProgress += 0.075f / _totalTime;
    else if (_currentProgress < 0.85f)
      _currentProgress += 0.02f / _totalTime;
    UpdateBarWidth();
    if (_currentProgress >= 1) {
      _isSimulatedProgressActive = false;
      // The width was drawn just before, so the bar still looks full until Closing resets it.
      _currentProgress = 0;
      _isStarted = false;
      StopCoroutine(_progressLoadingTextUpdate);
      StartCoroutine(Closing());
      co_return;
    }
  }
}

engine::Routine SimulatedLoadingBar::TextStep() {
  int dots = 0;
  while (_isStarted) {
    dots = dots % 3 + 1;
    if (_loadingText) _loadingText->SetText(Translation("LOA1") + std::string(dots, '.'));
    co_await engine::WaitForSecondsRealtime(0.35f);
  }
}

engine::Routine SimulatedLoadingBar::Closing() {
  co_await engine::WaitForSeconds(0.5f);
  // Raised before the screen is hidden, so subscribers called here run while it is still up.
  OnLoadingBarCompleted.Raise();
  ResetBar();
  if (_bgTransform) _bgTransform->SetActive(false);
}
