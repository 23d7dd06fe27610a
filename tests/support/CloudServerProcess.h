#pragma once
// The real cloud-server program started as a child with "--port 0"; the port it bound is read from
// the line it prints first ("cloud-server listening on ..."). Killed (SIGKILL) when the object
// goes, unless stopped before. Extra arguments (a testing fault point) and environment entries
// (settings as GAME_... variables) may be given.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Where the build puts the program, next to the test binaries' folder.
inline std::filesystem::path CloudServerProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "cloud-server";
}
// The exchange the wallet pays out to; started with CloudServerProcess and its banner.
inline std::filesystem::path ExchangeServerProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "exchange-server";
}
constexpr const char* ExchangeServerBanner = "exchange-server listening on";

class CloudServerProcess {
 public:
  CloudServerProcess(const std::filesystem::path& program, const std::filesystem::path& data,
                     const std::filesystem::path& content = {}, std::vector<std::string> extraArgs = {},
                     std::vector<std::string> extraEnv = {}, const std::string& banner = "cloud-server listening on") {
    std::vector<std::string> args = {program.string(), "--port", "0", "--data", data.string()};
    if (!content.empty()) {
      args.push_back("--content");
      args.push_back(content.string());
    }
    for (auto& a : extraArgs) args.push_back(a);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (auto& e : extraEnv) env.push_back(e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&_pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    _out = out[0];
    std::string line = WaitForLine(banner, 20);
    auto colon = line.rfind(':');
    if (colon != std::string::npos) _port = std::atoi(line.c_str() + colon + 1);
  }
  ~CloudServerProcess() {
    Stop(SIGKILL);
    if (_out >= 0) ::close(_out);
  }
  CloudServerProcess(const CloudServerProcess&) = delete;
  CloudServerProcess& operator=(const CloudServerProcess&) = delete;

  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  // The next line the program prints that starts with `prefix`; empty after `seconds` or when the
  // program ended.
  std::string WaitForLine(const std::string& prefix, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      for (auto nl = _pending.find('\n'); nl != std::string::npos; nl = _pending.find('\n')) {
        std::string line = _pending.substr(0, nl);
        _pending.erase(0, nl + 1);
        if (line.rfind(prefix, 0) == 0) return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (_out < 0 || left.count() <= 0) return {};
      pollfd p{_out, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char buffer[256];
      ssize_t n = ::read(_out, buffer, sizeof buffer);
      if (n <= 0) return {};
      _pending.append(buffer, static_cast<size_t>(n));
    }
  }

  // Sends a signal without waiting (SIGSTOP: the program stops answering; SIGCONT: it goes on).
  void Signal(int signal) {
    if (_pid > 0) ::kill(_pid, signal);
  }

  // Sends the signal and waits; the exit status, or -1 when it did not exit by itself.
  int Stop(int signal) {
    if (_pid <= 0) return -1;
    ::kill(_pid, signal);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = -1;
  int _port = 0;
  int _out = -1;
  std::string _pending;
};

}  // namespace testsupport
