/*
 * Speaks Socket.IO over a text transport, with its state split between two threads. Open, Close
 * and the socket's sender post work to the transport thread, where Core keeps the protocol state.
 * Received text travels from OnText to OnSocketPacket, and Deliver carries the results back to the
 * socket on the main thread. Counters captured by each callback tell whether it still belongs to
 * the current connection.
 */
#include "platform/socketio/Manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/Dispatcher.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/Url.h"
#include "platform/socketio/WebSocketTransport.h"

namespace sio {

// Deliveries waiting on the main thread hold a weak pointer and do nothing once the manager is
// gone. Callbacks on the transport thread use the raw pointer, which is valid because the
// manager's destructor stops the transport before the core is released.
struct Manager::Core {
  // Fixed at construction.
  WebSocketEndpoint Endpoint;
  std::string UrlError;
  Options Opts;
  std::unique_ptr<WebSocketTransport> Transport;

  // Main thread.
  Socket* Target = nullptr;
  uint64_t MainEpoch = 0;

  // Transport thread.
  uint64_t Epoch = 0;  // follows MainEpoch: both count Open and Close calls in the same order
  // Raised by each new connection and by Close; a callback that captured an older number is
  // ignored.
  uint64_t Attempt = 0;
  bool Wanted = false;
  bool EngineOpen = false;
  bool Connected = false;
  int FailedAttempts = 0;
  // Timers are not cancelled. Each new arming raises this number, which turns the earlier timers
  // into no-ops.
  uint64_t PingArm = 0;
  double PingWaitSeconds = 45;
  // Packets emitted while a connection is wanted but not yet made. They survive failed attempts
  // and are discarded by Close.
  std::vector<std::string> Pending;
  std::mt19937 Rng{std::random_device{}()};
  std::weak_ptr<Core> Self;

  // Runs fn(socket) on the main thread unless Open or Close was called since.
  template <class F>
  void Deliver(F fn) {
    // The epoch is read here on the transport thread and compared on the main thread. An event
    // posted at epoch 1 is dropped once Close has raised MainEpoch to 2, even if the transport
    // thread has not reached that Close yet.
    engine::Dispatcher::Post([weak = Self, epoch = Epoch, fn = std::move(fn)] {
      auto core = weak.lock();
      if (!core || !core->Target || core->MainEpoch != epoch) return;
      fn(*core->Target);
    });
  }

  void StartAttempt() {
    const uint64_t attempt = ++Attempt;
    EngineOpen = false;
    WebSocketTransport::Handlers handlers;
    handlers.Text = [this, attempt](std::string text) {
      if (attempt == Attempt) OnText(text);
    };
    handlers.Closed = [this, attempt](std::string reason) {
      if (attempt == Attempt) OnClosed(reason);
    };
    Transport->Connect(Endpoint, std::move(handlers));
  }

  void ArmPing() {
    const uint64_t arm = ++PingArm, attempt = Attempt;
    Transport->After(PingWaitSeconds, [this, arm, attempt] {
      // Closing leads to OnClosed for the same attempt, and that schedules the reconnection.
      if (arm == PingArm && attempt == Attempt && EngineOpen) Transport->Close();
    });
  }

  void OnText(const std::string& text) {
    if (text.empty()) return;
    switch (text[0]) {
      case '0': {  // open: {"sid", "pingInterval", "pingTimeout", ...}
        // With exceptions off, malformed JSON gives a value that is not an object, and the
        // previous ping wait stays in use.
        auto open = nlohmann::json::parse(text.substr(1), nullptr, false);
        if (open.is_object()) {
          const double interval = open.value("pingInterval", 25000.0), timeout = open.value("pingTimeout", 20000.0);
          // Milliseconds to seconds: 25000 and 20000 give 45.
          PingWaitSeconds = (interval + timeout) / 1000.0;
        }
        EngineOpen = true;
        ArmPing();
        // '4' is an Engine.IO message and '0' the Socket.IO connect packet inside it. The socket
        // counts as connected only when the server answers with its own "40".
        Transport->Send("40");
        break;
      }
      case '1':  // the server closes the engine connection
        Transport->Close();
        break;
      case '2':  // ping
        Transport->Send("3");
        ArmPing();
        break;
      case '4':
        OnSocketPacket(text.substr(1));
        break;
      default:
        break;
    }
  }

  void OnSocketPacket(const std::string& packet) {
    if (packet.empty()) return;
    std::string body = packet.substr(1);
    // Only the default namespace is joined; a packet of another one starts with "/name,".
    if (!body.empty() && body[0] == '/') return;
    switch (packet[0]) {
      case '0': {
        auto reply = nlohmann::json::parse(body, nullptr, false);
        std::string sid = reply.is_object() && reply.contains("sid") && reply["sid"].is_string()
                              ? reply["sid"].get<std::string>()
                              : std::string();
        Connected = true;
        // Reset only here, not when the engine opens, so a server that accepts connections but
        // never admits the client still gets growing delays.
        FailedAttempts = 0;
        for (auto& p : Pending) Transport->Send(std::move(p));
        Pending.clear();
        Deliver([sid](Socket& s) { s.DeliverConnect(sid); });
        break;
      }
      case '1':  // the server let us go: no reconnection
        // Both flags are cleared before the close is reported: with Wanted still set OnClosed
        // would reconnect, and with Connected set it would deliver a second disconnect.
        Wanted = false;
        if (Connected) Deliver([](Socket& s) { s.DeliverDisconnect(); });
        Connected = false;
        Transport->Close();
        break;
      case '2': {
        // For the body 12["news",{"a":1}] the digits are skipped, the name is "news" and the value
        // is the text {"a":1}. Arguments after the second are ignored.
        size_t start = 0;
        while (start < body.size() && std::isdigit(static_cast<unsigned char>(body[start]))) ++start;  // ack id
        auto args = nlohmann::json::parse(body.substr(start), nullptr, false);
        if (!args.is_array() || args.empty() || !args[0].is_string()) return;
        std::string name = args[0].get<std::string>();
        std::string value;
        if (args.size() > 1) value = args[1].is_string() ? args[1].get<std::string>() : args[1].dump();
        Deliver([name = std::move(name), value = std::move(value)](Socket& s) { s.DeliverEvent(name, value); });
        break;
      }
      case '4': {  // the server refused the connection (its middleware): no reconnection
        auto reply = nlohmann::json::parse(body, nullptr, false);
        std::string message = reply.is_object() && reply.contains("message") && reply["message"].is_string()
                                  ? reply["message"].get<std::string>()
                                  : std::string("connection refused by the server");
        Wanted = false;
        Deliver([message](Socket& s) { s.DeliverError(message); });
        Transport->Close();
        break;
      }
      default:
        break;
    }
  }

  void OnClosed(const std::string& reason) {
    const bool wasConnected = Connected;
    Connected = false;
    EngineOpen = false;
    // Losing a joined connection is a disconnect; a failed attempt is an error with its reason.
    // When the connection is no longer wanted, neither is delivered.
    if (wasConnected)
      Deliver([](Socket& s) { s.DeliverDisconnect(); });
    else if (Wanted)
      Deliver([reason](Socket& s) { s.DeliverError(reason); });
    if (!Wanted || !Opts.Reconnection) return;
    ++FailedAttempts;
    // With the defaults, failures 1, 2 and 3 give 1, 2 and 4 seconds, and the fourth gives 8,
    // which is cut to 5. Jitter is added before the cut, so the third wait lies between 2 and 5
    // seconds. The exponent stops at 16 to keep the number bounded.
    double delay = Opts.ReconnectionDelaySeconds * std::pow(2.0, std::min(FailedAttempts - 1, 16));
    if (Opts.RandomizationFactor > 0) {
      std::uniform_real_distribution<double> jitter(-Opts.RandomizationFactor, Opts.RandomizationFactor);
      delay += delay * jitter(Rng);
    }
    delay = std::clamp(delay, 0.0, std::max(Opts.ReconnectionDelayMaxSeconds, 0.0));
    const uint64_t attempt = Attempt, epoch = Epoch;
    Transport->After(delay, [this, attempt, epoch] {
      if (Wanted && attempt == Attempt && epoch == Epoch) StartAttempt();
    });
  }
};

namespace {
std::string QueryText(const Options& options) {
  std::string q = "EIO=4&transport=websocket";
  for (auto& [k, v] : options.Query)
    q += "&" + http::FormEncoding::EncodeComponent(k) + "=" + http::FormEncoding::EncodeComponent(v);
  return q;
}
}  // namespace

Manager::Manager(std::string url, Options options) : Manager(std::move(url), std::move(options), nullptr) {}

Manager::Manager(std::string url, Options options, std::unique_ptr<WebSocketTransport> transport)
    : _core(std::make_shared<Core>()) {
  Core& c = *_core;
  c.Self = _core;
  c.Opts = std::move(options);
  c.Transport = transport ? std::move(transport) : MakeWebSocketTransport();
  c.Target = &_socket;
  bool tls = false;
  // Mapped to the http schemes before parsing, so a single comparison with "https" decides on TLS.
  if (url.rfind("ws://", 0) == 0) {
    url = "http://" + url.substr(5);
  } else if (url.rfind("wss://", 0) == 0) {
    url = "https://" + url.substr(6);
  }
  auto parsed = http::Url::Parse(url);
  if (!parsed) {
    c.UrlError = "not an absolute http(s) or ws(s) URL";
  } else {
    tls = parsed->Scheme == "https";
    std::string path = c.Opts.Path.empty() ? "/socket.io/" : c.Opts.Path;
    if (path.front() != '/') path.insert(path.begin(), '/');
    c.Endpoint = WebSocketEndpoint{tls, parsed->Host, parsed->Port, path + "?" + QueryText(c.Opts)};
  }
  // An event "chat" with "hi" becomes 42["chat","hi"]. Whether to send or hold it is decided on
  // the transport thread, where Connected and Wanted live; if neither is set, the packet is
  // dropped.
  _socket.SetSender([core = _core.get()](const std::string& event, const std::string& text) {
    std::string packet = "42" + nlohmann::json::array({event, text}).dump();
    core->Transport->After(0, [core, packet = std::move(packet)]() mutable {
      if (core->Connected)
        core->Transport->Send(std::move(packet));
      else if (core->Wanted)
        core->Pending.push_back(std::move(packet));
    });
  });
  // Comes last because Open needs the endpoint, the URL error and the transport.
  if (c.Opts.AutoConnect) Open();
}

Manager::~Manager() {
  // Close queues the goodbye first, then Stop lets it go out and joins the thread. A disconnect
  // handler can still run inside this call.
  Close();
  _core->Target = nullptr;
  _core->Transport->Stop();
}

const std::string& Manager::UrlError() const { return _core->UrlError; }

void Manager::Open() {
  Core* core = _core.get();
  ++core->MainEpoch;
  if (!core->UrlError.empty()) {
    const std::string error = core->UrlError;
    // Posted rather than called, so handlers registered right after construction still receive the
    // error.
    engine::Dispatcher::Post([weak = std::weak_ptr<Core>(_core), epoch = core->MainEpoch, error] {
      auto c = weak.lock();
      if (c && c->Target && c->MainEpoch == epoch) c->Target->DeliverError(error);
    });
    return;
  }
  core->Transport->After(0, [core] {
    ++core->Epoch;
    // A repeated Open leaves the running connection or pending retry alone.
    if (core->Wanted) return;
    core->Wanted = true;
    core->FailedAttempts = 0;
    core->StartAttempt();
  });
}

void Manager::Close() {
  Core* core = _core.get();
  ++core->MainEpoch;
  // Called directly, because the raised epoch discards whatever the transport thread would still
  // deliver.
  _socket.DeliverDisconnect();
  core->Transport->After(0, [core] {
    ++core->Epoch;
    core->Wanted = false;
    core->Pending.clear();
    if (core->Connected) core->Transport->Send("41");
    core->Connected = false;
    ++core->Attempt;  // what the old connection still reports is not ours any more
    core->Transport->Close();
  });
}

}  // namespace sio
