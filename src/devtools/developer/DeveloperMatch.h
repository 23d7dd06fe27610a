#pragma once
// What the developer tools do to a running match, kept out of the match's own code so a release
// build holds none of it.
class GameManager;

class DeveloperMatch {
 public:
  // The match's SRKillAIPlayers: every living hero other than the local one dies through its own
  // death call, each logged "Auto killing all ai". Answers how many died.
  static int SRKillAIPlayers(GameManager& game);
};
