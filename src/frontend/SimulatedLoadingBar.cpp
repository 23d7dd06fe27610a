#include "frontend/SimulatedLoadingBar.h"

#include <algorithm>
#include <string>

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
  rect->SetSizeDelta({800, 40});
  auto* image = fill->AddComponent<engine::Image>();
  engine::GameObject* textObj = engine::GameObject::Create("LoadingText", &bg->GetTransform());
  auto* text = textObj->AddComponent<engine::Text>();
  bg->SetActive(false);
  bar->Wire(bg, image, text);
  return bar;
}

void SimulatedLoadingBar::Wire(engine::GameObject* background, engine::Image* bar, engine::Text* loadingText) {
  bgTransform = background;
  simProgressImage = bar;
  _loadingText = loadingText;
  _fillMaxValue = 0;
  if (bar)
    if (auto* rect = bar->GetGameObject().GetComponent<engine::RectTransform>()) _fillMaxValue = rect->GetSizeDelta().x;
}

void SimulatedLoadingBar::Awake() { ClaimInstance(this, true); }

void SimulatedLoadingBar::OnDestroy() { ReleaseInstance(this); }

void SimulatedLoadingBar::ResetBar() {
  currentProgress = 0.1f;
  UpdateBarWidth();
}

void SimulatedLoadingBar::UpdateBarWidth() {
  if (!simProgressImage) return;
  auto* rect = simProgressImage->GetGameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Vector2 size = rect->GetSizeDelta();
  size.x = std::clamp(_fillMaxValue * currentProgress, 0.0f, _fillMaxValue);
  rect->SetSizeDelta(size);
}

void SimulatedLoadingBar::StartSimulatedProgress() {
  if (isStarted) return;
  isCompleted = false;
  isStarted = true;
  isSimulatedProgressActive = true;
  ResetBar();
  if (bgTransform) bgTransform->SetActive(true);
  StopCoroutine(progressBarUpdate);
  StopCoroutine(progressLoadingTextUpdate);
  progressBarUpdate = StartCoroutine(ProgressStep());
  progressLoadingTextUpdate = StartCoroutine(TextStep());
}

void SimulatedLoadingBar::CompleteProgress(float) { isCompleted = true; }

void SimulatedLoadingBar::StopProgress() {
  if (isSimulatedProgressActive) isPaused = true;
}

void SimulatedLoadingBar::ContinueProgress() {
  if (isSimulatedProgressActive) isPaused = false;
}

void SimulatedLoadingBar::ContinueButtonPressed() { StartCoroutine(Closing()); }

engine::Routine SimulatedLoadingBar::ProgressStep() {
  while (true) {
    co_await engine::WaitForSecondsRealtime(0.02f);
    if (!isSimulatedProgressActive || isPaused) continue;
    if (isCompleted)
      currentProgress += 0.2f;
    else if (currentProgress < 0.6f)
      currentProgress += 0.075f / totalTime;
    else if (currentProgress < 0.85f)
      currentProgress += 0.02f / totalTime;
    UpdateBarWidth();
    if (currentProgress >= 1) {
      isSimulatedProgressActive = false;
      currentProgress = 0;
      isStarted = false;
      StopCoroutine(progressLoadingTextUpdate);
      StartCoroutine(Closing());
      co_return;
    }
  }
}

engine::Routine SimulatedLoadingBar::TextStep() {
  int dots = 0;
  while (isStarted) {
    dots = dots % 3 + 1;
    if (_loadingText) _loadingText->SetText(Translation("LOA1") + std::string(dots, '.'));
    co_await engine::WaitForSecondsRealtime(0.35f);
  }
}

engine::Routine SimulatedLoadingBar::Closing() {
  co_await engine::WaitForSeconds(0.5f);
  OnLoadingBarCompleted.Raise();
  ResetBar();
  if (bgTransform) bgTransform->SetActive(false);
}
