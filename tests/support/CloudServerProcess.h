#pragma once
// The real cloud-server program started as a child with "--port 0"; the port it bound is read from
// the line it prints first. Killed (SIGKILL) when the object goes, unless stopped before.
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

class CloudServerProcess {
 public:
  CloudServerProcess(const std::filesystem::path& program, const std::filesystem::path& data,
                     const std::filesystem::path& content = {}) {
    std::vector<std::string> args = {program.string(), "--port", "0", "--data", data.string()};
    if (!content.empty()) {
      args.push_back("--content");
      args.push_back(content.string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; text.find('\n') == std::string::npos && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    auto colon = text.rfind(':');
    if (colon != std::string::npos) _port = std::atoi(text.c_str() + colon + 1);
  }
  ~CloudServerProcess() { Stop(SIGKILL); }
  CloudServerProcess(const CloudServerProcess&) = delete;
  CloudServerProcess& operator=(const CloudServerProcess&) = delete;

  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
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
};

}  // namespace testsupport
