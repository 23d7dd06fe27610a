#pragma once
// The main menu's holder of the UI state: which full-screen panel is open over the pages. Entering
// and leaving a state scales, slides and hides the frame around the pages; the shared button opens
// panels by their state name through the openers the panels register here.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

class BottomBarControl;
class GromButton;

class MainMenuUIManager : public engine::Component {
 public:
  static MainMenuUIManager* Instance() { return _instance.Get(); }

  // (old state, new state), on every change.
  engine::Event<Enums::UIState, Enums::UIState> UIStateChanged;

  Enums::UIState UIState() const { return _activeUIState; }
  // A value equal to the current one is ignored.
  void SetUIState(Enums::UIState state);
  // Tells a running loading bar to finish.
  void DeactivateLoadingPanel();

  // A full-screen panel makes itself reachable by its UI-state name.
  void RegisterPanel(const std::string& uiState, std::function<void(GromButton*)> open);
  bool HasPanel(const std::string& uiState) const { return _panels.count(uiState) > 0; }
  // "Home" and names of no registered panel open nothing.
  void OpenPanelByName(const std::string& uiState, GromButton* button);
  // A press of `button` opens the panel of `uiState`, for as long as the menu lives.
  void BindOpener(GromButton* button, const std::string& uiState);
  // Holds a subscription of the menu's pages for as long as the menu lives.
  void Keep(engine::Subscription subscription) { _kept += std::move(subscription); }

  // The home page's play button: a press runs the play flow.
  void SetPlayButton(GromButton* button);
  GromButton* PlayButton() const { return _playButton.Get(); }

  engine::GameObject* TopPanels() const { return _topPanels.Get(); }
  engine::GameObject* HomeHeroModel() const { return _homeHeroModel.Get(); }
  BottomBarControl* BottomBar() const { return _bottomBarControl.Get(); }
  void Wire(engine::GameObject* topPanels, BottomBarControl* bottomBar, engine::GameObject* homeHeroModel);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnStateChanged(Enums::UIState oldState, Enums::UIState newState);
  void LeaveState(Enums::UIState state);
  void EnterState(Enums::UIState state);
  void ShowHeroModel(bool shown);
  void ScaleFrame(float scale);

  static inline engine::Ref<MainMenuUIManager> _instance;
  engine::Ref<engine::GameObject> _topPanels;
  engine::Ref<BottomBarControl> _bottomBarControl;
  engine::Ref<engine::GameObject> _homeHeroModel;
  engine::Ref<GromButton> _playButton;
  engine::Subscription _playPressed;
  engine::Subscription _heroOfferPlay;
  Enums::UIState _activeUIState = Enums::UIState::Home;
  std::map<std::string, std::function<void(GromButton*)>> _panels;
  engine::Subscriptions _openers;
  engine::Subscriptions _kept;
  engine::Subscriptions _subscriptions;
};
