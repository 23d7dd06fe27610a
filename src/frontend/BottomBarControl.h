#pragma once
// The main menu's bottom bar: five tabs over a row of five pages side by side (Shop, Hero, Home,
// Events, Wallet). Selecting a tab highlights it and slides the row so that its page fills the
// screen; OnPanelChanged tells the pages which one is shown. Busy while a page move runs.
#include <array>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutElement.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class BottomBarTab;

class BottomBarControl : public engine::Component, public engine::Singleton<BottomBarControl> {
 public:
  static constexpr int TabCount = 5;
  static constexpr int HomeIndex = 2;
  static constexpr float AnimTime = 0.1f;
  static constexpr float PageMoveSeconds = 0.25f;
  static constexpr float StartDelaySeconds = 0.5f;
  static constexpr float HeroPanelInitializedDelay = 0.5f;
  static constexpr float ClosedDrop = 250.0f;
  static inline const char* const NormalSprite = "BottomBarTab";
  static inline const char* const SelectedSprite = "BottomBarTabSelected";

  static inline engine::Event<Enums::MenuState> OnPanelChanged;

  // The scene's objects of one tab.
  struct TabParts {
    BottomBarTab* Tab = nullptr;
    engine::GameObject* Page = nullptr;
    engine::LayoutElement* Layout = nullptr;
    engine::Image* Background = nullptr;
    engine::Text* Label = nullptr;
    engine::RectTransform* ButtonRect = nullptr;
    engine::GameObject* Icon = nullptr;
  };

  // The tab table: tab index → menu state; any other index is Home.
  static Enums::MenuState NextMenuState(int index);
  // Page width: the screen width × 2436 / the screen height.
  static float PageWidth();

  void SelectMenuButton(int selectIndex);
  void SelectMenu(int selectIndex, bool isBarButton);
  void Open();
  void Close();
  void SetActiveState(bool isActive);
  Enums::MenuState CurrentMenuState() const { return NextMenuState(_activeIndex); }
  engine::RectTransform* GetButtonTransform(int index) const;
  void ShopNotificationControl(int notifCount);
  void InitializeTabs();

  bool IsReady() const { return _isReady; }
  void SetBusy() { _isReady = false; }
  int ActiveIndex() const { return _activeIndex; }
  BottomBarTab* Tab(int index) const;
  engine::GameObject* PageRow() const { return _parentPanel.Get(); }
  engine::GameObject* BarRoot() const;
  bool IsShopBadgeShown() const { return _shopNotificationParent && _shopNotificationParent->ActiveSelf(); }
  const engine::Text* ShopBadgeCount() const { return _shopNotificationCount.Get(); }
  bool IsInteractable() const { return _bottomBarCanvasGroup && _bottomBarCanvasGroup->IsInteractable(); }

  void Wire(engine::GameObject* pageRow, std::vector<TabParts> tabs, engine::GameObject* shopBadge,
            engine::Text* shopBadgeCount, std::array<engine::Color, 2> textColors);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayedStart();
  void RaiseTutorialEvent(int index);
  engine::Routine HeroPanelInitializedDelayed();
  void HighlightTabs(int index);

  engine::Ref<engine::CanvasGroup> _bottomBarCanvasGroup;
  engine::Ref<engine::GameObject> _parentPanel;
  std::vector<TabParts> _tabs;
  std::array<engine::Color, 2> _textColors{engine::Color::White(), engine::Color::White()};
  engine::Ref<engine::GameObject> _shopNotificationParent;
  engine::Ref<engine::Text> _shopNotificationCount;
  std::array<engine::Vector3, TabCount> _menuItemsPos{};
  std::array<engine::Vector3, TabCount> _textItemsPos{};
  std::array<float, TabCount> _layoutFloats{};
  std::array<float, TabCount> _buttonHeight{};
  bool _isReady = false;
  int _activeIndex = -1;
  float _panelInitialYPos = 0;
  float _screenControl = 0;
  float _bottomSlideControl = 0;
  engine::Subscriptions _subscriptions;
};
