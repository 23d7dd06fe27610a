#pragma once
// A real program started as a child for a test: backend-server, the npm presence peer. The port it
// bound is read from the first line it prints ("... listening on http://127.0.0.1:PORT"). Killed
// when the object goes, unless stopped before. Started() is false when the program is missing or
// printed no port: the test then fails, it never skips.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> args) : _args(std::move(args)) { Start(); }
  ~ChildProcess() { Stop(SIGKILL); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return _pid > 0 && _port > 0; }
  int Port() const { return _port; }
  const std::string& FirstLine() const { return _firstLine; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
  // Sends the signal and waits; the exit status, or -1 when it did not exit by itself.
  int Stop(int signal = SIGTERM) {
    if (_pid <= 0) return -1;
    ::kill(_pid, signal);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Starts the same program again (a restarted server gets a new port when asked for port 0).
  void Restart() {
    Stop(SIGKILL);
    Start();
  }

  // The program beside the test binaries' build folder (build/app/NAME).
  static std::filesystem::path BuiltProgram(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / name;
  }
  // The first "node" on PATH; empty when there is none.
  static std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= all.size();) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      std::filesystem::path candidate = std::filesystem::path(all.substr(start, end - start)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      start = end + 1;
    }
    return {};
  }

 private:
  void Start() {
    _port = 0;
    _firstLine.clear();
    if (_args.empty() || ::access(_args[0].c_str(), X_OK) != 0) return;
    std::vector<char*> argv;
    for (auto& a : _args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&_pid, _args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') _firstLine += c;
    ::close(out[0]);
    auto colon = _firstLine.rfind(':');
    if (colon != std::string::npos) _port = std::atoi(_firstLine.c_str() + colon + 1);
  }

  std::vector<std::string> _args;
  pid_t _pid = -1;
  int _port = 0;
  std::string _firstLine;
};

// The npm presence peer (tests/peers/presence, installed by scripts/bootstrap).
inline std::vector<std::string> PresencePeerArgs(const std::string& key, const std::string& warning = "") {
  const std::filesystem::path dir = std::filesystem::path(GAME_SOURCE_DIR) / "tests" / "peers" / "presence";
  std::vector<std::string> args = {
      ChildProcess::FindOnPath("node"), (dir / "presence-peer.js").string(), "--port", "0", "--key", key};
  if (!warning.empty()) {
    args.push_back("--warning");
    args.push_back(warning);
  }
  return args;
}

inline std::string PresencePeerMissing() {
  const std::filesystem::path dir = std::filesystem::path(GAME_SOURCE_DIR) / "tests" / "peers" / "presence";
  if (ChildProcess::FindOnPath("node").empty()) return "node is not installed (run scripts/bootstrap)";
  if (!std::filesystem::exists(dir / "node_modules" / "socket.io"))
    return "the npm socket.io peer is not installed in " + dir.string() + " (run scripts/bootstrap)";
  return {};
}

}  // namespace testsupport
