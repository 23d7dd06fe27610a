#pragma once
// What the menu's profile and mode-choice views ask for, and the flow that saves it: a view raises
// a request and shows the answer, it never writes a record itself.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"

struct MenuRequests {
  // The profile's name input ended with this text; answered by OnNameSaved with the name kept.
  static inline engine::Event<std::string> OnRenameRequested;
  static inline engine::Event<std::string> OnNameSaved;
  // The mode choice settled on a mode (a press, or the stored one shown at start).
  static inline engine::Event<Enums::GameMode> OnModeChosen;
  // The service upgraded a hero of this type: its hero-upgrade quest counts it.
  static inline engine::Event<Enums::CharacterType> OnHeroUpgraded;
};

class MenuRecordsFlow {
 public:
  // Answers the requests from now on; once per process, whoever asks first.
  static void Ensure();
  // The name rule applied to `typed` against the stored name, saved with the basic record; the name
  // now held (the stored one when the rule keeps it). Empty when no records are loaded.
  static std::string Rename(const std::string& typed);
  // Stores `mode` as the player's selected mode when it differs from the stored one.
  static void StoreMode(Enums::GameMode mode);
  // Counts an upgrade on the hero type's hero-upgrade quest and saves the quests.
  static void CountHeroUpgrade(Enums::CharacterType type);
};
