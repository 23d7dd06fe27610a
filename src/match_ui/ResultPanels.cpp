#include "match_ui/ResultPanels.h"

#include "match/MainApp.h"
#include "match/MatchSettlement.h"
#include "match_ui/GameSceneUIManager.h"
#include "match_ui/LevelCompleteAnim.h"
#include "match_ui/UICoopCompletePanel.h"
#include "match_ui/UICoopInfoPanel.h"
#include "match_ui/UIGainedUSDPanel.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "match_ui/UITutorialLevelCompletedPanel.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "platform/engine/GameObject.h"
#include "progression/RewardManager.h"

namespace {
// The result animation's handlers and the in-match HUD the podium hides.
void WirePanel(ResultPanelBase& panel, engine::GameObject& hud, Enums::GameMode animMode) {
  engine::GameObject* obj = &panel.GetGameObject();
  panel.SetGameSceneUIParent(&hud);
  // The result animation's event handlers: the crown and the money bar.
  engine::GameObject* anim = engine::GameObject::Create("LevelCompleteAnim", &obj->GetTransform());
  engine::GameObject* crown = engine::GameObject::Create("Crown", &anim->GetTransform());
  crown->SetActive(false);
  auto* moneyBar = engine::GameObject::Create("MoneyBar", &anim->GetTransform())->AddComponent<engine::Animator>();
  anim->AddComponent<LevelCompleteAnim>()->Wire(crown, moneyBar, animMode);
}

template <class T>
T* MakePanel(const char* name, engine::GameObject& hud, Enums::GameMode animMode) {
  engine::GameObject* obj = engine::GameObject::Create(name, hud.GetTransform().GetParent());
  T* panel = obj->AddComponent<T>();
  panel->CreateParts(obj->GetTransform());
  WirePanel(*panel, hud, animMode);
  return panel;
}
}  // namespace

UILevelCompletedPanel* ResultPanels::Create(engine::GameObject& hud) {
  RewardManager::Ensure();
  MatchSettlement::Ensure();
  // Beside the HUD, which the podium hides; a HUD at the scene's root gets a holder there.
  engine::Transform* beside = hud.GetTransform().GetParent();
  if (!beside) beside = &engine::GameObject::Create("ResultPanels")->GetTransform();
  UILevelCompletedPanel* hunt = UILevelCompletedPanel::Create(*beside);
  WirePanel(*hunt, hud, Enums::GameMode::Hunt);
  MakePanel<UICoopCompletePanel>("UICoopCompletePanel", hud, Enums::GameMode::Coop);
  MakePanel<UISurviveCompletePanel>("UISurviveCompletePanel", hud, Enums::GameMode::SurvivorIO);
  // The end banner hands over to the mode's panel once it has closed.
  static engine::Subscription fromBanner = UILevelEndWarning::OnResultPanelRequested.Subscribe(
      [](Enums::GameMode, GameEndType type) { ResultPanels::Open(type); });
  // The intro tutorial opens its own result when its last step completes.
  GameplayTutorialStateMachine::TutorialCompletePanel = [] {
    if (UITutorialLevelCompletedPanel* tutorial = UITutorialLevelCompletedPanel::Instance()) tutorial->ActivatePanel();
  };
  MakePanel<UITutorialLevelCompletedPanel>("UITutorialLevelCompletedPanel", hud, Enums::GameMode::IntroTutorial);

  engine::GameObject* sceneUi = engine::GameObject::Create("GameSceneUIManager", &hud.GetTransform());
  engine::GameObject* settings = engine::GameObject::Create("SettingsButton", &sceneUi->GetTransform());
  sceneUi->AddComponent<GameSceneUIManager>()->Wire(settings);
  settings->SetActive(false);

  // The HUD's dollar counter and the co-op wave line (hidden until a co-op match starts).
  engine::GameObject* usd = engine::GameObject::Create("UIGainedUSDPanel", &hud.GetTransform());
  auto text = [](engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, &parent->GetTransform())->AddComponent<engine::Text>();
  };
  usd->AddComponent<UIGainedUSDPanel>()->Wire(text(usd, "MultiplierText"), text(usd, "TotalUsdText"));
  engine::GameObject* coop = engine::GameObject::Create("UICoopInfoPanel", &hud.GetTransform());
  engine::GameObject* coopContent = engine::GameObject::Create("PanelContent", &coop->GetTransform());
  coop->AddComponent<UICoopInfoPanel>()->Wire(coopContent, text(coopContent, "CurrentWaveText"),
                                              text(coopContent, "CurrentTrophyReward"));
  coopContent->SetActive(false);
  return hunt;
}

void ResultPanels::Open(GameEndType gameEndType) {
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::Hunt;
  switch (mode) {
    case Enums::GameMode::Coop:
      if (UICoopCompletePanel* coop = UICoopCompletePanel::Instance()) coop->ActivatePanel(true);
      return;
    case Enums::GameMode::SurvivorIO:
    case Enums::GameMode::BounterHunter:
      if (UISurviveCompletePanel* survive = UISurviveCompletePanel::Instance()) survive->ActivatePanel(true);
      return;
    case Enums::GameMode::IntroTutorial:
      // The tutorial opens its own panel when its last step completes.
      return;
    default:
      (void)gameEndType;
      if (UILevelCompletedPanel* hunt = UILevelCompletedPanel::Instance()) hunt->ActivatePanel();
      return;
  }
}
