/*
 * Drives the main menu's tab bar and the row of pages it slides. Start lays the pages out, and
 * DelayedStart measures the tabs, opens the bar for input and selects Home. Every selection then
 * runs through SelectMenu, which announces the new state, raises the tutorial's event, animates
 * the tabs and moves the row. The ready flag and the active index tie this together: a press
 * clears the flag, and the end of the move sets it again and records the index.
 */
#include "frontend/BottomBarControl.h"

#include <cmath>
#include <string>

#include "common/TutorialEvents.h"
#include "frontend/BottomBarTab.h"
#include "frontend/GromButton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "records/CloudSaveController.h"
#include "shop/ShopFlow.h"
#include "wallet/WalletPanelRequests.h"

Enums::MenuState BottomBarControl::NextMenuState(int index) {
  switch (index) {
    case 0:
      return Enums::MenuState::Shop;
    case 1:
      return Enums::MenuState::Hero;
    case 3:
      return Enums::MenuState::Events;
    case 4:
      return Enums::MenuState::Wallet;
    default:
      return Enums::MenuState::Home;
  }
}

// Scales the screen width to a layout 2436 units high: a 1125 × 2436 screen gives 1125, a 1080 ×
// 1920 one gives 1370.25. The casts keep the division in floating point.
float BottomBarControl::PageWidth() {
  return static_cast<float>(engine::Screen::Width()) * 2436.0f / static_cast<float>(engine::Screen::Height());
}

void BottomBarControl::Wire(engine::GameObject* pageRow, std::vector<TabParts> tabs, engine::GameObject* shopBadge,
                            engine::Text* shopBadgeCount, std::array<engine::Color, 2> textColors) {
  _parentPanel = pageRow;
  _tabs = std::move(tabs);
  _shopNotificationParent = shopBadge;
  _shopNotificationCount = shopBadgeCount;
  _textColors = textColors;
}

void BottomBarControl::Awake() { ClaimInstance(this); }

void BottomBarControl::OnDestroy() { ReleaseInstance(this); }

void BottomBarControl::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { InitializeTabs(); });
  _subscriptions +=
      WalletPanelRequests::OnBottomBarSelectRequested.Subscribe(this, [this](int index) { SelectMenuButton(index); });
  // The shop's badge: free cards still to be claimed.
  _subscriptions +=
      ShopFlow::NotificationControl.Subscribe(this, [this](int count) { ShopNotificationControl(count); });
}

void BottomBarControl::OnDisable() { _subscriptions.Clear(); }

BottomBarTab* BottomBarControl::Tab(int index) const {
  return index >= 0 && index < static_cast<int>(_tabs.size()) ? _tabs[index].Tab : nullptr;
}

// The bar's frame is found as the parent of the first tab's button, so the tabs' buttons must sit
// directly under the object that Open and Close slide.
engine::GameObject* BottomBarControl::BarRoot() const {
  if (_tabs.empty() || !_tabs[0].ButtonRect) return nullptr;
  engine::Transform* parent = _tabs[0].ButtonRect->GetTransform().GetParent();
  return parent ? &parent->GetGameObject() : nullptr;
}

engine::RectTransform* BottomBarControl::GetButtonTransform(int index) const {
  return index >= 0 && index < static_cast<int>(_tabs.size()) ? _tabs[index].ButtonRect : nullptr;
}

void BottomBarControl::Start() {
  // Pages are placed around Home: with a width of 1125 the five sit at -2250, -1125, 0, 1125 and
  // 2250.
  const float width = PageWidth();
  for (int i = 0; i < static_cast<int>(_tabs.size()); ++i)
    if (engine::GameObject* page = _tabs[i].Page) {
      page->GetTransform().SetLocalPosition({width * static_cast<float>(i - HomeIndex), 0, 0});
      page->SetActive(true);
    }
  // Local height: the frame may be scaled to 0 while the bar slides, which leaves no world height.
  if (engine::GameObject* root = BarRoot()) _panelInitialYPos = root->GetTransform().GetLocalPosition().y;
  _bottomBarCanvasGroup = GetGameObject().GetComponent<engine::CanvasGroup>();
  // The Events tab takes no clicks until the tabs know the player's trophies.
  if (BottomBarTab* events = Tab(3))
    if (GromButton* button = events->TabButton()) button->ButtonDisable();
  // The load event may have passed before OnEnable subscribed, so tabs are set up here when the
  // records are already in.
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) InitializeTabs();
  StartCoroutine(DelayedStart());
}

// Reads each tab's resting size and position after a wait, before any highlight has changed them.
// HighlightTabs computes its targets from these numbers, so they must be taken before the first
// selection. Until then the ready flag stays false and presses are ignored.
engine::Routine BottomBarControl::DelayedStart() {
  co_await engine::WaitForSeconds(StartDelaySeconds);
  _screenControl = PageWidth();
  _bottomSlideControl = _screenControl / 4.0f;
  for (int i = 0; i < static_cast<int>(_tabs.size()) && i < TabCount; ++i) {
    const TabParts& tab = _tabs[i];
    _layoutFloats[i] = tab.Layout ? tab.Layout->PreferredWidth : 0;
    _buttonHeight[i] = tab.ButtonRect ? tab.ButtonRect->GetSizeDelta().y : 0;
    _menuItemsPos[i] = tab.Icon ? tab.Icon->GetTransform().GetLocalPosition() : engine::Vector3{};
    _textItemsPos[i] = tab.Label ? tab.Label->GetTransform().GetLocalPosition() : engine::Vector3{};
  }
  _isReady = true;
  // The active index is still -1 here, so the distance test in SelectMenu compares the row with a
  // rest position three pages off. A row at 0 is 3 × 1125 = 3375 away, far over the quarter page
  // of 281.25, and the Home selection goes through.
  SelectMenu(HomeIndex, false);
}

void BottomBarControl::InitializeTabs() {
  for (const TabParts& tab : _tabs)
    if (tab.Tab) tab.Tab->InitButton();
}

void BottomBarControl::SelectMenuButton(int selectIndex) {
  // A request during a move is dropped, not queued.
  if (!_isReady || selectIndex == _activeIndex) return;
  _isReady = false;
  SelectMenu(selectIndex, true);
}

// Callers that mark the bar busy first rely on this method to free it: a bad index, a missing row,
// a move that could not start and a finished move each set the ready flag again.
void BottomBarControl::SelectMenu(int selectIndex, bool isBarButton) {
  if (selectIndex < 0 || selectIndex >= static_cast<int>(_tabs.size())) {
    engine::Debug::LogError("Bottom bar: there is no tab {0}", selectIndex);
    _isReady = true;
    return;
  }
  const bool changed = selectIndex != _activeIndex;
  // Listeners hear the new state before the row moves, while CurrentMenuState still answers with
  // the old tab until the move ends.
  if (changed) OnPanelChanged.Raise(NextMenuState(selectIndex));
  RaiseTutorialEvent(selectIndex);
  if (changed && !isBarButton && _parentPanel) {
    // A request not made by a tab moves the pages only while the row lies a quarter page or more
    // away from the selected page's rest position.
    const float x = _parentPanel->GetTransform().GetLocalPosition().x;
    // This exit leaves the ready flag alone, so a caller that has marked the bar busy must pass
    // isBarButton as true.
    if (std::fabs(x + _screenControl * static_cast<float>(_activeIndex - HomeIndex)) < _bottomSlideControl) return;
  }
  HighlightTabs(selectIndex);
  if (!_parentPanel) {
    _isReady = true;
    _activeIndex = selectIndex;
    return;
  }
  // The row moves opposite to the page's offset: Wallet, index 4, rests at +2250 with a width of
  // 1125, so the row goes to -2250 and the page lands at 0.
  engine::Tween move =
      engine::tween::LocalMove(_parentPanel->GetTransform(),
                               {-_screenControl * static_cast<float>(selectIndex - HomeIndex), 0, 0}, PageMoveSeconds);
  if (!move.IsValid()) {
    _isReady = true;
    return;
  }
  // The index changes only on completion, so until then the old tab counts as active.
  move.SetLink(this).OnComplete([this, selectIndex] {
    _isReady = true;
    _activeIndex = selectIndex;
  });
}

// The menu tutorial hears every selection of its tabs, the selected one's too.
void BottomBarControl::RaiseTutorialEvent(int index) {
  switch (index) {
    case 1:
      TutorialEvents::OnBottomHeroButtonPressed.Raise();
      StartCoroutine(HeroPanelInitializedDelayed());
      break;
    case HomeIndex:
      TutorialEvents::OnWalletPanelClosed.Raise();
      break;
    case 3:
      TutorialEvents::OnBottomEventsButtonPressed.Raise();
      break;
    case 4:
      TutorialEvents::OnWalletPanelOpened.Raise();
      break;
    default:
      break;
  }
}

// Gives the hero page time to slide in, as the 0.5 s wait outlasts the 0.25 s page move, before
// the tutorial is told it is there.
engine::Routine BottomBarControl::HeroPanelInitializedDelayed() {
  co_await engine::WaitForSeconds(HeroPanelInitializedDelay);
  TutorialEvents::OnHeroPanelInitialized.Raise();
}

// Each target is built from the resting measures, not the current ones, so repeated selections
// never add up: a tab 200 wide goes to 260 when selected and back to 200 after. The loop also
// stops at TabCount because the measure arrays hold no more.
void BottomBarControl::HighlightTabs(int index) {
  for (int j = 0; j < static_cast<int>(_tabs.size()) && j < TabCount; ++j) {
    const TabParts& tab = _tabs[j];
    const bool selected = j == index;
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.SetLink(this);
    if (tab.Background) tab.Background->SetSprite(selected ? SelectedSprite : NormalSprite);
    if (tab.Label) tab.Label->SetColor(_textColors[selected ? 1 : 0]);
    if (engine::LayoutElement* layout = tab.Layout) {
      // Starting from the present width avoids a jump when the last highlight was cut short.
      const float from = layout->PreferredWidth;
      const float to = _layoutFloats[j] * (selected ? 1.3f : 1.0f);
      // The tween may outlive the layout element, so it holds a checked reference instead of the
      // raw pointer.
      engine::Ref<engine::LayoutElement> target = layout;
      sequence.Join(engine::Tween::Custom(
          AnimTime, [](bool) {},
          [target, from, to](float t) {
            if (target) target->PreferredWidth = engine::tween::values::Lerp(from, to, t);
          }));
    }
    if (tab.ButtonRect)
      sequence.Join(engine::tween::SizeDeltaY(*tab.ButtonRect, _buttonHeight[j] * (selected ? 1.3f : 1.0f), AnimTime));
    if (tab.Icon) {
      engine::Transform& icon = tab.Icon->GetTransform();
      sequence.Join(engine::tween::Scale(icon, selected ? 1.5f : 1.0f, AnimTime));
      sequence.Join(engine::tween::LocalMove(
          icon, _menuItemsPos[j] + (selected ? engine::Vector3{0, 80, 0} : engine::Vector3{}), AnimTime));
    }
    if (tab.Label) {
      engine::Transform& label = tab.Label->GetTransform();
      sequence.Join(engine::tween::Scale(label, selected ? 1.3f : 1.0f, AnimTime));
      sequence.Join(engine::tween::LocalMove(
          label, _textItemsPos[j] + (selected ? engine::Vector3{0, 35, 0} : engine::Vector3{}), AnimTime));
    }
  }
}

void BottomBarControl::Open() {
  engine::GameObject* root = BarRoot();
  if (!root) return;
  root->SetActive(true);
  engine::tween::LocalMoveY(root->GetTransform(), _panelInitialYPos, PageMoveSeconds).SetEase(engine::Ease::OutBack);
}

// Drops the bar 250 below its saved height, not below where it is now, so closing twice does not
// sink it further. The object stays active.
void BottomBarControl::Close() {
  engine::GameObject* root = BarRoot();
  if (!root) return;
  engine::tween::LocalMoveY(root->GetTransform(), _panelInitialYPos - ClosedDrop, PageMoveSeconds)
      .SetEase(engine::Ease::OutBack);
}

void BottomBarControl::SetActiveState(bool isActive) {
  if (_bottomBarCanvasGroup) _bottomBarCanvasGroup->SetInteractable(isActive);
}

// Zero or less hides the badge, and the old number stays in the hidden text.
void BottomBarControl::ShopNotificationControl(int notifCount) {
  if (!_shopNotificationParent) return;
  if (notifCount <= 0) {
    _shopNotificationParent->SetActive(false);
    return;
  }
  _shopNotificationParent->SetActive(true);
  if (_shopNotificationCount) _shopNotificationCount->SetText(std::to_string(notifCount));
}
