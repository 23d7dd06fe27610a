/*
 * Serves a small exchange over loopback HTTP, keeping accounts, transfers and referrals in SQLite.
 * Open must succeed before Bind, because it creates the tables and then registers the routes;
 * after that Listen serves on the caller's thread, while Start binds and serves on its own.
 * Partner requests pass the key check before they reach a handler, which answers from the
 * database. The testing routes change the price, the rows and a pending fault that later partner
 * calls use up. One mutex guards the database, the price and the fault; it is not recursive, so
 * code that holds it must not call a method that locks it again.
 */
#include "server/ExchangeServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/cloud/HardenedHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/PrivateFiles.h"
#include "platform/sdk/Secrets.h"

namespace {

// Differences are gathered over the whole length instead of returning at the first one, so for
// strings of equal length the time taken does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

void Send(httplib::Response& res, int status, const engine::Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Message(httplib::Response& res, int status, const std::string& message) {
  Send(res, status, {{"message", message}});
}

// A missing member and one that is not a string both come back as empty text, so callers need one
// check for the two cases.
std::string TextOf(const engine::Json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
bool ValidText(const std::string& s, size_t most) { return !s.empty() && s.size() <= most; }

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const char* StatusName(int64_t booked) { return booked != 0 ? "booked" : "refused"; }

}  // namespace

// Testing is not read from the settings and stays false here; a caller that wants the testing
// routes sets it on the result. The body cap is held between 1024 bytes and 16 MiB whatever the
// setting says.
ExchangeServer::Config ExchangeServer::Config::FromSettings() {
  Config c;
  c.PartnerKey = sdk::Secrets::Get("exchange.partnerKey", "");
  c.Price = engine::Settings::GetString("exchange.server.price", "0.1");
  c.MaxBodyBytes = static_cast<size_t>(
      std::clamp(engine::Settings::GetInt("exchange.server.maxBodyBytes", 65536), 1024, 16 * 1024 * 1024));
  return c;
}

// The price is taken from _config, not from the parameter, which has been moved from by then. This
// relies on _config being declared before _price in the class, since members are initialised in
// declaration order.
ExchangeServer::ExchangeServer(Config config)
    : _config(std::move(config)),
      _server(std::make_unique<cloud::HardenedHttpServer>(
          cloud::ServerLimits::FromSettings("exchange.server", cloud::ServerLimits{10, 5, 16, 32}))),
      _price(_config.Price) {}

// The serving thread uses _server and must be joined before the members go; destroying a
// std::thread that is still joinable ends the process.
ExchangeServer::~ExchangeServer() { Stop(); }

// Any exception on the way, from the file system or from the database, becomes false with its text
// in `error`, which may be null. No routes are registered in that case.
bool ExchangeServer::Open(const std::filesystem::path& dataFolder, std::string* error) {
  std::lock_guard lock(_mutex);
  try {
    // E-mails and pay ids: the folder 0700, the file 0600.
    if (!engine::PrivateFiles::CreateDirectory(dataFolder))
      throw std::runtime_error("the data folder cannot be created");
    // Replaces the rights instead of adding to them, so a folder that already existed with wider
    // rights loses them too.
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    engine::PrivateFiles::Restrict(dataFolder / "exchange.db");
    _db.Open(dataFolder / "exchange.db");
    // IF NOT EXISTS keeps the rows of an earlier run. Amounts are stored as whole millionths of a
    // coin, and the primary key on transaction_id lets an id be recorded once.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS accounts (pay_id TEXT PRIMARY KEY, email TEXT NOT NULL, valid INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS transfers (transaction_id TEXT PRIMARY KEY, pay_id TEXT NOT NULL, "
        "amount_micros INTEGER NOT NULL, booked INTEGER NOT NULL, reason TEXT NOT NULL, created_ms INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS referrals (sub_id TEXT PRIMARY KEY, signed_up INTEGER NOT NULL, "
        "traded INTEGER NOT NULL);");
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  Routes();
  return true;
}

// The library reports the two cases differently: binding to any port returns the chosen port or
// -1, binding to a given port returns a bool. Both are brought to one form, so 8080 gives 8080 or
// -1. Url() uses the port kept here.
int ExchangeServer::Bind(int port) {
  _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
  return _port;
}

// Blocks until the server is stopped, and needs a successful Bind first.
bool ExchangeServer::Listen() { return _server->listen_after_bind(); }

// Returns once the server reports that it is running, so a test can send its first request
// straight away.
int ExchangeServer::Start(int port) {
  if (Bind(port) < 0) return -1;
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return _port;
}

// The order matters: joining first would wait for a listen loop that nobody has told to end. A
// second call finds nothing left to join.
void ExchangeServer::Stop() {
  if (_server) _server->stop();
  if (_thread.joinable()) _thread.join();
}

// On false the 401 answer is already written, so the caller just returns.
bool ExchangeServer::Authorised(const httplib::Request& req, httplib::Response& res) const {
  // A missing header reads as empty text, which would equal an empty key; an unset partner key
  // therefore refuses everyone.
  if (!_config.PartnerKey.Empty() && SameSecret(req.get_header_value("X-Partner-Key"), _config.PartnerKey.Reveal()))
    return true;
  Message(res, 401, "the partner key is missing or wrong");
  return false;
}

// Uses up one of the pending faults and returns a copy of it: with a count of 2, the next two
// calls get the fault and the third gets nothing. It takes the mutex itself, so callers must not
// hold it yet.
std::optional<ExchangeServer::Fault> ExchangeServer::TakeFault() {
  std::lock_guard lock(_mutex);
  if (_fault.Count <= 0) return std::nullopt;
  --_fault.Count;
  return _fault;
}

// The handlers capture `this`, so the server object must outlive the serving of requests; Stop in
// the destructor sees to that.
void ExchangeServer::Routes() {
  // The exception's text goes to stderr only; the client gets a fixed message with the 500.
  _server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "internal error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "exchange-server: %s\n", what.c_str());
    Message(res, 500, "internal error");
  });
  _server->set_payload_max_length(_config.MaxBodyBytes);
  // Fills in a body only where a handler left none, so the handlers' own messages survive. A path
  // that matches no route answers {"message":"HTTP 404"}.
  _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) Message(res, res.status, "HTTP " + std::to_string(res.status));
  });

  _server->Get("/api/v3/ticker/price", [this](const httplib::Request& req, httplib::Response& res) {
    std::string symbol = req.get_param_value("symbol");
    if (symbol != "ZQVUSDT") return Message(res, 400, "unknown symbol");
    std::string price;
    {
      // The price is copied under the lock, as a testing request may change it on another thread.
      std::lock_guard lock(_mutex);
      price = _price;
    }
    if (price.empty()) return Message(res, 404, "no price now");
    Send(res, 200, {{"symbol", symbol}, {"price", price}});
  });

  // A JSON body read up to its cap; the partner key is checked before anything is parsed.
  auto partner = [this](std::function<void(const engine::Json&, httplib::Response&)> handler) {
    // Wraps a handler in the steps the two partner POST routes share. The returned lambda owns its
    // copy of the handler, so it stays usable after Routes has returned.
    return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
      std::string body;
      bool tooLarge = false;
      // A body over the cap answers 413, any other failed read 400.
      if (!cloud::HardenedHttpServer::ReadBody(req, reader, _config.MaxBodyBytes, body, tooLarge))
        return Message(res, tooLarge ? 413 : 400, "the body could not be read");
      if (!Authorised(req, res)) return;
      auto json = engine::json::Parse(body);
      // The handlers look members up by name, so an array, a number or a bare string is turned
      // away here.
      if (!json || !json->is_object()) return Message(res, 400, "the body must be a JSON object");
      handler(*json, res);
    };
  };
  _server->Post("/partner/v1/validateId",
                partner([this](const engine::Json& body, httplib::Response& res) { ValidateId(body, res); }));
  _server->Post("/partner/v1/transfers",
                partner([this](const engine::Json& body, httplib::Response& res) { Transfer(body, res); }));
  // The pattern doubles as the check on the id: one longer than 64 characters, or with a character
  // outside the set, matches no route and gets a 404.
  _server->Get(R"(/partner/v1/transfers/([0-9A-Za-z-]{1,64}))",
               [this](const httplib::Request& req, httplib::Response& res) {
                 if (Authorised(req, res)) TransferStatus(req.matches[1], res);
               });
  _server->Get(R"(/partner/v1/referrals/([0-9A-Za-z_.-]{1,128}))",
               [this](const httplib::Request& req, httplib::Response& res) {
                 if (Authorised(req, res)) Referral(req.matches[1], res);
               });

  // Without Testing these routes are not registered at all, so their paths answer 404 like any
  // unknown one.
  if (_config.Testing) {
    _server->Post(R"(/testing/(price|payId|next|referral))",
                  [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    std::string body;
                    bool tooLarge = false;
                    if (!cloud::HardenedHttpServer::ReadBody(req, reader, _config.MaxBodyBytes, body, tooLarge))
                      return Message(res, 400, "the body could not be read");
                    auto json = engine::json::Parse(body);
                    if (!json || !json->is_object()) return Message(res, 400, "the body must be a JSON object");
                    // The captured word picks the branch in Testing(), and the pattern lets just
                    // its four words through.
                    Testing(req.matches[1], *json, res);
                  });
    _server->Get("/testing/transfers",
                 [this](const httplib::Request&, httplib::Response& res) { Send(res, 200, BookedTransfers()); });
  }
}

// The fault is taken after the input check, so a request refused with 400 does not use one up.
void ExchangeServer::ValidateId(const engine::Json& body, httplib::Response& res) {
  std::string email = TextOf(body, "email"), payId = TextOf(body, "payId");
  if (!ValidText(payId, 64) || email.size() > 320) return Message(res, 400, "email and payId are needed");
  if (auto fault = TakeFault()) {
    if (fault->Mode == "malformed") return res.set_content("<html>busy</html>", "text/html");
    if (fault->Mode == "status") return Message(res, fault->Status, "answered for testing");
    // Sleeps before the mutex is taken, so other requests go on meanwhile; the real answer
    // follows.
    if (fault->Mode == "late") std::this_thread::sleep_for(std::chrono::duration<double>(fault->Seconds));
  }
  bool valid = false;
  {
    std::lock_guard lock(_mutex);
    // An account stored without an e-mail matches whatever e-mail is sent. An unknown pay id, a
    // different e-mail and an account marked invalid all give the same 422.
    auto st = _db.Prepare("SELECT email, valid FROM accounts WHERE pay_id = ?1");
    st.Bind(1, payId);
    // An account is found by its pay id and e-mail together.
    valid = st.Step() && st.Int(1) != 0 && (st.Text(0).empty() || st.Text(0) == email);
  }
  Send(res, valid ? 200 : 422, {{"payId", payId}, {"valid", valid}});
}

// Records the first outcome for a transaction id, booked or refused, and answers repeats from that
// row. This lets a client that never saw the answer send the same transfer again without booking
// it twice.
void ExchangeServer::Transfer(const engine::Json& body, httplib::Response& res) {
  std::string id = TextOf(body, "transactionId"), payId = TextOf(body, "payId");
  auto amount = body.find("amount");
  // The upper bound keeps the conversion to millionths exact enough: 1e9 coins become 1e15, which
  // fits both a 64-bit integer and the whole numbers a double holds exactly.
  if (!ValidText(id, 64) || !ValidText(payId, 64) || amount == body.end() || !amount->is_number() ||
      !std::isfinite(amount->get<double>()) || amount->get<double>() <= 0 || amount->get<double>() > 1e9)
    return Message(res, 400, "transactionId, payId and an amount above 0 are needed");
  std::optional<Fault> fault = TakeFault();
  // Any other status leaves here with nothing recorded, so a later request with the same id is
  // handled as new.
  if (fault && fault->Mode == "status") {
    // A definite refusal (422) is recorded like any other, so a repeat answers it again.
    if (fault->Status != 422) return Message(res, fault->Status, "answered for testing");
  }
  // Cut-off JSON, sent before the database is touched: the transfer is not booked.
  if (fault && fault->Mode == "malformed") return res.set_content("{\"status\":", "application/json");
  engine::Json answer;
  int status = 200;
  {
    // One lock covers both the lookup and the insert. Were it released in between, two requests
    // with the same id could both find no row and both try to insert.
    std::lock_guard lock(_mutex);
    auto found = _db.Prepare("SELECT booked, reason FROM transfers WHERE transaction_id = ?1");
    found.Bind(1, id);
    if (found.Step()) {
      // The stored result stands even if the pay id has become valid since: a transfer refused
      // once stays refused under its id.
      status = found.Int(0) != 0 ? 200 : 422;
      answer = {{"transactionId", id}, {"status", StatusName(found.Int(0))}, {"reason", found.Text(1)}};
    } else {
      bool valid = false;
      auto account = _db.Prepare("SELECT valid FROM accounts WHERE pay_id = ?1");
      account.Bind(1, payId);
      valid = account.Step() && account.Int(0) != 0;
      std::string reason;
      // An empty reason means booked from here on. The refusal asked for by a test comes first, so
      // it applies to a valid pay id as well.
      if (fault && fault->Mode == "status") reason = "refused for testing";
      if (reason.empty() && !valid) reason = "unknown pay id";
      bool booked = reason.empty();
      // Refusals are inserted too, with booked 0 and their reason. The amount is rounded to the
      // nearest millionth, so 0.1 is stored as 100000 and a tiny error of the floating-point
      // product does not cost a unit.
      _db.Prepare(
             "INSERT INTO transfers (transaction_id, pay_id, amount_micros, booked, reason, created_ms) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
          .Bind(1, id)
          .Bind(2, payId)
          .Bind(3, static_cast<int64_t>(std::llround(amount->get<double>() * 1e6)))
          .Bind(4, static_cast<int64_t>(booked ? 1 : 0))
          .Bind(5, reason)
          .Bind(6, NowMs())
          .Run();
      status = booked ? 200 : 422;
      answer = {{"transactionId", id}, {"status", StatusName(booked ? 1 : 0)}, {"reason", reason}};
    }
  }
  // The row is written and the lock released before the wait, so a client that gives up and
  // repeats the request finds the result at once.
  if (fault && fault->Mode == "late") std::this_thread::sleep_for(std::chrono::duration<double>(fault->Seconds));
  if (fault && fault->Mode == "closed") {
    // Booked, then the connection ends before the answer is through.
    std::string text = answer.dump();
    res.status = status;
    // The announced length is 64 bytes more than the answer, and the provider gives up on its
    // first call without writing, so the client cannot take the response for a complete one.
    res.set_content_provider(text.size() + 64, "application/json",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  Send(res, status, answer);
}

// A refused transfer also answers 200 here, with the refusal in "status" and "reason"; 404 is kept
// for an id with no row. This lookup takes no fault, so a test can read the true state while
// faults are pending.
void ExchangeServer::TransferStatus(const std::string& id, httplib::Response& res) {
  std::lock_guard lock(_mutex);
  auto st = _db.Prepare("SELECT booked, reason, amount_micros FROM transfers WHERE transaction_id = ?1");
  st.Bind(1, id);
  if (!st.Step()) return Message(res, 404, "no such transfer");
  Send(res, 200,
       {{"transactionId", id},
        {"status", StatusName(st.Int(0))},
        {"reason", st.Text(1)},
        {"amount", static_cast<double>(st.Int(2)) / 1e6}});
}

// A sub id without a row is not an error: it answers 200 with both flags false.
void ExchangeServer::Referral(const std::string& subId, httplib::Response& res) {
  // Comes before the lock below, since TakeFault locks the same mutex.
  if (auto fault = TakeFault()) {
    if (fault->Mode == "malformed") return res.set_content("not json", "text/plain");
    if (fault->Mode == "status") return Message(res, fault->Status, "answered for testing");
    if (fault->Mode == "late") std::this_thread::sleep_for(std::chrono::duration<double>(fault->Seconds));
  }
  std::lock_guard lock(_mutex);
  auto st = _db.Prepare("SELECT signed_up, traded FROM referrals WHERE sub_id = ?1");
  st.Bind(1, subId);
  bool signedUp = false, traded = false;
  if (st.Step()) {
    signedUp = st.Int(0) != 0;
    traded = st.Int(1) != 0;
  }
  Send(res, 200, {{"subId", subId}, {"signedUp", signedUp}, {"traded", traded}});
}

// Lists every recorded transfer, refused ones included, oldest first. Rows created in the same
// millisecond are ordered by rowid.
engine::Json ExchangeServer::BookedTransfers() {
  std::lock_guard lock(_mutex);
  engine::Json rows = engine::Json::array();
  auto st = _db.Prepare(
      "SELECT transaction_id, pay_id, amount_micros, booked, reason FROM transfers ORDER BY created_ms, rowid");
  while (st.Step())
    rows.push_back({{"transactionId", st.Text(0)},
                    {"payId", st.Text(1)},
                    {"amount", static_cast<double>(st.Int(2)) / 1e6},
                    {"status", StatusName(st.Int(3))},
                    {"reason", st.Text(4)}});
  return {{"transfers", rows}};
}

// Holds the mutex through all branches, so none of them may call TakeFault or BookedTransfers.
void ExchangeServer::Testing(const std::string& what, const engine::Json& body, httplib::Response& res) {
  std::lock_guard lock(_mutex);
  if (what == "price") {
    auto it = body.find("price");
    if (it == body.end() || !(it->is_string() || it->is_null())) return Message(res, 400, "price: text or null");
    // Null becomes empty text, which makes the ticker answer 404 until a new price is set.
    _price = it->is_null() ? std::string() : it->get<std::string>();
    return Message(res, 200, "price set");
  }
  if (what == "payId") {
    std::string payId = TextOf(body, "payId");
    auto valid = body.find("valid");
    if (!ValidText(payId, 64) || valid == body.end() || !valid->is_boolean())
      return Message(res, 400, "payId and valid are needed");
    // Setting a pay id again replaces its e-mail and validity. Without an "email" the stored one
    // is empty, and ValidateId then accepts any.
    _db.Prepare(
           "INSERT INTO accounts (pay_id, email, valid) VALUES (?1, ?2, ?3) "
           "ON CONFLICT (pay_id) DO UPDATE SET email = excluded.email, valid = excluded.valid")
        .Bind(1, payId)
        .Bind(2, TextOf(body, "email"))
        .Bind(3, static_cast<int64_t>(valid->get<bool>() ? 1 : 0))
        .Run();
    return Message(res, 200, "pay id set");
  }
  if (what == "next") {
    Fault f;
    f.Mode = TextOf(body, "mode");
    if (f.Mode != "status" && f.Mode != "malformed" && f.Mode != "late" && f.Mode != "closed" && f.Mode != "none")
      return Message(res, 400, "mode: status, malformed, late, closed or none");
    // The new fault replaces what was left of the previous one, and "none" with its count of 0
    // cancels it.
    f.Count = f.Mode == "none" ? 0 : body.value("count", 1);
    f.Status = body.value("status", 502);
    // Bounds how long a late answer can hold up its request: 90 becomes 60, a negative value 0.
    f.Seconds = std::clamp(body.value("seconds", 0.0), 0.0, 60.0);
    _fault = f;
    return Message(res, 200, "next answers set");
  }
  // What remains is "referral", the last of the four words the route lets through.
  std::string subId = TextOf(body, "subId");
  if (!ValidText(subId, 128)) return Message(res, 400, "subId is needed");
  // Both flags are written each time, and one left out counts as false: posting just "traded":
  // true for a sub id that had signed up clears its sign-up.
  _db.Prepare(
         "INSERT INTO referrals (sub_id, signed_up, traded) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (sub_id) DO UPDATE SET signed_up = excluded.signed_up, traded = excluded.traded")
      .Bind(1, subId)
      .Bind(2, static_cast<int64_t>(body.value("signedUp", false) ? 1 : 0))
      .Bind(3, static_cast<int64_t>(body.value("traded", false) ? 1 : 0))
      .Run();
  Message(res, 200, "referral set");
}
