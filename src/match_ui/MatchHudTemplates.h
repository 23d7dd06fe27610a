#pragma once
// The match interface templates of the modes (content templates of kind "UI"): the clock panel, the
// warning hub with its panels and the hunt end's continue-or-victory choice.
#include <string>

class MatchHudTemplates {
 public:
  // Registers every "UI" template of the content pack; answers how many.
  static int RegisterAll();
  static void Register(const std::string& name);
};
