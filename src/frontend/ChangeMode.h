#pragma once
// The game-mode choice (UI state "ChangeMode", opened by name through the shared button): one
// button per mode of the remote record's panel list, Ready, Locked (too few trophies) or ComingSoon
// (not offered); pressing a ready mode selects it ("ActiveGameMode" and the match mode), relabels
// the home page's mode label and closes the panel. Its whole state is one View.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class GromButton;

class ChangeMode : public engine::Component, public engine::Singleton<ChangeMode> {
 public:
  enum class ModeButtonState { Ready = 0, Locked = 1, ComingSoon = 2 };
  static inline engine::Event<Enums::GameMode> OnGameModeSelected;
  static constexpr const char* UIStateName = "ChangeMode";

  struct ButtonView {
    Enums::GameMode Mode = Enums::GameMode::None;
    std::string Name;
    int MinTrophy = 0;
    ModeButtonState State = ModeButtonState::ComingSoon;
    bool Selected = false;
    bool operator==(const ButtonView&) const = default;
  };
  struct View {
    bool IsOpen = false;
    Enums::GameMode Selected = Enums::GameMode::Hunt;
    std::string Label;     // the home page's mode label as shown
    std::string LabelKey;  // the term it is bound to; empty for a plain text
    std::vector<ButtonView> Buttons;
    bool Blank = false;  // the record's lists did not match: the buttons stay blank
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* Panel = nullptr;
    engine::GameObject* ButtonParent = nullptr;
    engine::Text* ModeName = nullptr;  // the home page's label
  };

  // Pure rules.
  static ModeButtonState StateOf(Enums::GameMode mode, bool isActive, double trophies, int minTrophy);
  // The label of a mode: a localisation key, or a plain text (the key then unbound); neither for
  // a mode that leaves the label as it was.
  struct Label {
    std::string Key;
    std::string Text;
    bool Changes = false;
  };
  static Label LabelOf(Enums::GameMode mode);

  void Wire(const Parts& parts);
  void Initialize();
  void Open(GromButton* button);
  void Close(GromButton* button);
  void SetMode(Enums::GameMode mode);
  void ModeUpdate(Enums::GameMode gameMode, bool closeAfter);
  void ModeButtonPressed(int index);
  const View& GetView() const { return _view; }
  GromButton* ModeButton(int index) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();

  Parts _parts;
  View _view;
  std::vector<engine::Ref<GromButton>> _buttons;
  std::vector<engine::Ref<engine::GameObject>> _buttonObjects;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _presses;
};
