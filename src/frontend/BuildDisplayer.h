#pragma once
// The build label of the menu screens: "Build: " + the app version + "." + the "Build" asset's
// BuildNumber (content/build.json), and in the testing environment a second line "Env:" + its
// name; for testers the presence socket's state dot and online count.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

class BuildDisplayer : public engine::Component {
 public:
  struct Parts {
    engine::Text* Label = nullptr;
    engine::GameObject* ActiveUsersPanel = nullptr;
    bool IsActivePlayersPanelActive = false;
    engine::Image* SocketStatus = nullptr;
    engine::Text* ActiveUserCount = nullptr;
  };

  // The BuildNumber of the asset's text; none when it is missing or not the asset's form.
  static std::optional<std::string> ReadBuildNumber(const std::optional<std::string>& assetText);
  static std::string Label(const std::string& version, const std::string& buildNumber, bool testing,
                           const std::string& envName);

  void Wire(const Parts& parts) { _parts = parts; }
  std::string LabelText() const { return _parts.Label ? _parts.Label->GetText() : std::string(); }
  // The online count as shown; empty while hidden (production hides it).
  std::string OnlineText() const {
    return _parts.ActiveUserCount && _parts.ActiveUserCount->GetGameObject().ActiveSelf()
               ? _parts.ActiveUserCount->GetText()
               : std::string();
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Connected();
  void Disconnected();

  Parts _parts;
  engine::Subscriptions _subscriptions;
};
