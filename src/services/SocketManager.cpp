/*
 * Holds one Socket.IO connection to the presence server and turns its events into static engine
 * events. Awake reads the settings, Start opens the connection through Initialize, and the
 * socket's callbacks then run the On... methods, which log, store or raise. A null _socketManager
 * means there is no connection. Shutdown brings it back to that state, whether for a quit, a
 * destroy or a fresh Initialize.
 */
#include "services/SocketManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/http/Url.h"
#include "platform/sdk/Secrets.h"
#include "platform/socketio/Manager.h"
#include "records/PlayerPrefsManager.h"

SocketManager::SocketManager() = default;
SocketManager::~SocketManager() = default;

void SocketManager::Awake() {
  // A duplicate that cannot claim the instance reads no settings, and the test in Start keeps it
  // from connecting.
  if (!ClaimInstance(this, true)) return;
  URL = engine::Settings::GetString(UrlSettingKey, "");
  _sharedKey = sdk::Secrets::Get(SharedKeySettingKey, "SHARED_KEY_HERE");
}

void SocketManager::Start() {
  if (Instance() != this) return;
  Initialize();
}

void SocketManager::Update() {
  // A quit asked for elsewhere closes the connection on its way out.
  if (_socketManager && engine::Application::QuitRequested()) Shutdown();
}

void SocketManager::OnDestroy() {
  Shutdown();
  ReleaseInstance(this);
}

void SocketManager::Initialize() {
  engine::Debug::Log("Socket Connection Started");
  std::string url = URL;
  for (const char* ws : {"ws://", "wss://"})
    if (url.rfind(ws, 0) == 0) url = (ws[2] == 's' ? "https://" : "http://") + url.substr(std::string(ws).size());
  auto parsed = http::Url::Parse(url);
  if (!parsed) {
    OnError(URL.empty() ? "no presence URL is set (setting presence.url)"
                        : "the presence URL is not an absolute ws(s) or http(s) URL (setting presence.url)");
    return;
  }
  // The shared key travels in the query: in the clear only on this machine.
  if (parsed->Scheme != "https" && !parsed->IsLoopback()) {
    OnError("the presence URL must use wss outside loopback (setting presence.url)");
    return;
  }
  _options = sio::Options{};
  _options.AutoConnect = false;
  _options.Query = {{"key", _sharedKey.Reveal()}};
  // The old connection goes only after the new URL has passed its checks, so a refused URL leaves
  // a running connection alone.
  Shutdown();
  _socketManager = std::make_unique<sio::Manager>(URL, _options);
  sio::Socket& socket = _socketManager->GetSocket();
  // The handlers are attached before Open, so they are in place for the first event. They capture
  // this, which is why OnDestroy has to go through Shutdown.
  socket.OnConnect([this](const std::string& sid) { OnConnected(sid); });
  socket.OnDisconnect([this] { OnDisconnect(); });
  socket.OnError([this](const std::string& error) { OnError(error); });
  socket.On("reject-connection", [this](const std::string&) { OnConnectionRejected(); });
  socket.On("connected-users-count", [this](const std::string& count) { OnConnectedUsersCountChanged(count); });
  socket.On("receive-warning", [this](const std::string& message) { OnServerWarningMessage(message); });
  _socketManager->Open();
}

void SocketManager::EmitMessage(const std::string& key, const std::string& value) {
  // Without a manager the message is dropped silently; it is not queued for a later connection.
  if (_socketManager) _socketManager->GetSocket().Emit(key, value);
}

bool SocketManager::IsSocketActiveAndConnected() const { return _socketManager && _socketManager->IsOpen(); }

void SocketManager::OnConnected(const std::string& response) {
  engine::Debug::Log("Socket Connected: {0}", response);
  EmitMessage("user-online", PlayerPrefsManager::PlayerCloudID());
  OnSocketConnected.Raise();
}

void SocketManager::OnDisconnect() {
  engine::Debug::Log("Socket Disconnect");
  OnSocketDisconnected.Raise();
}

void SocketManager::OnError(const std::string& error) {
  // The shared key is part of the connection's query, so an error text could repeat it; it is
  // redacted before it reaches the log.
  engine::Debug::LogWarning("Socket Connection Error: {0}", sdk::Secrets::Redact(error));
}

void SocketManager::OnConnectionRejected() {
  engine::Debug::Log("Disconnected By Server. Same user id already connected");
  // The app's own quit: preferences written, the connection closed on the way out.
  engine::PlayerPrefs::Save();
  engine::Application::Quit();
}

void SocketManager::OnConnectedUsersCountChanged(const std::string& count) {
  _activeUserCount = count;
  OnActivePlayerCountChanged.Raise(count);
}

void SocketManager::OnServerWarningMessage(const std::string& message) {
  const std::string text = PlainWarning(message);
  engine::Debug::Log("Received message from server:  {0}", text);
  OnServerWarningMessageReceived.Raise(text);
}

// Walks the text by UTF-8 character, so the limit counts characters and not bytes: 500 three-byte
// characters keep all their 1500 bytes. Dropped control characters do not count towards it.
std::string SocketManager::PlainWarning(const std::string& message) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < message.size() && characters < WarningMaxCharacters;) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte such as 0x80 fits no pattern and counts as one.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the message is clipped to the bytes that are left, so i
    // never passes the end.
    if (i + length > message.size()) length = message.size() - i;
    if (length == 1 && (c < 0x20 || c == 0x7F) && c != '\n') {
      ++i;
      continue;
    }
    out.append(message, i, length);
    i += length;
    ++characters;
  }
  return out;
}

void SocketManager::Shutdown() {
  if (!_socketManager) return;
  // The handlers come off before the close, so that closing does not call back into a component
  // that may be going away.
  _socketManager->GetSocket().OffAll();
  _socketManager->Close();
  _socketManager.reset();
}
