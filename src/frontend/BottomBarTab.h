#pragma once
// One tab of the main menu's bottom bar: its menu state and index, its button, and the lock that
// keeps it shut until the player's trophies reach its threshold.
#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

class GromButton;

class BottomBarTab : public engine::Component {
 public:
  static constexpr int NoEventModesThreshold = 10000;

  // The smallest trophy minimum among the event-tab modes of the remote game-mode record; 10000
  // when it lists none it knows.
  static int GetMinTrophyEventTab();

  void InitButton();
  bool IsActive();
  void EnableButton();
  void DisableButton();
  void TabButtonPressed();

  Enums::MenuState MenuState() const { return _menuState; }
  int MenuIndex() const { return _menuIndex; }
  GromButton* TabButton() const { return _tabButton.Get(); }
  bool IsUnlocked() const { return _isActive; }
  int UnlockTrophyAmount() const { return _unlockTrophyAmount; }
  bool IsLockShown() const { return _lockedElements && _lockedElements->ActiveSelf(); }
  const engine::Text* UnlockTrophyText() const { return _unlockTrophyText.Get(); }

  void Wire(Enums::MenuState state, int index, GromButton* button, engine::Image* image, int unlockTrophies,
            engine::Text* unlockText, engine::GameObject* lockedElements);

 private:
  Enums::MenuState _menuState = Enums::MenuState::Home;
  int _menuIndex = 0;
  engine::Ref<GromButton> _tabButton;
  bool _isActive = false;
  engine::Ref<engine::Image> _tabImage;
  int _unlockTrophyAmount = 0;
  engine::Ref<engine::Text> _unlockTrophyText;
  engine::Ref<engine::GameObject> _lockedElements;
  engine::Subscription _pressed;
};
