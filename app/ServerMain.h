#pragma once
// The start-up the local HTTP servers (backend-server, exchange-server) share: the same options
// (--port N --data DIR [--testing], --help) and the same run until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <pthread.h>

namespace servermain {

struct Options {
  int Port = -1;
  std::string Data;
  bool Testing = false;
};

// Reads the options. Returns -1 when the program goes on; otherwise the exit code (0 after --help
// printed the usage, 2 after a wrong option was reported with the usage).
int Parse(const char* program, const char* usage, int argc, char** argv, Options& out);

// After the server's Open: blocks the stop signals (every thread started later inherits the mask),
// binds 127.0.0.1:port, prints "<program> listening on URL" and serves until a stop signal. Returns
// the exit code.
template <class Server>
int Serve(const char* program, Server& server, int port) {
  // SIGINT and SIGTERM are taken by a thread of their own.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (server.Bind(port) < 0) {
    std::fprintf(stderr, "%s: cannot bind 127.0.0.1:%d\n", program, port);
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  std::printf("%s listening on %s\n", program, server.Url().c_str());
  std::fflush(stdout);
  server.Listen();
  // Wakes the signal-waiting stopper thread so it can be joined.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  return 0;
}

}  // namespace servermain
