/*
 * Drives the shared HUD for an object that comes onto the map and is then taken by a hero.
 * Subclasses call StartCountdown, Appeared and Gone; between the last two, the per-frame update
 * turns the arrow from the local hero to the held target. The game-start event hooks the local
 * hero's level-up and stat events, which slide the indicator down and back. The winner and reward
 * notices are coroutines that fill their texts, show a panel for 3 s and hide it. Scene references
 * are checked for null before use, so a partly wired panel still works.
 */
#include "match_ui/UIMapObjectStatusPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/GameContext.h"
#include "heroes/Player.h"
#include "heroes/SkillStatController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Ease.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkObject.h"
#include "records/PlayerPrefsManager.h"

void UIMapObjectStatusPanel::Wire(const Parts& parts) { _parts = parts; }

// Works on the ground plane and ignores y. A target straight along +x gives 0 + 135 = 135, one
// along +z gives 90 + 135 = 225. As atan2 covers -180 to 180 degrees, the result lies between -45
// and 315.
float UIMapObjectStatusPanel::ArrowAngle(const engine::Vector3& hero, const engine::Vector3& target) {
  return std::atan2(target.z - hero.z, target.x - hero.x) * 57.29578f + 135.0f;
}

void UIMapObjectStatusPanel::Awake() {}

void UIMapObjectStatusPanel::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

// Both subscription sets are cleared, because their callbacks capture this.
void UIMapObjectStatusPanel::OnDisable() {
  _subscriptions.Clear();
  Unhook();
}

void UIMapObjectStatusPanel::Unhook() {
  _statSubscriptions.Clear();
  _hookedStats.Reset();
}

void UIMapObjectStatusPanel::Start() {
  if (_parts.WinnerInfoPanel) _parts.WinnerInfoPanel->SetActive(false);
  if (_parts.RewardPanel) _parts.RewardPanel->SetActive(false);
  if (_parts.IncomingPanel) _parts.IncomingPanel->SetActive(false);
  if (HidesIndicatorOnFirstFrame() && _parts.DisplayerPanel) _parts.DisplayerPanel->GetGameObject().SetActive(false);
  // This resting height is the base of both level-up tweens, so it has to be read before either of
  // them moves the panel.
  if (_parts.DisplayerPanel) _panelDefaultYPos = _parts.DisplayerPanel->GetAnchoredPosition().y;
}

// The cached player is reused only while it is spawned. Otherwise it is looked up again through
// MainApp, so callers must expect null when there is no app or no player.
Player* UIMapObjectStatusPanel::GetLocalPlayer() {
  Player* held = _localPlayer.Get();
  if (held && held->IsSpawned()) return held;
  MainApp* app = MainApp::Instance();
  _localPlayer = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  return _localPlayer.Get();
}

void UIMapObjectStatusPanel::GameStarted() {
  _isInited = true;
  // Dropping the old hooks first keeps a second game start from subscribing twice or listening to
  // an earlier hero's stats.
  Unhook();
  Player* hero = GetLocalPlayer();
  SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
  if (!stats) return;
  _hookedStats = stats;
  _statSubscriptions += stats->OnLevelUp.Subscribe(this, [this] { LocalPlayerLevelUp(); });
  _statSubscriptions += stats->OnStatSelected.Subscribe(this, [this] { LocalPlayerSelectedStat(); });
}

void UIMapObjectStatusPanel::LocalPlayerLevelUp() {
  if (!_parts.DisplayerPanel) return;
  // The target is computed from the resting height, not the current one, so several level-ups in a
  // row do not add up: a rest of 100 always leads to 100 - 375 = -275.
  engine::tween::AnchorPosY(*_parts.DisplayerPanel, _panelDefaultYPos - LevelUpShift, 0.5f)
      .SetEase(engine::Ease::InOutSine);
}

void UIMapObjectStatusPanel::LocalPlayerSelectedStat() {
  SkillStatController* stats = _hookedStats.Get();
  // While the hero still has stat choices to make, the indicator stays down; it returns after the
  // last one. If the stats controller is gone, it returns at once.
  if (!_parts.DisplayerPanel || (stats && stats->GetGainSkillStatCount() > 0)) return;
  engine::tween::AnchorPosY(*_parts.DisplayerPanel, _panelDefaultYPos, 0.5f).SetEase(engine::Ease::InOutSine);
}

void UIMapObjectStatusPanel::Appeared(engine::Transform* target) {
  if (GameContext::CurrentGameMode() == Enums::GameMode::IntroTutorial) return;
  // Called for its side effect: it refreshes the cached local player before the arrow needs it.
  GetLocalPlayer();
  _inMap = target;
  if (_parts.DisplayerPanel) _parts.DisplayerPanel->GetGameObject().SetActive(true);
  _isActive = true;
}

void UIMapObjectStatusPanel::Gone() {
  if (_parts.DisplayerPanel) _parts.DisplayerPanel->GetGameObject().SetActive(false);
  _inMap.Reset();
  _isActive = false;
}

float UIMapObjectStatusPanel::ArrowRotationZ() const {
  return _parts.DisplayArrow ? _parts.DisplayArrow->GetEulerAngles().z : 0.0f;
}

void UIMapObjectStatusPanel::UpdateIndicator() {
  if (GameContext::CurrentGameMode() == Enums::GameMode::IntroTutorial) return;
  // Validity is tested before the target is touched, since the object can leave the simulation
  // before Gone is called.
  if (!_isActive || !IsHeldObjectValid()) return;
  Player* hero = GetLocalPlayer();
  engine::Transform* target = _inMap.Get();
  if (hero && target && _parts.DisplayArrow)
    _parts.DisplayArrow->SetEulerAngles({0, 0, ArrowAngle(hero->GetTransform().GetPosition(), target->GetPosition())});
  // Runs even when the hero, target or arrow is missing, so a subclass's extras do not depend on
  // the arrow.
  UpdateExtras();
}

void UIMapObjectStatusPanel::StartCountdown(int countdown) {
  // A countdown already running wins over a new request, and an inactive object starts none.
  if (_countdown.IsRunning() || !GetGameObject().ActiveInHierarchy()) return;
  _countdown = StartCoroutine(Countdown(countdown));
}

// With countdown 3 and FirstOffset 1 the labels are 4 at once, then 3, 2, 1 and 0 at one-second
// steps. The panel closes in the same step that writes 0, so the whole run takes countdown + 1 = 4
// s. A negative countdown skips the loop and closes the panel straight away.
engine::Routine UIMapObjectStatusPanel::Countdown(int countdown) {
  if (_parts.IncomingPanel) _parts.IncomingPanel->SetActive(true);
  if (_parts.CountdownText) _parts.CountdownText->SetText(CountdownLabel(countdown + FirstOffset()));
  int i = countdown;
  while (i >= 0) {
    co_await engine::WaitForSeconds(1.0f);
    if (_parts.CountdownText) _parts.CountdownText->SetText(CountdownLabel(i));
    --i;
  }
  if (_parts.IncomingPanel) _parts.IncomingPanel->SetActive(false);
  // Resetting the handle lets the next StartCountdown pass its running check.
  _countdown = {};
}

std::string UIMapObjectStatusPanel::WinnerName() const {
  return !_parts.WinnerPlayerNameTexts.empty() && _parts.WinnerPlayerNameTexts[0]
             ? _parts.WinnerPlayerNameTexts[0]->GetText()
             : std::string();
}

std::string UIMapObjectStatusPanel::RewardText() const {
  return !_parts.WinnerPlayerRewardTexts.empty() && _parts.WinnerPlayerRewardTexts[0]
             ? _parts.WinnerPlayerRewardTexts[0]->GetText()
             : std::string();
}

void UIMapObjectStatusPanel::SetWinnerUI(net::NetworkObject* hero, float amount) {
  engine::Debug::Log("{0}", WinnerLog());
  // A null hero, or one without a Player component, leaves the name empty while the amount is
  // still written.
  Player* player = hero ? hero->GetComponent<Player>() : nullptr;
  const std::string name = player ? player->GetPlayerName() : std::string();
  for (const auto& text : _parts.WinnerPlayerNameTexts)
    if (text) text->SetText(name);
  // The amount in its shortest form, as the default number text shows it ("0.75", "3").
  if (_parts.WinnerRewardInfoText) _parts.WinnerRewardInfoText->SetText(fmt::format("$ {}", amount));
}

void UIMapObjectStatusPanel::DisplayWinnerInfo(net::NetworkObject* hero, float amount) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  StartCoroutine(WinnerRoutine(engine::Ref<net::NetworkObject>(hero).Get(), amount));
}

engine::Routine UIMapObjectStatusPanel::WinnerRoutine(net::NetworkObject* hero, float amount) {
  // The raw hero pointer is used only here, before the wait; code added after the wait must not
  // rely on it.
  SetWinnerUI(hero, amount);
  if (_parts.WinnerInfoPanel) _parts.WinnerInfoPanel->SetActive(true);
  co_await engine::WaitForSeconds(3.0f);
  if (_parts.WinnerInfoPanel) _parts.WinnerInfoPanel->SetActive(false);
}

void UIMapObjectStatusPanel::DisplayReward(net::NetworkObject* hero, float amount) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  StartCoroutine(RewardRoutine(hero, amount));
}

engine::Routine UIMapObjectStatusPanel::RewardRoutine(net::NetworkObject* heroObject, float amount) {
  // Held as a Ref because the callback at 0.5 s reads the hero after this routine has suspended.
  engine::Ref<net::NetworkObject> hero(heroObject);
  engine::Text* multiply = _parts.UsdMultiplyText.Get();
  if (multiply) multiply->GetTransform().SetLocalScale({0, 0, 0});
  // The floor of 1 keeps the division below valid and a missing bonus neutral. For amount 0.5 and
  // multiplier 3, total is 1.5: the reward texts show "$0.5000", while SetWinnerUI later writes "$
  // 1.5".
  const int m = std::max(1, PlayerPrefsManager::USDMultiply());
  const float total = amount * static_cast<float>(m);
  SetRewardName();
  for (const auto& text : _parts.WinnerPlayerRewardTexts)
    if (text) {
      text->SetText(fmt::format("${:.4f}", total / static_cast<float>(m)));
      // An earlier run leaves these texts at 1.25, so they are put back to 1 before growing again.
      text->GetTransform().SetLocalScale(engine::Vector3::One());
    }
  if (multiply) multiply->SetText("x" + std::to_string(m));
  if (_parts.RewardPanel) _parts.RewardPanel->SetActive(true);

  // Timeline: the multiplier grows until 0.5 s; then the winner texts are filled, the amounts
  // swell for 0.25 s and the multiplier shrinks until 1.0 s, when the effect object is activated.
  // Inserted steps use absolute times, so they keep their places when no multiplier text is wired.
  engine::Sequence seq = engine::Sequence::Create();
  if (multiply) seq.Append(engine::tween::Scale(multiply->GetTransform(), 1.0f, 0.5f));
  seq.InsertCallback(0.5f, [this, hero, total] { SetWinnerUI(hero.Get(), total); });
  for (const auto& text : _parts.WinnerPlayerRewardTexts)
    if (text) seq.Insert(0.5f, engine::tween::Scale(text->GetTransform(), 1.25f, 0.25f));
  if (multiply) seq.Insert(0.5f, engine::tween::Scale(multiply->GetTransform(), 0.0f, 0.5f));
  engine::Ref<engine::GameObject> vfx = _parts.UsdAnimVfx;
  seq.InsertCallback(1.0f, [vfx] {
    if (vfx) vfx->SetActive(true);
  });
  // Ties the sequence to this component, since the 0.5 s callback captures this.
  seq.SetLink(this);
  if (vfx)
    if (auto* particles = vfx->GetComponent<engine::ParticleSystem>()) particles->Play();

  co_await engine::WaitForSeconds(3.0f);
  if (_parts.RewardPanel) _parts.RewardPanel->SetActive(false);
}
