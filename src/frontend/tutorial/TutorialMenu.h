#pragma once
// What the menu tutorial asks of the menu's panels, and what those panels tell it beyond the hooks
// of common/TutorialEvents.h. The machine holds one `TutorialMenu`; the main menu's assembly gives
// it the menu's own (a subclass that calls the panels), and the base class answers for a menu that
// lacks a panel: it logs what is missing and the step waits, so nothing is ever shown twice or paid.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"

namespace engine {
class RectTransform;
}

// The home page's event play button (the events page's cards raise it). The cash rally, the
// exchange offer, the piggy bank, its wheel, the mode choice and the Grom wheel raise their own
// (CashRallyManager, CorvaniOfferPanel, PiggyBankManager, PiggyWheel, ChangeMode, WheelRequests).
class TutorialPanelEvents {
 public:
  static inline engine::Event<> OnPlayEventButtonPressed;
};

class TutorialMenu {
 public:
  virtual ~TutorialMenu() = default;

  // Commands.
  virtual void DisplayCashRallyPanel(bool tutorialFirstTask);
  virtual void DisplayCorvaniOfferPanel();
  virtual void SetBestiaryScrolling(bool on);
  virtual void ScrollBestiaryToClaimable();
  virtual void CloseTrophyRoad();
  virtual void SeasonPassTutorialStart();
  virtual void SetSeasonPassScrolling(bool on);
  virtual void CloseSeasonPass();
  virtual void PrepareSeasonPassQuests(bool isTutorial);
  virtual void SelectMenu(int selectIndex, bool isBarButton);
  virtual void SetBottomBarActive(bool isActive);
  virtual void ClosePiggyStore();
  virtual void StartPiggyWheel();
  // Completes the season-pass step's quest ("SeasonPass", 1) and saves the quest record.
  virtual void CompleteSeasonPassQuest();

  // Queries.
  virtual bool IsTrophyRoadRewardClaimed(int index) const;
  virtual bool HasHero(int heroId) const;
  virtual bool IsSeasonPassRewardClaimed(int track, int index) const;
  virtual int SeasonPassClaimNotifCount() const;
  // Gold of the first hero level-up; -1 when unknown (the upgrade is then skipped).
  virtual int FirstHeroUpgradeGold() const;
  virtual bool EventsPanelHasTutorialButton(Enums::GameMode mode) const;
  virtual bool ChangeModeHasTutorialButton(Enums::GameMode mode) const;

  // Targets the panels own; none while the panel is missing.
  virtual engine::RectTransform* TrophyRoadTutorialReward() const;
  virtual engine::RectTransform* SeasonPassTutorialReward() const;
  virtual engine::RectTransform* HeroCard(int heroId) const;
  virtual engine::RectTransform* EventsPanelTutorialButton(Enums::GameMode mode) const;
  virtual engine::RectTransform* ChangeModeTutorialButton(Enums::GameMode mode) const;
  virtual engine::RectTransform* CashRallyFirstTaskMask() const;

 protected:
  static void Missing(const char* what);
};
