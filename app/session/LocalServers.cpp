/*
 * Fills the gaps in the settings before the app connects: for each of the backend and presence
 * URLs that is not set, it starts a local server and then writes that server's URL into the
 * settings. Credentials go into the settings first, because both sides read them from there. A
 * server that fails to start leaves its URL unset and prints a line, in most cases with the
 * reason, and the app goes on without it. The two starts are independent, and stopping can be
 * repeated without effect.
 */
#include "app/session/LocalServers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "common/AppConstants.h"
#include "platform/engine/Application.h"
#include "platform/engine/Json.h"
#include "platform/engine/PrivateFiles.h"
#include "server/BackendServer.h"
#include "services/OrbelFabEndPointsSettings.h"
#include "services/PlayerProof.h"
#include "services/SocketManager.h"

extern char** environ;

namespace {

// Gives 64 hex digits: 32 draws, each cut to its low byte and printed as two digits, so 7 becomes
// "07". The buffer holds those two digits and the closing null.
std::string RandomKey() {
  std::random_device device;
  std::string out;
  for (int i = 0; i < 32; ++i) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(device() & 0xFF));
    out += buf;
  }
  return out;
}

// The local servers' credentials, made on the first run and read on every later one.
engine::Json Credentials() {
  const auto path = engine::Application::DataPath() / "local-services.json";
  engine::Json stored = engine::Json::object();
  if (std::ifstream in(path); in) {
    try {
      stored = engine::Json::parse(in);
    } catch (const std::exception&) {
      std::fprintf(stderr, "game: %s is not JSON; new local credentials are made\n", path.string().c_str());
      stored = engine::Json::object();
    }
  }
  // Valid JSON that is not an object, such as a list, is replaced too, since the key lookups below
  // need an object.
  if (!stored.is_object()) stored = engine::Json::object();
  bool changed = false;
  for (const char* key :
       {GromvarConstants::AppConstants::BackendSecretKey, GromvarConstants::AppConstants::BackendPasswordKey,
        PlayerProof::ServiceKeySetting, SocketManager::SharedKeySettingKey})
    if (!stored.contains(key) || !stored[key].is_string() || stored[key].get<std::string>().empty()) {
      // A key that is missing, not text or empty is made anew, while the others keep their stored
      // value. One damaged entry therefore does not change the rest.
      stored[key] = RandomKey();
      changed = true;
    }
  for (auto [key, value] : {std::pair{GromvarConstants::AppConstants::BackendClientIdKey, "local-game"},
                            std::pair{GromvarConstants::AppConstants::BackendUserNameKey, "service@localhost"}})
    if (!stored.contains(key) || !stored[key].is_string()) {
      stored[key] = value;
      changed = true;
    }
  if (changed) {
    engine::PrivateFiles::Restrict(path);
    // The stream is a temporary that closes at the end of this statement, so the second Restrict
    // call acts on the finished file.
    std::ofstream(path, std::ios::trunc) << stored.dump(2);
    engine::PrivateFiles::Restrict(path);
  }
  return stored;
}

// A setting the player did not set takes the local credential.
void Default(const engine::Json& credentials, const char* key) {
  // A value already in the settings wins. The key must be one that Credentials() fills, because
  // at() throws on a missing one.
  if (!engine::Settings::Find(key)) engine::Settings::Set(key, credentials.at(key).get<std::string>());
}

}  // namespace

// Defined here and not in the header, where BackendServer is only declared: the unique_ptr member
// needs the full type to destroy it.
LocalServers::LocalServers() = default;
LocalServers::~LocalServers() { Stop(); }

std::string LocalServers::PresencePeerScript() {
  return engine::Settings::GetString("presence.localPeer", (engine::Application::ContentPath().parent_path() / "tests" /
                                                            "peers" / "presence" / "presence-peer.js")
                                                               .string());
}

void LocalServers::StartMissing() {
  StartBackend();
  StartPresence();
}

void LocalServers::StartBackend() {
  if (auto url = engine::Settings::Find(OrbelFabEndPointsSettings::UrlSettingKey)) {
    std::printf("Backend: %s (setting backend.url)\n", url->c_str());
    return;
  }
  const engine::Json credentials = Credentials();
  for (const char* key :
       {GromvarConstants::AppConstants::BackendClientIdKey, GromvarConstants::AppConstants::BackendSecretKey,
        GromvarConstants::AppConstants::BackendUserNameKey, GromvarConstants::AppConstants::BackendPasswordKey})
    Default(credentials, key);
  // One proof key for both sides: the cloud service signs the player's proof, the backend checks it.
  Default(credentials, PlayerProof::ServiceKeySetting);
  // Copied from the settings and not from the credentials, so a service key the player set reaches
  // the backend side as well.
  if (!engine::Settings::Find(PlayerProof::BackendKeySetting))
    engine::Settings::Set(PlayerProof::BackendKeySetting,
                          engine::Settings::GetString(PlayerProof::ServiceKeySetting, ""));
  // FromSettings() comes after the defaults above, so that the configuration can pick them up.
  _backend = std::make_unique<BackendServer>(BackendServer::Config::FromSettings());
  std::string error;
  const auto folder = engine::Application::DataPath() / "backend";
  if (!_backend->Open(folder, &error)) {
    std::printf("Backend: the local backend cannot open %s: %s; the leaderboards stay empty\n", folder.string().c_str(),
                error.c_str());
    _backend.reset();
    return;
  }
  if (_backend->Start(0) < 0) {
    std::printf("Backend: the local backend found no loopback port; the leaderboards stay empty\n");
    _backend.reset();
    return;
  }
  // Set only once the server runs. A later StartBackend() finds this URL and returns early instead
  // of starting a second server.
  engine::Settings::Set(OrbelFabEndPointsSettings::UrlSettingKey, _backend->Url() + "/");
  std::printf("Backend: local, in this process at %s\n", _backend->Url().c_str());
}

void LocalServers::StartPresence() {
  if (auto url = engine::Settings::Find(SocketManager::UrlSettingKey)) {
    std::printf("Presence: %s (setting presence.url)\n", url->c_str());
    return;
  }
  const engine::Json credentials = Credentials();
  Default(credentials, SocketManager::SharedKeySettingKey);
  const std::string script = PresencePeerScript();
  std::string node;
  // Takes the first PATH folder with an executable node, as a shell would, and skips empty
  // entries.
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty() && ::access((dir + "/node").c_str(), X_OK) == 0) {
        node = dir + "/node";
        break;
      }
  }
  if (node.empty() || ::access(script.c_str(), R_OK) != 0) {
    std::printf("Presence: no local presence server (%s); the online count stays empty\n",
                node.empty() ? "node is not installed: run scripts/bootstrap" : ("no " + script).c_str());
    return;
  }
  const std::string key = engine::Settings::GetString(SocketManager::SharedKeySettingKey, "");
  std::vector<std::string> args = {node, script, "--port", "0", "--key", key};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged and alive until the spawn
  // call returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, which is how its port line reaches
  // this process.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  if (posix_spawn(&pid, node.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // Stored before the port is known, so StopPresence() can end the child and close the pipe when
  // the start fails.
  _presencePid = pid;
  _presenceOut = out[0];
  // The first line names the port: "... listening on http://127.0.0.1:PORT", within 10 s.
  std::string line;
  pollfd watch{_presenceOut, POLLIN, 0};
  // Reads one byte at a time up to the line end; the 10000 ms limit starts again with each byte. A
  // failed spawn skips the loop and leaves the line empty.
  while (pid > 0 && ::poll(&watch, 1, 10000) > 0) {
    char c;
    if (::read(_presenceOut, &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  ::fcntl(_presenceOut, F_SETFL, ::fcntl(_presenceOut, F_GETFL) | O_NONBLOCK);
  const auto colon = line.rfind(':');
  const int port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
  if (port <= 0) {
    std::printf("Presence: the local presence server did not start (%s)\n", line.empty() ? "no output" : line.c_str());
    // Only the presence child goes: the backend started before it keeps serving.
    StopPresence();
    return;
  }
  engine::Settings::Set(SocketManager::UrlSettingKey, "http://127.0.0.1:" + std::to_string(port));
  std::printf("Presence: local, pid %d at http://127.0.0.1:%d\n", static_cast<int>(pid), port);
}

void LocalServers::Stop() {
  if (_backend) {
    _backend->Stop();
    _backend.reset();
  }
  StopPresence();
}

void LocalServers::StopPresence() {
  // The wait after the signal reaps the child, so no zombie process stays behind. The fields go
  // back to -1, which makes a second call do nothing.
  if (_presencePid > 0) {
    ::kill(_presencePid, SIGTERM);
    int status = 0;
    ::waitpid(_presencePid, &status, 0);
    _presencePid = -1;
  }
  // Closed after the child has ended, so the child does not write into a pipe without a reader.
  if (_presenceOut >= 0) {
    ::close(_presenceOut);
    _presenceOut = -1;
  }
}
