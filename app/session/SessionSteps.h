#pragma once
// The app session's steps, in the order a player goes through them. Each area keeps its steps in
// its own file of this folder (MenuSteps.cpp, TutorialSteps.cpp, ...) and adds one entry per step
// to the list in SessionSteps.cpp.
#include <vector>

#include "app/session/SessionStep.h"

const std::vector<SessionStep>& SessionSteps();

// The menu's steps (MenuSteps.cpp).
namespace engine {
class Subscriptions;
}

class GromButton;

namespace MenuSteps {
// The start-up chain's stage lines; subscribed before the first scene is created.
void WatchStages(engine::Subscriptions& subs);
StepResult StartUp(AppSession& s);
StepResult Home(AppSession& s);
StepResult Hero(AppSession& s);
StepResult Try(AppSession& s);
StepResult Events(AppSession& s);
StepResult Play(AppSession& s);
StepResult Bounty(AppSession& s);
StepResult Profile(AppSession& s);
StepResult Settings(AppSession& s);
StepResult Rating(AppSession& s);
StepResult Boards(AppSession& s);
// One match from the menu's play button (or `play`, an event card's), back home.
StepResult PlayMatch(AppSession& s, GromButton* play = nullptr);
}  // namespace MenuSteps

// The menu tutorial's step (TutorialSteps.cpp).
StepResult NewPlayerTutorial(AppSession& s);

// The shop's steps (ShopSteps.cpp).
namespace ShopSteps {
// The Shop tab: its sections and cards, then a free or affordable card bought as a player buys it.
StepResult Shop(AppSession& s);
// The free-rewards ladder's panel: its rows, then the ready step claimed.
StepResult Ladder(AppSession& s);
}  // namespace ShopSteps
