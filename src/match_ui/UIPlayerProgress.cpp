/*
 * Animates an experience bar from match events and a per-frame check. The match start shows the
 * bar and opens _isUpdateActive, the gate that lets UpdateFill look for changed XP. A fill tween
 * closes that gate when it begins and reopens it when it completes; a level-up pulse also closes
 * it and reopens it once no counted level-up is left. _exp remembers the XP last drawn and
 * _gainLevelUpCount the pulses still owed, the running one included.
 */
#include "match_ui/UIPlayerProgress.h"

#include <algorithm>
#include <cmath>

#include "common/GameContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

UIPlayerProgress* UIPlayerProgress::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("UIPlayerProgress", &parent);
  engine::GameObject* bar = engine::GameObject::Create("AnimatedObject", &root->GetTransform());
  engine::GameObject* progress = engine::GameObject::Create("ProgressBar", &bar->GetTransform());
  engine::GameObject* fill = engine::GameObject::Create("ProgressFill", &progress->GetTransform());
  fill->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 24});
  engine::GameObject* level = engine::GameObject::Create("LevelText", &bar->GetTransform());
  auto* panel = root->AddComponent<UIPlayerProgress>();
  panel->AnimatedRoot = bar;
  panel->ProgressBar = &progress->GetTransform();
  panel->ProgressFillImage = fill->GetComponent<engine::RectTransform>();
  panel->LevelText = level->AddComponent<engine::Text>();
  // Set here as well as in Awake, so the full width is known even if Awake ran before the fill
  // reference was assigned.
  panel->_fillMaxValue = 300;
  bar->SetActive(false);
  return panel;
}

// Scales XP to a width: 50 of 200 XP on a 300 wide bar gives 75, while 250 of 200 would give 375
// and is clamped to 300. fillMaxValue must not be negative, because std::clamp needs ordered
// bounds.
float UIPlayerProgress::FillWidth(float fillMaxValue, int xp, int requiredXp) {
  if (requiredXp <= 0) return 0;
  const float fill = fillMaxValue * static_cast<float>(xp) / static_cast<float>(requiredXp);
  // std::clamp would pass a NaN through, so non-finite results become 0 first.
  return std::isfinite(fill) ? std::clamp(fill, 0.0f, fillMaxValue) : 0.0f;
}

void UIPlayerProgress::Awake() {
  if (!ClaimInstance(this)) return;
  if (AnimatedRoot) AnimatedRoot->SetActive(false);
  // The full width has to be read before Initialize shrinks the fill to 0.
  if (ProgressFillImage) _fillMaxValue = ProgressFillImage->GetSizeDelta().x;
}

void UIPlayerProgress::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { Initialize(); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += PlayerXPController::OnPlayerLevelUp.Subscribe(this, [this](PlayerXPController* xp) {
    // Only the level-ups of the hero controlled on this device.
    if (xp && xp->IsSpawned() && xp->HasInputAuthority()) LevelUp();
  });
}

void UIPlayerProgress::OnDisable() { _subscriptions.Clear(); }

void UIPlayerProgress::Initialize() {
  if (_isInited) return;
  MainApp* app = MainApp::Instance();
  _relatedPlayer = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  const Enums::GameMode mode = GameContext::CurrentGameMode();
  // In other modes the method leaves before _isInited is set, so the bar stays as it is and a
  // later start is examined afresh.
  if (mode != Enums::GameMode::Hunt && mode != Enums::GameMode::Try && mode != Enums::GameMode::SurvivorIO &&
      mode != Enums::GameMode::BounterHunter)
    return;
  _isInited = true;
  if (AnimatedRoot) AnimatedRoot->SetActive(true);
  _isUpdateActive = true;
  if (ProgressFillImage) ProgressFillImage->SetSizeDelta({0, ProgressFillImage->GetSizeDelta().y});
}

// Only the first level-up starts a pulse; later ones just raise the count, which the completion
// callback works off. Two more during a pulse make it 3, then 2, 1 and 0 as three pulses finish.
void UIPlayerProgress::LevelUp() {
  if (_gainLevelUpCount == 0) {
    _gainLevelUpCount = 1;
    StartLevelUpAnimation();
  } else {
    _gainLevelUpCount += 1;
  }
}

void UIPlayerProgress::ControlGainSkillStatCount() {
  if (_gainLevelUpCount > 0)
    StartLevelUpAnimation();
  else
    _isUpdateActive = true;
}

void UIPlayerProgress::GameEnded() {
  _isUpdateActive = false;
  if (AnimatedRoot) AnimatedRoot->SetActive(false);
}

void UIPlayerProgress::UpdateFill() {
  if (!_isUpdateActive) return;
  Player* hero = _relatedPlayer.Get();
  if (!hero || !hero->IsSpawned() || !ProgressFillImage) return;
  PlayerXPController* xp = hero->PlayerXPController();
  if (!xp) return;
  const int current = xp->GetPlayerXPOnCurrentLevel();
  // Unchanged XP starts no tween, so an idle bar costs only this comparison per frame.
  if (current == _exp) return;
  // XP gained during the 0.3 second tween is not lost: once the gate reopens, it differs from _exp
  // and starts the next tween.
  _isUpdateActive = false;
  _exp = current;
  const float width = FillWidth(_fillMaxValue, current, xp->GetPlayerReqXP());
  engine::tween::SizeDeltaX(*ProgressFillImage, width, 0.3f).SetLink(this).OnComplete([this] {
    _isUpdateActive = true;
  });
}

void UIPlayerProgress::StartLevelUpAnimation() {
  _isUpdateActive = false;
  if (!ProgressBar || !ProgressFillImage) return;
  _levelUpSequence.Kill();
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(*ProgressBar, 1.5f, 0.15f));
  seq.Join(engine::tween::SizeDeltaX(*ProgressFillImage, _fillMaxValue, 0.3f).SetEase(engine::Ease::OutBack));
  seq.Append(engine::tween::Scale(*ProgressBar, 1.0f, 0.15f).SetEase(engine::Ease::InOutBack));
  seq.AppendCallback([this] {
    Player* hero = _relatedPlayer.Get();
    PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
    // The shown number is the controller's level plus one, so level 0 reads "Lv. 1".
    if (LevelText && xp) LevelText->SetText("Lv. " + std::to_string(xp->GetPlayerLevel() + 1));
  });
  seq.AppendInterval(0.15f);
  seq.Append(engine::tween::SizeDeltaX(*ProgressFillImage, 0, 0.1f).SetEase(engine::Ease::OutSine));
  seq.OnComplete([this] {
    _gainLevelUpCount = std::max(0, _gainLevelUpCount - 1);
    // The fill now has width 0, so _exp must match it; XP carried into the new level then counts
    // as a change and is drawn from the empty bar.
    _exp = 0;
    if (_gainLevelUpCount > 0)
      StartLevelUpAnimation();
    else
      _isUpdateActive = true;
  });
  seq.SetLink(this);
  _levelUpSequence = seq;
}
