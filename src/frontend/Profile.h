#pragma once
// The profile panel (UI state "Profile", opened by name through the shared button): the player's
// name, renamed through the one name rule, and a few lifetime statistics. Its whole state is one View.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"

class GromButton;

class Profile : public engine::Component {
 public:
  struct View {
    bool IsOpen = false;
    std::string Name;  // what the input shows
    std::string HighestTrophy, UnlockedHunters, CoopPlayed, FirstPlaceHunt, TotalPlayTime, MostPlayedCharacter;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* Panel = nullptr;
    engine::Transform* Animated = nullptr;
    engine::InputField* NameInput = nullptr;
    GromButton* Close = nullptr;
    engine::Text* HighestTrophy = nullptr;
    engine::Text* UnlockedHunters = nullptr;
    engine::Text* CoopPlayed = nullptr;
    engine::Text* FirstPlaceHunt = nullptr;
    engine::Text* TotalPlayTime = nullptr;
    engine::Text* MostPlayedCharacter = nullptr;
  };

  static constexpr const char* UIStateName = "Profile";

  void Wire(const Parts& parts);
  void Open(GromButton* openButton);
  void Close(GromButton* closeButton);
  // The input's end of editing: the typed name through the name rule, written and saved.
  void ChangeName();
  void NameUpdate();
  void SetProfileStats();
  const View& GetView() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine Pulse();
  void Apply();

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  engine::Subscriptions _controls;
};
