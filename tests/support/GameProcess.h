#pragma once
// The real `game` program run as a child: its output (stdout and stderr together) and how it ended.
// Settings come from the environment given; a run longer than the limit is killed (SIGKILL).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct GameRun {
  bool Started = false;
  bool Killed = false;  // still running at the limit
  int ExitCode = -1;    // when it exited by itself
  std::string Output;
};

// build/app/game beside this test binary's folder.
inline std::filesystem::path GameProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "game";
}

inline GameRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env, double limitSeconds) {
  GameRun run;
  std::vector<std::string> argStore = {GameProgram().string()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  envStore.insert(envStore.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (!spawned) {
    ::close(out[0]);
    return run;
  }
  run.Started = true;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      run.Killed = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the program closed its output: it is ending
    run.Output.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!run.Killed && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace testsupport
