#pragma once
// The waiting-for-players screen between pressing play and the start of a match: the required
// participant count, one icon filled per joined participant, a cancel button for players past their
// first matches, and the delayed match start once the local hero exists. Survives scene changes.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class JoinSessionPanel : public engine::Component, public engine::Singleton<JoinSessionPanel> {
 public:
  // The panel with its content, cancel button, counter and four icons, kept across scene loads.
  static JoinSessionPanel* CreateDefault();

  static inline engine::Event<> OnPanelClosed;

  void EnablePanel();
  void UpdateInfo(int playerCount);
  void StartGame();
  void CancelButtonPressed();
  void DisablePanel();
  // A hero model shown in the panel: placed, turned and scaled to fit it.
  static void SetModelPositions(engine::GameObject& model);

  bool IsPanelActive() const { return _isPanelActive; }
  bool IsCanceled() const { return _isCanceled; }
  int PlayerCount() const { return _playerCount; }
  int RequiredPlayerCount() const { return _reqPlayerCount; }
  const engine::Text* InfoText() const { return _infoText.Get(); }
  bool IsCancelButtonShown() const { return _cancelButton && _cancelButton->ActiveSelf(); }
  int ShownIconCount() const;

  // Scene wiring.
  void Wire(engine::GameObject* panelContent, engine::GameObject* cancelButton, engine::Text* infoText,
            std::vector<engine::Image*> playerIcons);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartGameDelayed(int opening);
  engine::Routine AnimateIcon(int index, int shownCount);
  void SetCounterText(int joined);

  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::GameObject> _cancelButton;
  engine::Ref<engine::Text> _infoText;
  std::vector<engine::Ref<engine::Image>> _playerIcons;
  int _playerCount = 0;
  int _reqPlayerCount = 0;
  bool _isCanceled = false;
  bool _isPanelActive = false;
  // Each opening of the panel; a delayed start belongs to the opening that asked for it.
  int _openCount = 0;
  double _enabledTime = 0;
  engine::Subscriptions _subscriptions;
};
