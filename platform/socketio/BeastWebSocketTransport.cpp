// The WebSocket transport over Boost.Beast. Beast is heavy to compile, so it lives in this file only.
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/socketio/WebSocketTransport.h"

namespace sio {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Hides whether a session uses TLS, so the transport can hold either kind in one pointer. The
// transport calls these methods on its io thread only.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
  // Ends the connection without calling its handlers again.
  virtual void Drop() = 0;
  virtual bool Finished() const = 0;
};

// One connection from name lookup to close. Everything runs on the single io thread, so the flags
// need no lock. Each pending operation captures a shared_ptr to the session, which keeps it alive
// until that handler has run, even after the transport has replaced it.
template <bool Tls>
class Session final : public Connection, public std::enable_shared_from_this<Session<Tls>> {
  using Stream = std::conditional_t<Tls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

 public:
  Session(asio::io_context& io, asio::ssl::context& ssl, WebSocketEndpoint endpoint,
          WebSocketTransport::Handlers handlers)
      : _resolver(io), _ws(MakeStream(io, ssl)), _endpoint(std::move(endpoint)), _handlers(std::move(handlers)) {}

  void Start() override {
    auto self = this->shared_from_this();
    _resolver.async_resolve(_endpoint.Host, std::to_string(_endpoint.Port),
                            [self](beast::error_code ec, tcp::resolver::results_type results) {
                              if (ec) return self->Fail("cannot resolve the host: " + ec.message());
                              self->Connect(results);
                            });
  }

  // Text sent before the handshake is done waits in the queue, and the handshake handler starts
  // writing it. Beast allows one write at a time, so a call during a write only queues.
  void Send(std::string text) override {
    if (_finished || _closing) return;
    _queue.push_back(std::move(text));
    if (_open && !_writing) Write();
  }

  // Before the handshake is done there is no WebSocket to close, so the socket is shut and the
  // pending step fails into Fail. If the name lookup was still running, the handshake handler sees
  // _closing and sends the close frame. During a write, the write handler sends it.
  void Close() override {
    if (_finished || _closing) return;
    _closing = true;
    if (!_open) {
      beast::error_code ignored;
      beast::get_lowest_layer(_ws).socket().close(ignored);
      return;
    }
    if (!_writing) CloseFrame();
  }

  void Drop() override {
    // The cancelled operation still ends in Fail, which marks the session finished; this flag
    // keeps it from reaching the Closed handler.
    _dropped = true;
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
  }

  bool Finished() const override { return _finished; }

 private:
  static Stream MakeStream(asio::io_context& io, asio::ssl::context& ssl) {
    if constexpr (Tls)
      return Stream(io, ssl);
    else
      return Stream(io);
  }

  void Connect(const tcp::resolver::results_type& results) {
    auto self = this->shared_from_this();
    // The deadline stays in force for later operations on the stream, so these ten seconds cover
    // the connect and the TLS handshake together.
    beast::get_lowest_layer(_ws).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(_ws).async_connect(results, [self](beast::error_code ec, const tcp::endpoint&) {
      if (ec) return self->Fail("cannot connect: " + ec.message());
      self->SecureThenHandshake();
    });
  }

  void SecureThenHandshake() {
    if constexpr (Tls) {
      auto self = this->shared_from_this();
      auto& tls = _ws.next_layer();
      // The server may choose its certificate by this name, so it has to be set before the
      // handshake.
      if (!SSL_set_tlsext_host_name(tls.native_handle(), _endpoint.Host.c_str()))
        return Fail("cannot set the TLS host name");
      // verify_peer alone checks the certificate chain; this also requires the certificate to be
      // issued for this host.
      tls.set_verify_callback(asio::ssl::host_name_verification(_endpoint.Host));
      tls.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->Fail("TLS handshake failed: " + ec.message());
        self->Handshake();
      });
    } else {
      Handshake();
    }
  }

  void Handshake() {
    auto self = this->shared_from_this();
    // The WebSocket layer has timeouts of its own, set below. The deadline from Connect has to be
    // switched off, or it would still end the connection later.
    beast::get_lowest_layer(_ws).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(10);
    timeouts.idle_timeout = websocket::stream_base::none();  // the Engine.IO pings watch the line
    timeouts.keep_alive_pings = false;
    _ws.set_option(timeouts);
    _ws.text(true);
    const std::string host = _endpoint.Host + ":" + std::to_string(_endpoint.Port);
    _ws.async_handshake(host, _endpoint.Target, [self](beast::error_code ec) {
      if (ec) return self->Fail("WebSocket handshake failed: " + ec.message());
      if (self->_closing) return self->CloseFrame();
      self->_open = true;
      if (!self->_dropped && self->_handlers.Opened) self->_handlers.Opened();
      self->Read();
      if (!self->_queue.empty() && !self->_writing) self->Write();
    });
  }

  void Read() {
    auto self = this->shared_from_this();
    _ws.async_read(_buffer, [self](beast::error_code ec, size_t) {
      if (ec) return self->Fail(ec == websocket::error::closed ? "closed by the server" : ec.message());
      std::string text = beast::buffers_to_string(self->_buffer.data());
      // async_read appends to the buffer, so without this the next message would start with the
      // text of this one.
      self->_buffer.consume(self->_buffer.size());
      if (!self->_dropped && self->_handlers.Text) self->_handlers.Text(std::move(text));
      if (!self->_finished) self->Read();
    });
  }

  void Write() {
    auto self = this->shared_from_this();
    _writing = true;
    // The buffer only points at the front string, which therefore stays in the queue until the
    // handler pops it. Adding to the back of a deque does not move it.
    _ws.async_write(asio::buffer(_queue.front()), [self](beast::error_code ec, size_t) {
      self->_writing = false;
      if (ec) return self->Fail("cannot send: " + ec.message());
      self->_queue.pop_front();
      if (self->_closing)
        self->CloseFrame();
      else if (!self->_queue.empty())
        self->Write();
    });
  }

  void CloseFrame() {
    auto self = this->shared_from_this();
    _ws.async_close(websocket::close_code::normal, [self](beast::error_code) { self->Fail("closed by the client"); });
  }

  // The one exit for every error and for a normal close. Read, write and close handlers can each
  // arrive here for the same connection; the first one gives the reason and the rest return at
  // once, so Closed runs at most once.
  void Fail(const std::string& reason) {
    if (_finished) return;
    _finished = true;
    _open = false;
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
    if (!_dropped && _handlers.Closed) _handlers.Closed(reason);
  }

  tcp::resolver _resolver;
  Stream _ws;
  WebSocketEndpoint _endpoint;
  WebSocketTransport::Handlers _handlers;
  beast::flat_buffer _buffer;
  std::deque<std::string> _queue;
  bool _open = false;
  bool _writing = false;
  bool _closing = false;
  bool _finished = false;
  bool _dropped = false;
};

// Owns the io thread and the current session. Public calls only post work to that thread, so
// _connection needs no lock and calls from one thread take effect in their order.
class BeastWebSocketTransport final : public WebSocketTransport {
 public:
  // The work guard keeps run() from returning while nothing is queued. The thread starts last,
  // when the TLS settings are complete.
  BeastWebSocketTransport() : _work(asio::make_work_guard(_io)), _ssl(asio::ssl::context::tls_client) {
    _ssl.set_default_verify_paths();
    _ssl.set_verify_mode(asio::ssl::verify_peer);
    _thread = std::thread([this] { _io.run(); });
  }
  ~BeastWebSocketTransport() override { Stop(); }

  void Connect(WebSocketEndpoint endpoint, Handlers handlers) override {
    asio::post(_io, [this, endpoint = std::move(endpoint), handlers = std::move(handlers)]() mutable {
      if (_connection) _connection->Drop();
      if (endpoint.Tls)
        _connection = std::make_shared<Session<true>>(_io, _ssl, std::move(endpoint), std::move(handlers));
      else
        _connection = std::make_shared<Session<false>>(_io, _ssl, std::move(endpoint), std::move(handlers));
      _connection->Start();
    });
  }

  void Send(std::string text) override {
    asio::post(_io, [this, text = std::move(text)]() mutable {
      // Without a connection the text is dropped.
      if (_connection) _connection->Send(std::move(text));
    });
  }

  void Close() override {
    asio::post(_io, [this] {
      if (_connection) _connection->Close();
    });
  }

  void After(double seconds, std::function<void()> fn) override {
    // Written as a negation so that NaN takes this branch too, along with zero and negative
    // delays.
    if (!(seconds > 0)) {
      asio::post(_io, std::move(fn));  // in the order of the calls
      return;
    }
    asio::post(_io, [this, seconds, fn = std::move(fn)]() mutable {
      auto timer =
          std::make_shared<asio::steady_timer>(_io, std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6)));
      // The handler holds the timer, because destroying it would cancel the wait. A delay of 2.5
      // seconds becomes 2500000 microseconds.
      timer->async_wait([timer, fn = std::move(fn)](beast::error_code ec) {
        if (!ec) fn();
      });
    });
  }

  void Stop() override {
    // A second call finds the thread already joined and returns, so the destructor may follow an
    // explicit Stop. It must not be called on the io thread, which cannot join itself.
    if (!_thread.joinable()) return;
    Close();
    // The close frame gets a moment to go out; a peer that never answers does not hold us up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
      // Shared with the posted check, which may still be queued when this loop gives up at the
      // deadline.
      auto finished = std::make_shared<std::atomic<int>>(0);  // 0 unknown, 1 open, 2 finished
      asio::post(_io, [this, finished] { *finished = !_connection || _connection->Finished() ? 2 : 1; });
      while (*finished == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (*finished == 2) break;
    }
    // Timers and posted work that have not run yet are abandoned here. The session pointer is
    // released only after the join, when the io thread can no longer touch it.
    _io.stop();
    _thread.join();
    _connection.reset();
  }

 private:
  asio::io_context _io;
  asio::executor_work_guard<asio::io_context::executor_type> _work;
  asio::ssl::context _ssl;
  std::shared_ptr<Connection> _connection;
  std::thread _thread;
};

}  // namespace

std::unique_ptr<WebSocketTransport> MakeWebSocketTransport() { return std::make_unique<BeastWebSocketTransport>(); }

}  // namespace sio
