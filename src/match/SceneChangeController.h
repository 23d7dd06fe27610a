#pragma once
// Watches every change of the active scene for the whole app. Entering "MainMenu" counts the visit,
// tells the ad controller, clears the cancel flag and closes the matchmaking wait panel 0.2 s later.
// Entering "Transition" decides what comes next: a start offer or the Grom wheel after a play-again
// (each of them starts the match when it closes), the next match, or back to "MainMenu" after a
// cancelled matchmaking.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"

class SceneChangeController : public engine::Component, public engine::Singleton<SceneChangeController> {
 public:
  // The rules of "Transition", in the order they are asked.
  enum class TransitionRule {
    None = 0,
    HeroOffer = 1,       // play again, the hero offer may show
    MegaWheelOffer = 2,  // play again, the mega-wheel start offer may show
    MegaWheel = 3,       // play again into a hunt, the mega cash wheel may open
    GromWheel = 4,       // play again into a hunt, the Grom wheel may open
    PlayAgain = 5,       // play again: the next match at once
    Canceled = 6,        // a cancelled matchmaking: back to "MainMenu"
    MenuStart = 7,       // the normal start from the menu
  };
  // The rule "Transition" took.
  static inline engine::Event<TransitionRule> OnTransitionRule;
  // Closes the matchmaking wait panel / tells whether it is open (the front end fills both).
  static inline std::function<void()> WaitPanelDisable;
  static inline std::function<bool()> WaitPanelIsOpen;

  // The controller on its own persistent object; it also fills the ads' hook and starts
  // the match the Grom wheel's close asks for.
  static SceneChangeController* CreateDefault();
  static std::string GetActiveScene();

  void ChangedActiveScene(const engine::Scene& current, const engine::Scene& next);
  void CanShowInterstititalController();
  // Closes a wait panel still open from before the menu was entered, 0.2 s later.
  engine::Routine DisableLoadingPanelDelayed();
  TransitionRule LastRule() const { return _lastRule; }

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnEnable() override;
  void OnDisable() override {
    _sceneChanged.Reset();
    _wheelStartMatch.Reset();
    _wheelLoadTransition.Reset();
    _heroOfferPlay.Reset();
  }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  TransitionRule ChooseTransitionRule();
  void TransitionLoaded();

  TransitionRule _lastRule = TransitionRule::None;
  engine::Subscription _sceneChanged;
  engine::Subscription _wheelStartMatch;
  engine::Subscription _wheelLoadTransition;
  engine::Subscription _heroOfferPlay;
};
