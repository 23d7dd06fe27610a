// cloud-server: the local cloud player services over HTTP on 127.0.0.1, for a client in another
// process (setting "cloud.url" = http://127.0.0.1:<port>). `cloud-server --help` lists the options,
// the limits and their settings.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/PrivateFiles.h"
#include "server/GameServerFunctions.h"
#include "server/WalletFunctions.h"
#include "server/WheelFunctions.h"

namespace {
const char* const kUsage =
    "usage: cloud-server --port N --data DIR [--content DIR] [--hold-at inside|committed:FUNCTION]\n"
    "                    [--testing-clock] [--testing-pay-ids] [--testing-seed]\n"
    "\n"
    "Serves the local cloud player services on 127.0.0.1:N from DIR/cloud.db.\n"
    "  --hold-at          testing fault point: every call of FUNCTION stops inside its transaction or\n"
    "                     after its commit, prints \"held FUNCTION inside|committed\" and waits to be killed\n"
    "  --testing-clock    the service's time is the wall clock plus an offset kept in DIR/testing_clock;\n"
    "                     POST /testing/clock {\"advanceSeconds\": S} moves it on (testing only)\n"
    "  --testing-pay-ids  every pay id of the exchange's form counts as verified (testing only; without\n"
    "                     it the exchange of exchange.url verifies them)\n"
    "  --testing-seed     \"seedTestingDollars\" seeds dollars and piggy banks (testing only)\n"
    "\n"
    "Limits (settings, as GAME_<KEY> environment variables with dots as underscores, or settings.json):\n"
    "  request body              8 MiB (413), JSON nesting 64 levels (400)\n"
    "  cloud.server.readSeconds  10    a whole request must arrive within this of its first byte\n"
    "  cloud.server.idleSeconds  5     a kept-alive connection waits this long for its next request\n"
    "  cloud.server.threads      64    workers\n"
    "  cloud.server.queueLength  64    connections waiting for a worker; past it 503 at once\n"
    "  cloud.signIn.anonymousPerHour 20  new anonymous players per source address and hour (429)\n"
    "  cloud.session.lifetimeSeconds 3600\n"
    "  cloud.analytics.maxEventBytes 4096\n"
    "  cloud.caps.<balance>.perCall / .perDay   credit caps (dollars 50 / 100, trophies 1000 / 5000)\n"
    "  cloud.match.<Mode>.minSeconds            least length of a counted match (Hunt, Coop 90,\n"
    "                                           BounterHunter 210, SurvivorIO, IntroTutorial 30)\n"
    "  cloud.match.<Mode>.creditFullSeconds     length at which a match's dollar cap is reached\n"
    "  cloud.match.<Mode>.maxTrophies / .maxBattleTokens / .grantPeriodSeconds   grants per match\n"
    "  cloud.match.maxPerDay                    match starts per player and 24 hours\n"
    "  exchange.url, exchange.partnerKey        the exchange the wallet pays out to (exchange-server)\n"
    "  exchange.timeoutSeconds       10         a call to it without an answer in this time leaves\n"
    "                                           a transfer pending, sent again at start and on the\n"
    "                                           player's next authenticateUser or transferRequest\n";

// For wrong arguments: stderr and exit code 2, while --help prints the same text to stdout and
// exits with 0.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The testing fault point: "inside:name" or "committed:name".
bool InstallHold(cloud::FunctionRegistry& registry, const std::string& spec) {
  auto colon = spec.find(':');
  // Refuses a spec without a colon or with nothing after it: in "inside:" the colon is at 6 and
  // the size is 7.
  if (colon == std::string::npos || colon + 1 >= spec.size()) return false;
  std::string where = spec.substr(0, colon), function = spec.substr(colon + 1);
  if (where != "inside" && where != "committed") return false;
  // Only the two accepted words get this far, so whatever is not "inside" is "committed".
  cloud::HoldPoint point = where == "inside" ? cloud::HoldPoint::InsideTransaction : cloud::HoldPoint::AfterCommit;
  engine::Debug::LogWarning("cloud-server holds every call of {0} {1} its commit (testing only)", function,
                            where == "inside" ? "before" : "after");
  // Captured by value, because the hook runs after this function has returned.
  registry.SetHoldHook([function, point, where](const std::string& name, cloud::HoldPoint at) {
    // Other functions, and the other point of the same function, go on without a stop.
    if (name != function || at != point) return;
    std::printf("held %s %s\n", name.c_str(), where.c_str());
    // Output to a pipe is buffered, so without the flush a waiting test would not see the line
    // while the call is held.
    std::fflush(stdout);
    // Parks the calling thread; the call goes on after five minutes if the process is still alive.
    std::this_thread::sleep_for(std::chrono::minutes(5));
  });
  return true;
}

int64_t WallMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The testing clock: wall time plus an offset that only grows, kept in a file so a killed and
// restarted server goes on from where it was.
class TestingClock {
 public:
  // A file that is absent, unreadable or holds no positive number leaves the offset at 0, which is
  // plain wall time.
  explicit TestingClock(std::filesystem::path file) : _file(std::move(file)) {
    std::ifstream in(_file);
    long long offset = 0;
    if (in >> offset && offset > 0) _offsetMs = offset;
  }
  // Worked out afresh on each call, so time also runs on between two advances.
  engine::DateTime Now() const { return engine::DateTime::FromUnixMilliseconds(WallMilliseconds() + _offsetMs); }
  bool Advance(double seconds) {
    // Written as a negated range so that NaN is refused too. One call can move the clock by at
    // most 400 days, which is 34560000 seconds.
    if (!(seconds >= 0 && seconds <= 400 * 86400.0)) return false;
    // Fractions below a millisecond are cut off: 1.5 seconds adds 1500, 0.0004 adds 0.
    _offsetMs += static_cast<int64_t>(seconds * 1000);
    // The file holds the total offset, not the last step, so each write replaces the old content.
    std::ofstream out(_file, std::ios::trunc);
    out << _offsetMs.load();
    // Pushes the buffered text out first, so that a failed write shows in the stream state
    // returned below.
    out.flush();
    return static_cast<bool>(out);
  }

 private:
  std::filesystem::path _file;
  // Atomic because one thread may read the time while another advances it.
  std::atomic<int64_t> _offsetMs{0};
};

// Accepts every pay id of the exchange's form: the stand-in for tests until an exchange exists.
class TestingPayIds : public PayIdVerifier {
 public:
  // Judges the form of the pay id alone and ignores the first argument.
  Verdict Verify(const std::string&, const std::string& payId) override {
    return WalletFunctions::IsPayIdForm(payId) ? Verdict::Verified : Verdict::Unknown;
  }
};
}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  std::string data, content, hold;
  bool testingClock = false, testingPayIds = false, testingSeed = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The three testing switches take no value, so they are handled before the check that another
    // argument follows.
    if (a == "--testing-clock") {
      testingClock = true;
      continue;
    }
    if (a == "--testing-pay-ids") {
      testingPayIds = true;
      continue;
    }
    if (a == "--testing-seed") {
      testingSeed = true;
      continue;
    }
    // Everything from here on needs a value, so this guards each ++i below. An unknown word at the
    // end of the line stops here as well.
    if (i + 1 >= argc) return Usage();
    if (a == "--port")
      port = std::atoi(argv[++i]);
    else if (a == "--data")
      data = argv[++i];
    else if (a == "--content")
      content = argv[++i];
    else if (a == "--hold-at")
      hold = argv[++i];
    else
      return Usage();
  }
  // The port starts at -1, so leaving out --port fails the same test as a number out of range.
  if (port < 0 || port > 65535 || data.empty()) return Usage();

  engine::Application::SetDataPath(data);
  if (!content.empty()) engine::Application::SetContentPath(content);

  cloud::LocalServiceOptions options;
  options.DataDirectory = data;
  // Reads the content path, so it has to come after --content has been applied.
  options.RemoteConfigDirectory = engine::Application::ContentPath() / "remote_config";
  // Nothing steps the engine clock here: server time is the wall clock (or the testing clock).
  std::shared_ptr<TestingClock> clock;
  // Without the switch the pointer stays null, which later also keeps the clock's route from being
  // added.
  if (testingClock) {
    // The service has not been opened yet, and the clock could not write its file into a directory
    // that does not exist.
    engine::PrivateFiles::CreateDirectory(data);
    clock = std::make_shared<TestingClock>(std::filesystem::path(data) / "testing_clock");
    engine::Debug::LogWarning("cloud-server runs on a testing clock (testing only)");
    // The closure shares ownership, so the clock lives as long as the options or a copy of them
    // can call it.
    options.Clock = [clock] { return clock->Now(); };
  } else {
    options.Clock = [] { return engine::DateTime::FromUnixMilliseconds(WallMilliseconds()); };
  }
  // Declared before the HTTP server that uses it, and therefore destroyed after it.
  cloud::LocalCloudService service(options);
  std::string error;
  if (!service.Open(&error)) return 1;
  // The game's own functions: saves, claims, bank and dollar changes, refresh timers, server time.
  GameServerFunctions::Install(service.Functions());
  // Needs the service's function registry, so a malformed spec is found only here, after the
  // service has opened.
  if (!hold.empty() && !InstallHold(service.Functions(), hold)) return Usage();
  if (testingSeed) {
    engine::Debug::LogWarning("cloud-server seeds dollars and piggy banks for tests (testing only)");
    WheelFunctions::AllowTestingSeed(true);
  }
  if (testingPayIds) {
    engine::Debug::LogWarning("cloud-server takes every well-formed pay id as verified (testing only)");
    // Set before the server listens and the resend thread starts, so both find this verifier in
    // place.
    WalletFunctions::SetPayIdVerifier(std::make_shared<TestingPayIds>());
  }

  // SIGINT and SIGTERM are taken by a thread of their own, never by a handler that could interrupt
  // a write; every thread started from here on inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A blocked signal stays pending until sigwait takes it, so one that arrives before the stopper
  // runs is not lost. Unblocked, its default action would end the process at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  cloud::CloudHttpServer server(service);
  if (clock)
    server.SetTestingHandler("/testing/clock", [clock](const engine::Json& body) {
      cloud::ServiceResponse r;
      auto it = body.find("advanceSeconds");
      // The tests run left to right, and the last one moves the clock: {"advanceSeconds": 90} adds
      // 90000 ms. A missing, non-numeric or out-of-range value leaves the offset alone.
      if (it == body.end() || !it->is_number() || !clock->Advance(it->get<double>())) {
        r.Status = 400;
        r.Body = {{"error", "advanceSeconds must be a number of seconds from 0"}, {"code", "BadRequest"}};
        return r;
      }
      // Answers with the time after the move, in Unix milliseconds.
      r.Body = {{"now", clock->Now().UnixMilliseconds()}};
      return r;
    });
  // The last early return. It must stay ahead of the threads below, because destroying a
  // std::thread that is still joinable terminates the program.
  if (server.Bind(port) < 0) return 1;
  // Captures the signal set and the server by reference, which holds because the thread is joined
  // before main returns.
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Runs on an ordinary thread, so it is not bound by the limits on what a signal handler may
    // call.
    server.Stop();
  });
  std::printf("cloud-server listening on %s\n", server.Url().c_str());
  // A parent process reading through a pipe can wait for this line, so it has to leave the buffer
  // before Listen blocks.
  std::fflush(stdout);
  // Transfers a stop left without the exchange's answer go again, beside the requests.
  std::thread resend([&service] { WalletFunctions::ResendPendingTransfers(service); });
  server.Listen();
  // The thread uses the service by reference, so it must end before the service is destroyed;
  // shutdown waits for it.
  resend.join();
  // Wakes the stopper (it waits in sigwait for this signal) if the server ended by itself.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  // If the stopper had already taken a stop signal, the extra one stays blocked in that thread and
  // has no effect. The join comes after pthread_kill because the handle is valid only until then.
  stopper.join();
  return 0;
}
