#pragma once
// The new-player session's menu-tutorial steps. On each menu visit a scripted player follows only
// the screen: it types a name when the name entry asks, presses what the tutorial highlights, lifts
// a finger at a box that waits for one and closes a panel that waits with nothing highlighted. The
// visit prints the progress, the played matches, the trophies, the step and what is dimmed; each
// change of the highlight or the box with its game time, target, text and avatar animation; the
// flags read back from the service; and around the piggy step the spin count with its ledger rows.
//
// The panels the tutorial talks to are not all built yet: `ScriptedTutorialMenu` stands in for them,
// each highlighted target a button that raises what its panel would raise. It pays and saves
// nothing itself: the flags are the steps' own saves, the piggy spin is the service's grant and its
// spend the wheel's keyed bank change.
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "frontend/tutorial/TutorialMenu.h"

class TutorialStateMachine;
class OnboardingController;
namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace session {

class ScriptedTutorialMenu : public TutorialMenu {
 public:
  explicit ScriptedTutorialMenu(engine::GameObject& root);

  void DisplayCashRallyPanel(bool tutorialFirstTask) override;
  void DisplayCorvaniOfferPanel() override;
  void ScrollBestiaryToClaimable() override;
  void CloseTrophyRoad() override;
  void SeasonPassTutorialStart() override;
  void CloseSeasonPass() override;
  void SelectMenu(int selectIndex, bool isBarButton) override;
  void SetBottomBarActive(bool isActive) override { BarActive = isActive; }
  void ClosePiggyStore() override { _open.erase("piggy"); }
  void CompleteSeasonPassQuest() override {}
  int SeasonPassClaimNotifCount() const override { return 1; }
  bool EventsPanelHasTutorialButton(Enums::GameMode mode) const override;
  bool ChangeModeHasTutorialButton(Enums::GameMode mode) const override;
  engine::RectTransform* TrophyRoadTutorialReward() const override { return Target("TrophyRoadClaimButton"); }
  engine::RectTransform* SeasonPassTutorialReward() const override { return Target("SeasonPassClaimButton"); }
  engine::RectTransform* HeroCard(int) const override { return Target("HeroCard1"); }
  engine::RectTransform* EventsPanelTutorialButton(Enums::GameMode) const override { return Target("SurviveCard"); }
  engine::RectTransform* ChangeModeTutorialButton(Enums::GameMode) const override { return Target("CoopModeButton"); }
  engine::RectTransform* CashRallyFirstTaskMask() const override { return Target("CashRallyTask1"); }

  // The button of a target name pressed; false when no such button.
  bool Press(const std::string& target);
  // The open stand-in panel the player closes when nothing is highlighted, if any.
  bool CloseOpenPanel();
  bool AnyPanelOpen() const { return !_open.empty(); }
  engine::RectTransform* Target(const std::string& name) const;
  // Set when the player pressed a play button: the visit ends and a match follows.
  bool PlayPressed = false;
  Enums::GameMode PlayedMode = Enums::GameMode::Hunt;
  bool BarActive = true;

 private:
  engine::GameObject& _root;
  std::map<std::string, engine::RectTransform*> _targets;
  std::map<std::string, bool> _open;
  bool _heroSelected = false;
  bool _heroPageReady = false;
};

class TutorialSession {
 public:
  TutorialSession(std::ostream& out, std::string playerName);
  ~TutorialSession();

  // The main menu's tutorial with its targets, the stand-in panels and the onboarding, handed over
  // as the loading bar ends.
  void EnterMenu();
  // Plays the visit; false when a step stalled (nothing highlighted or pending for 30 game seconds),
  // naming it in StalledStep.
  bool PlayVisit(double maxGameSeconds = 300);
  void LeaveMenu();

  bool PlayPressed() const;
  Enums::GameMode PlayedMode() const;
  std::string StalledStep;

 private:
  void PrintVisitHead();
  void PrintFlags();
  int PiggySpins() const;
  int PiggyLedgerRows() const;

  std::ostream& _out;
  std::string _name;
  engine::GameObject* _root = nullptr;
  TutorialStateMachine* _machine = nullptr;
  std::unique_ptr<ScriptedTutorialMenu> _menu;
};

// The name of a step as the session prints it.
std::string StepName(int tutorialState);

}  // namespace session
