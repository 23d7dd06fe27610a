#pragma once
// The end-of-match banner: victory, defeat or time up.
#include <string>

#include "common/Enums.h"
#include "match/GameEndType.h"
#include "match_ui/IWarningPanel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"

class UILevelEndWarning : public engine::Component, public IWarningPanel {
 public:
  // Raised once the banner closed, in the modes that have a result panel (Hunt, Coop, SurvivorIO,
  // BounterHunter): the mode's result panel opens on it. None in the intro tutorial or a try match.
  static inline engine::Event<Enums::GameMode, GameEndType> OnResultPanelRequested;
  static bool HasResultPanel(Enums::GameMode mode);

  void Wire(engine::GameObject* victoryPanel, engine::Text* victoryText);
  void DisplayLevelEndWarning(GameEndType gameEndType, const std::string& info);
  void DisplayPanel(const std::string&) override {}

  bool IsPlayEndWarning() const { return _isPlayEndWarning; }
  // The localisation key of the banner text ("TIM2", "DEF2" or "VIC1").
  const std::string& BannerKey() const { return _bannerKey; }
  // What the banner shows: the key's translation in the current language.
  std::string BannerText() const { return _victoryText ? _victoryText->GetText() : std::string(); }
  bool IsBannerShown() const { return _victoryPanel && _victoryPanel->ActiveSelf(); }

 private:
  engine::Routine BannerRoutine(GameEndType gameEndType);

  engine::Ref<engine::GameObject> _victoryPanel;
  engine::Ref<engine::Text> _victoryText;
  bool _isPlayEndWarning = false;
  std::string _bannerKey;
};
