#pragma once
// The presence connection: on its first frame it connects to the presence server (setting
// "presence.url", wss or loopback only) with the shared key (setting "presence.sharedKey") and
// announces the player as online on every connect; it keeps the online count, passes warnings on as
// plain text and quits the app, through its normal quit, when the server rejects a second connection
// of the same player. Every event arrives on the main thread.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/sdk/Secret.h"
#include "platform/socketio/Options.h"

namespace sio {
class Manager;
}

class SocketManager : public engine::Component, public engine::Singleton<SocketManager> {
 public:
  static constexpr const char* UrlSettingKey = "presence.url";
  static constexpr const char* SharedKeySettingKey = "presence.sharedKey";
  static constexpr size_t WarningMaxCharacters = 500;

  static inline engine::Event<> OnSocketConnected;
  static inline engine::Event<> OnSocketDisconnected;
  static inline engine::Event<const std::string&> OnActivePlayerCountChanged;
  static inline engine::Event<const std::string&> OnServerWarningMessageReceived;

  // The presence server's URL, read from settings when the component wakes.
  std::string URL;

  const std::string& ActiveUserCount() const { return _activeUserCount; }

  void Initialize();
  void EmitMessage(const std::string& key, const std::string& value);
  bool IsSocketActiveAndConnected() const;

  void OnConnected(const std::string& response);
  void OnDisconnect();
  void OnError(const std::string& error);
  void OnConnectionRejected();
  void OnConnectedUsersCountChanged(const std::string& count);
  void OnServerWarningMessage(const std::string& message);

  // A warning as it is shown: control characters dropped, at most 500 characters.
  static std::string PlainWarning(const std::string& message);

  SocketManager();
  ~SocketManager() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Shutdown();

  sdk::Secret _sharedKey;
  std::string _activeUserCount;
  std::unique_ptr<sio::Manager> _socketManager;
  sio::Options _options;
};
