#pragma once
// The new-player session's menu tutorial. On each menu visit a scripted player follows only the
// screen: it types a name when the name entry asks, presses what the tutorial highlights, lifts a
// finger at a box that waits for one and closes a panel that waits with nothing highlighted; a
// highlighted play button ends the visit (the session plays the match). The visit prints the
// progress, the played matches, the trophies, the step and what is dimmed; each change of the
// highlight or the box with its game time, target, text and avatar animation; the flags read back
// from the service; and around the piggy step the spin count with its ledger rows.
//
// Every target is the menu's own: the bottom bar, the hero page, the mode choice, the piggy bank and
// its wheel, the bestiary, the trophy road and the season pass with their claim buttons and scrolls,
// the reward panel, the events page's cards, the cash rally and the exchange offer.
// `ScriptedTutorialMenu` is the player's hand on them; it pays and saves nothing itself.
#include <memory>
#include <ostream>
#include <string>

#include "frontend/tutorial/MenuTutorial.h"

class GromButton;
class TutorialStateMachine;
namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace session {

class ScriptedTutorialMenu : public MenuTutorial {
 public:
  // The target's button pressed; false when it has none or the press was not taken.
  bool Press(engine::RectTransform& target);
  // Closes one open panel the player would close when nothing is highlighted; false when none.
  bool CloseOpenPanel();
  // One of the menu's panels is open (a wheel, the bank, the mode choice, a rewards panel, the
  // reward panel, the cash rally, the exchange offer).
  bool AnyPanelOpen() const;
};

class TutorialSession {
 public:
  // From now on each menu scene's tutorial talks to a `ScriptedTutorialMenu`.
  TutorialSession(std::ostream& out, std::string playerName);
  ~TutorialSession();

  // The menu scene's tutorial, its menu made the scripted one if it is not yet.
  void EnterMenu();
  // Plays the visit; false when a step stalled (nothing highlighted or pending for 30 game seconds),
  // naming it in StalledStep.
  bool PlayVisit(double maxGameSeconds = 300);
  void LeaveMenu();

  // The visit ended at a highlighted play button: the home page's or an event card's.
  bool PlayPressed() const { return _playButton != nullptr; }
  // That button, for the session to press (none when the visit did not end at one).
  GromButton* PlayButton() const { return _playButton; }
  std::string StalledStep;

 private:
  void PrintVisitHead();
  void PrintFlags();
  int PiggySpins() const;
  int PiggyLedgerRows() const;

  std::ostream& _out;
  std::string _name;
  TutorialStateMachine* _machine = nullptr;
  ScriptedTutorialMenu* _menu = nullptr;
  GromButton* _playButton = nullptr;
  bool _named = false;
};

// The name of a step as the session prints it.
std::string StepName(int tutorialState);

}  // namespace session
