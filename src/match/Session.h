#pragma once
// The small networked object the host spawns once per match at the first join; when spawned it
// switches the simulation to the match scene of the selected mode.
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/SessionInfo.h"

class Session : public net::NetworkBehaviour {
 public:
  static constexpr const char* TemplateName = "Session";
  // Registers the session template.
  static void RegisterTemplate();

  // The match scene of a mode; none for the modes that load no scene.
  static std::optional<std::string> SceneForMode(Enums::GameMode mode);

  const net::SessionInfo* Info() const;
  void Spawned() override;
};
