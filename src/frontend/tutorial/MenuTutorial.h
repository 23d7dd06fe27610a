#pragma once
// The main menu's side of the menu tutorial: the menu's own panels the steps call (the bottom bar,
// the hero page, the mode choice, the piggy bank and its wheel) and the menu objects the mask points
// at. `Attach` builds the machine, its targets and the onboarding with the menu scene. A panel the
// menu does not hold yet leaves its calls to the base class (logged, the step waits) and its targets
// empty; `MakeMenu` lets the app's scripted session put its stand-ins there.
#include <functional>
#include <memory>

#include "frontend/tutorial/TutorialMenu.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

class TutorialMaskController;
class TutorialStateMachine;
namespace engine {
class GameObject;
}

class MenuTutorial : public TutorialMenu {
 public:
  // The menu the next `Attach` hands the machine; a plain MenuTutorial when empty.
  static inline std::function<std::unique_ptr<MenuTutorial>()> MakeMenu;

  // The menu's tutorial under `menuRoot` (the main menu's root, its panels already built).
  static TutorialStateMachine* Attach(engine::GameObject& menuRoot);

  // Points the mask's targets at the menu's objects; a subclass fills what the menu lacks.
  virtual void FillTargets(TutorialMaskController& masks, engine::GameObject& menuRoot);
  // The home page's entries each step dims (each given a fader) and the season-pass button's fader.
  // The play button and the piggy bank's entry are never dimmed: a step or the piggy step may point
  // at them on any visit.
  static void FillDimmingLists(TutorialStateMachine& machine, engine::GameObject& menuRoot);

  void ClosePiggyStore() override;
  // The cash rally: the panel, and on its first card the go button the trophy step points at
  // (made here: a press starts the card's match like the home page's play).
  void DisplayCashRallyPanel(bool tutorialFirstTask) override;
  engine::RectTransform* CashRallyFirstTaskMask() const override;
  void DisplayCorvaniOfferPanel() override;
  void ScrollBestiaryToClaimable() override;
  void CloseTrophyRoad() override;
  void CloseSeasonPass() override;
  void SeasonPassTutorialStart() override;
  int SeasonPassClaimNotifCount() const override;
  engine::RectTransform* TrophyRoadTutorialReward() const override;
  engine::RectTransform* SeasonPassTutorialReward() const override;
  void StartPiggyWheel() override;
  // The events page's card of the mode: its play button.
  bool EventsPanelHasTutorialButton(Enums::GameMode mode) const override;
  engine::RectTransform* EventsPanelTutorialButton(Enums::GameMode mode) const override;
  bool ChangeModeHasTutorialButton(Enums::GameMode mode) const override;
  engine::RectTransform* ChangeModeTutorialButton(Enums::GameMode mode) const override;
  // The hero page's entry of the hero.
  engine::RectTransform* HeroCard(int heroId) const override;

  // The rectangle of a menu object, added when it has none (the mask fits itself to it).
  static engine::RectTransform* RectOf(engine::GameObject* object);

 private:
  engine::Subscriptions _presses;  // of the buttons this made
  engine::Ref<engine::GameObject> _goButton;
};
