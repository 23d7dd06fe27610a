#include "app/session/SessionSteps.h"

const std::vector<SessionStep>& SessionSteps() {
  static const std::vector<SessionStep> steps = {
      {"start-up", MenuSteps::StartUp},  // "Initialize" through the chain (and a new player's intro match)
      {"tutorial", NewPlayerTutorial},   // a new player's menu tutorial, a match after each visit
      {"home", MenuSteps::Home},         // the label, counters, energy, badges and mode
      {"hero", MenuSteps::Hero},         // the hero page: upgrade when affordable, select
      {"try", MenuSteps::Try},           // the try-out match: level-ups, reset, enemy attacks, home
      {"events", MenuSteps::Events},     // the event cards and the mode choice
      {"play", MenuSteps::Play},         // the play button, the match, its result, home; counters read back
      {"shop", ShopSteps::Shop},         // the Shop tab's page and a card bought through it
      {"ladder", ShopSteps::Ladder},     // a step of the free-rewards ladder claimed from its panel
      {"bounty", MenuSteps::Bounty},     // the home page's bounty-hunt button: a bounty-hunt match, home
      {"profile", MenuSteps::Profile},   // a rename
      {"settings", MenuSteps::Settings}, {"rating", MenuSteps::Rating}, {"boards", MenuSteps::Boards},
  };
  return steps;
}
