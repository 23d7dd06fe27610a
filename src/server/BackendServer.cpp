#include "server/BackendServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "common/AppConstants.h"
#include "platform/cloud/HardenedHttpServer.h"
#include "platform/engine/Application.h"
#include "platform/http/Sha256.h"
#include "platform/sdk/Secrets.h"
#include "server/BackendHashCheck.h"
#include "services/PlayerProof.h"
#include "services/ScoreProof.h"

namespace {
using Json = nlohmann::json;
using GromvarConstants::AppConstants;

// Lifetimes handed to IssueToken: one hour for the service account's token, and 30 * 24 * 3600 =
// 2,592,000 seconds for a player's. The first is also sent to the client as expires_in.
constexpr int64_t kServerTokenSeconds = 3600;
constexpr int64_t kUserTokenSeconds = int64_t{30} * 24 * 3600;

// Compares without stopping at the first difference, so timing tells nothing about a secret.
bool SameSecret(const std::string& a, const std::string& b) {
  // The loop below indexes both strings with one counter, so the lengths must agree before it
  // runs.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Each differing bit stays set in diff, so one mismatch anywhere leaves it non-zero however many
  // later bytes agree.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Yields "" when the header is missing or has another scheme. FindToken answers "" with nothing,
// so handlers need no separate test for a missing header. The match is case-sensitive, and 7 is
// the length of "Bearer " with its space.
std::string Bearer(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  if (header.rfind("Bearer ", 0) != 0) return "";
  return header.substr(7);
}

// Keeps a missing parameter apart from one sent empty, which get_param_value alone would both give
// as "". Leaderboard depends on this for hero_id.
std::optional<std::string> Param(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  return req.get_param_value(name);
}

void Message(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(Json{{"message", message}}.dump(), "application/json");
}

// Accepts an optional '-' and decimal digits only, so a leading space, a '+' or trailing text,
// which stoll would let through, is refused. On failure out is normally untouched, which lets
// callers preset a default.
bool ParseInt(const std::string& text, int64_t& out) {
  // 19 characters hold the largest int64_t, 9223372036854775807. A 19-digit number above it passes
  // this test and the digit loop, then makes stoll throw, which the catch turns into false.
  if (text.empty() || text.size() > 19) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  try {
    out = std::stoll(text);
    return true;
  } catch (...) {
    return false;
  }
}

// Gives 0 to 15, or -1 for a character that is no hex digit; DecodeFormText tests for the -1
// before it combines two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A form field as it travels: '+' for a space, "%XX" for a byte.
std::string DecodeFormText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // "%41" becomes 4 * 16 + 1 = 65, the letter A. The index moves on by 2 here and by 1 in the
      // loop, past all three characters.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      // A '%' without two hex digits after it is kept as it stands, so "50%" decodes to "50%" and
      // is not an error.
      out += text[i];
    }
  }
  return out;
}

// The fields of a URL-encoded form body, beside those of the query.
void ReadFormFields(const std::string& body, httplib::Params& params) {
  size_t start = 0;
  // The last pair sets end to body.size(), so start becomes one more than the size and the loop
  // ends. An empty body makes one pass with an empty pair, which is skipped.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    if (!pair.empty()) {
      // The split comes before decoding, so an encoded "%26" or "%3D" stays inside its value. Only
      // the first '=' divides: "a=b=c" gives the field a the value "b=c". A name without '=' gets
      // an empty value.
      size_t eq = pair.find('=');
      params.emplace(DecodeFormText(pair.substr(0, eq)),
                     eq == std::string::npos ? std::string() : DecodeFormText(pair.substr(eq + 1)));
    }
    start = end + 1;
  }
}

// Pins a 64-bit value to the int32_t range instead of letting it wrap: 3,000,000,000 is sent as
// 2,147,483,647. Only replies are narrowed; the store keeps and sorts the full value.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

// Testing and PageSize are not read here and keep their defaults, so the fault route exists only
// if the caller turns Testing on afterwards.
BackendServer::Config BackendServer::Config::FromSettings() {
  Config c;
  c.ClientId = engine::Settings::GetString(AppConstants::BackendClientIdKey, "");
  c.ClientSecret = sdk::Secrets::Get(AppConstants::BackendSecretKey, "");
  c.GrantType = engine::Settings::GetString("backend.grant_type", "password");
  c.UserName = engine::Settings::GetString(AppConstants::BackendUserNameKey, "");
  c.Password = sdk::Secrets::Get(AppConstants::BackendPasswordKey, "");
  c.Scope = engine::Settings::GetString("backend.scope", "");
  c.PlayerProofKey = sdk::Secrets::Get(PlayerProof::BackendKeySetting, "");
  // Bounds the setting to between 1 KiB and 64 MiB: a value of 100 becomes 1024, and a negative
  // one does too, so the cast to size_t cannot turn it into a huge cap.
  c.MaxBodyBytes = static_cast<size_t>(
      std::clamp(engine::Settings::GetInt("backend.server.maxBodyBytes", 65536), 1024, 64 * 1024 * 1024));
  return c;
}

BackendServer::BackendServer(Config config)
    : _config(std::move(config)),
      _server(std::make_unique<cloud::HardenedHttpServer>(
          cloud::ServerLimits::FromSettings("backend.server", cloud::ServerLimits{10, 5, 16, 32}))) {}

// The serving thread uses this object, and destroying a std::thread that is still joinable ends
// the program, so it is stopped and joined before the members go.
BackendServer::~BackendServer() { Stop(); }

// Routes are registered only once the store is open, so no handler can run against a closed
// database. On failure the server is left without routes.
bool BackendServer::Open(const std::filesystem::path& dataFolder, std::string* error) {
  if (!_store.Open(dataFolder, error)) return false;
  Routes();
  return true;
}

// Leaves _port at -1 when binding fails. With port 0 the system picks the port, and Url gives the
// right address only after this call.
int BackendServer::Bind(int port) {
  _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
  return _port;
}

bool BackendServer::Listen() { return _server->listen_after_bind(); }

// Binding happens on the caller's thread, so a port in use is reported as -1 before any thread
// starts. The wait for is_running means that the server is already accepting when the port is
// returned, and that a Stop right after it finds a running server.
int BackendServer::Start(int port) {
  if (Bind(port) < 0) return -1;
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return _port;
}

// Stopping comes before the join, since the thread returns only when listen_after_bind does. A
// second call finds nothing to join, so the destructor may follow an explicit Stop.
void BackendServer::Stop() {
  if (_server) _server->stop();
  if (_thread.joinable()) _thread.join();
}

void BackendServer::Routes() {
  // Runs before a route is chosen. Handled sends the fault's reply and skips the handler;
  // Unhandled lets the request go on as usual.
  _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return ApplyFault(req, res) ? httplib::Server::HandlerResponse::Handled
                                : httplib::Server::HandlerResponse::Unhandled;
  });
  // A bug of ours answers 500 with a message, never ends the program.
  _server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "internal error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    // The exception's own text goes to stderr only; the client gets a fixed message.
    std::fprintf(stderr, "backend-server: %s\n", what.c_str());
    Message(res, 500, "internal error");
  });
  _server->set_payload_max_length(_config.MaxBodyBytes);
  // Every reply is JSON, the server's own refusals (404, 413, 414, 400) among them.
  _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // httplib calls this for error statuses, including those the handlers set themselves. The test
    // for an empty body keeps the message a handler has already written.
    if (res.body.empty()) Message(res, res.status, "HTTP " + std::to_string(res.status));
  });
  // A body is read only up to its cap (its length first, a chunked one as it arrives), before the
  // token is looked at.
  auto form = [this](std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    // The handler is moved into the returned lambda because it runs long after form has returned.
    // Each route must pass through this wrapper, or its handler would see the query fields alone.
    return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
      std::string body;
      bool tooLarge = false;
      if (!cloud::HardenedHttpServer::ReadBody(req, reader, _config.MaxBodyBytes, body, tooLarge)) {
        // Part of the body may still be unread on the connection and would be taken for the start
        // of the next request, so the connection is not reused.
        res.set_header("Connection", "close");
        return Message(res, tooLarge ? 413 : 400,
                       tooLarge ? "the body is larger than " + std::to_string(_config.MaxBodyBytes) + " bytes"
                                : "the body could not be read");
      }
      // The request is const, so the form fields go into a copy. The query's fields are already
      // there and equal names keep their order of insertion, so get_param_value returns the
      // query's value when both carry a name.
      httplib::Request withForm = req;
      ReadFormFields(body, withForm.params);
      handler(withForm, res);
    };
  };
  _server->Post("/oauth/token", form([this](const httplib::Request& q, httplib::Response& r) { ServerToken(q, r); }));
  _server->Post("/api/v1/login", form([this](const httplib::Request& q, httplib::Response& r) { GuestLogin(q, r); }));
  _server->Post("/api/v1/user/create",
                form([this](const httplib::Request& q, httplib::Response& r) { CreateUser(q, r); }));
  _server->Post("/api/v1/score/getHighScoresByTournament",
                form([this](const httplib::Request& q, httplib::Response& r) { Leaderboard(q, r); }));
  _server->Post("/api/v1/score/create",
                form([this](const httplib::Request& q, httplib::Response& r) { Score(q, r, false); }));
  _server->Post("/api/v1/score/createWithHero",
                form([this](const httplib::Request& q, httplib::Response& r) { Score(q, r, true); }));
  if (_config.Testing) {
    _server->Post(
        "/testing/fault", form([this](const httplib::Request& q, httplib::Response& r) {
          // Starts from the defaults each time, so a field left out of this request does not
          // survive from the previous fault. Mode "none" becomes empty, which switches faults off.
          Fault f;
          f.Mode = q.get_param_value("mode");
          if (f.Mode == "none") f.Mode.clear();
          if (!f.Mode.empty() && f.Mode != "status" && f.Mode != "not_json" && f.Mode != "empty_ids" &&
              f.Mode != "delay")
            return Message(r, 422, "unknown fault mode \"" + f.Mode + "\"");
          // Stays 500 when no status is sent; one that is sent must be a number from 100 to 599.
          int64_t status = 500;
          if (q.has_param("status") && (!ParseInt(q.get_param_value("status"), status) || status < 100 || status > 599))
            return Message(r, 422, "status must be an HTTP status");
          f.Status = static_cast<int>(status);
          if (q.has_param("seconds")) f.Seconds = std::atof(q.get_param_value("seconds").c_str());
          f.Path = q.get_param_value("path");
          std::lock_guard lock(_faultMutex);
          _fault = f;
          Message(r, 200, "fault set");
        }));
  }
}

bool BackendServer::ApplyFault(const httplib::Request& req, httplib::Response& res) {
  // The fault route itself is exempt, otherwise a fault with an empty path would also block the
  // request that clears it.
  if (req.path.rfind("/testing/", 0) == 0) return false;
  Fault f;
  {
    // The setting is copied so that the lock is released before the sleep below; a long delay then
    // holds up neither other requests nor a change of fault.
    std::lock_guard lock(_faultMutex);
    f = _fault;
  }
  // An empty Path is a prefix of every path, so it matches all requests.
  if (f.Mode.empty() || req.path.rfind(f.Path, 0) != 0) return false;
  if (f.Mode == "delay") {
    std::this_thread::sleep_for(std::chrono::duration<double>(f.Seconds));
    // A delayed request is still answered normally: false sends it on to its route after the
    // sleep.
    return false;
  }
  if (f.Mode == "status") {
    Message(res, f.Status, "refused for testing");
    return true;
  }
  if (f.Mode == "not_json") {
    res.status = 200;
    res.set_content("<html>this is not JSON</html>", "text/html");
    return true;
  }
  return false;  // empty_ids: applied to the login replies
}

void BackendServer::Reply(httplib::Response& res, int status, const std::string& jsonText) {
  res.status = status;
  res.set_content(jsonText, "application/json");
}

// Shared end of guest login, user creation and Google login. Each call issues a fresh user token
// for the player. The caller must have made sure that the user exists and may be acted for, as
// nothing is checked here.
void BackendServer::LoginReply(httplib::Response& res, const BackendStore::User& user, bool created) {
  std::string token = _store.IssueToken(BackendStore::TokenKind::User, user.QxId, kUserTokenSeconds);
  std::string qxId = user.QxId;
  {
    std::lock_guard lock(_faultMutex);
    // Blanks only the reply's copies: the token has been issued and the user is unchanged, so a
    // client's handling of empty ids can be tested without harming stored data.
    if (_fault.Mode == "empty_ids") token.clear(), qxId.clear();
  }
  Json j{{"email", user.Email},
         {"qx_id", qxId},
         {"display_name", user.DisplayName},
         {"is_guest", user.IsGuest},
         {"is_newly_created", created},
         {"token", token},
         {"already_linked", user.IsLinked},
         {"is_verified", !user.PayId.empty()}};
  Reply(res, 200, j.dump());
}

// On false the response already holds the refusal, so callers just return. A missing key gives
// 503, as the backend cannot judge any proof, while a proof that fails gives 403. The current time
// in whole seconds is passed along for the check.
bool BackendServer::ProvesPlayer(const httplib::Request& req, httplib::Response& res, const std::string& qxId) {
  if (_config.PlayerProofKey.Empty()) {
    Message(res, 503, "this backend cannot check players: backend.playerProofKey is not set");
    return false;
  }
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (!PlayerProof::Verify(_config.PlayerProofKey.Reveal(), req.get_param_value("player_proof"), qxId, now)) {
    Message(res, 403, "the caller did not prove it is this player");
    return false;
  }
  return true;
}

void BackendServer::ServerToken(const httplib::Request& req, httplib::Response& res) {
  // A parameter that is not sent reads as "", which would equal an empty configured secret.
  // Refusing unset secrets first keeps a request without credentials from matching.
  if (_config.ClientSecret.Empty() || _config.Password.Empty())
    return Message(res, 401, "the service account is not configured on this backend");
  const bool ok = req.get_param_value("client_id") == _config.ClientId &&
                  SameSecret(req.get_param_value("client_secret"), _config.ClientSecret.Reveal()) &&
                  req.get_param_value("grant_type") == _config.GrantType &&
                  req.get_param_value("username") == _config.UserName &&
                  SameSecret(req.get_param_value("password"), _config.Password.Reveal()) &&
                  req.get_param_value("scope") == _config.Scope;
  if (!ok) return Message(res, 401, "invalid client or service account");
  // Issued with no player; the first login or user creation made with it binds it to one.
  const std::string token = _store.IssueToken(BackendStore::TokenKind::Server, "", kServerTokenSeconds);
  Reply(
      res, 200,
      Json{
          {"token_type", "Bearer"}, {"expires_in", kServerTokenSeconds}, {"access_token", token}, {"refresh_token", ""}}
          .dump());
}

// The custom_id becomes the player's qx_id. All checks come before the first write, so a refused
// login neither binds the token nor creates a user.
void BackendServer::GuestLogin(const httplib::Request& req, httplib::Response& res) {
  const std::string bearer = Bearer(req);
  auto token = _store.FindToken(bearer);
  if (!token || token->Kind != BackendStore::TokenKind::Server)
    return Message(res, 401, "a valid server token is needed");
  auto customId = Param(req, "custom_id");
  auto hash = Param(req, "hash");
  if (req.get_param_value("client_id") != _config.ClientId) return Message(res, 401, "unknown client");
  if (!customId || customId->empty() || !hash) return Message(res, 422, "custom_id and hash are needed");
  // The client secret is hashed as the first field ahead of the custom id; the order of the fields
  // is part of the digest.
  if (BackendHashCheck::Check(*hash, {_config.ClientSecret.Reveal(), *customId}) != BackendHashCheck::Result::Ok)
    return Message(res, 400, "the hash does not match");
  if (!ProvesPlayer(req, res, *customId)) return;
  // BindToken silently leaves a bound token alone, so a different player has to be refused here.
  // The same player may log in again with the token.
  if (!token->QxId.empty() && token->QxId != *customId)
    return Message(res, 403, "this server token belongs to another player");
  _store.BindToken(bearer, *customId);
  const bool created = _store.EnsureUser(*customId, true);
  // EnsureUser has just inserted or found this row, which is why FindUser's result is dereferenced
  // without a test.
  LoginReply(res, *_store.FindUser(*customId), created);
}

void BackendServer::CreateUser(const httplib::Request& req, httplib::Response& res) {
  const std::string bearer = Bearer(req);
  auto token = _store.FindToken(bearer);
  if (!token || token->Kind != BackendStore::TokenKind::Server)
    return Message(res, 401, "a valid server token is needed");
  // A request with server_auth_token takes the Google path, even if the value is empty, and needs
  // no qx_id. The bearer has been checked by now, and GoogleLogin relies on that.
  if (req.has_param("server_auth_token")) return GoogleLogin(req, res, bearer);
  auto qxId = Param(req, "qx_id");
  auto hash = Param(req, "hash");
  if (!qxId || qxId->empty() || !hash) return Message(res, 422, "qx_id and hash are needed");
  const std::string email = req.get_param_value("email"), payId = req.get_param_value("pay_id");
  // An email or pay_id that is not sent still counts as an empty field: for qx_id "abc" alone the
  // joined text is "abc,,".
  if (BackendHashCheck::Check(*hash, {*qxId, email, payId}) != BackendHashCheck::Result::Ok)
    return Message(res, 400, "the hash does not match");
  if (!ProvesPlayer(req, res, *qxId)) return;
  if (!token->QxId.empty() && token->QxId != *qxId)
    return Message(res, 403, "this server token belongs to another player");
  _store.BindToken(bearer, *qxId);
  const bool created = _store.EnsureUser(*qxId, true);
  // Runs for new and existing players alike and overwrites both columns with what this request
  // carried.
  _store.UpdateUser(*qxId, email, payId);
  LoginReply(res, *_store.FindUser(*qxId), created);
}

void BackendServer::GoogleLogin(const httplib::Request& req, httplib::Response& res, const std::string& bearer) {
  const std::string code = req.get_param_value("server_auth_token");
  auto hash = Param(req, "hash");
  if (code.empty() || !hash) return Message(res, 422, "server_auth_token and hash are needed");
  if (BackendHashCheck::Check(*hash, {code}) != BackendHashCheck::Result::Ok)
    return Message(res, 400, "the hash does not match");
  auto token = _store.FindToken(bearer);
  // The Google identity behind the code; a code stands for one identity here.
  const std::string subject = http::Sha256::HexDigest("google:" + code).substr(0, 24);
  bool created = false;
  std::string qxId;
  // A linked identity decides the player first. Otherwise a token already bound to a player has
  // the identity linked to that player, and an unbound token gets a new non-guest user whose id is
  // "g" and 20 hex digits of the subject. Only this last case can report the user as newly
  // created.
  if (auto linked = _store.FindUserByGoogle(subject)) {
    qxId = linked->QxId;
  } else if (!token->QxId.empty()) {
    qxId = token->QxId;
    _store.LinkGoogle(qxId, subject);
  } else {
    qxId = "g" + subject.substr(0, 20);
    created = _store.EnsureUser(qxId, false);
    _store.LinkGoogle(qxId, subject);
  }
  // Can fail only in the first case above, where the identity belongs to a player other than the
  // token's; in the second, qxId was taken from the token itself.
  if (!token->QxId.empty() && token->QxId != qxId)
    return Message(res, 403, "this server token belongs to another player");
  _store.BindToken(bearer, qxId);
  LoginReply(res, *_store.FindUser(qxId), created);
}

void BackendServer::Leaderboard(const httplib::Request& req, httplib::Response& res) {
  auto token = _store.FindToken(Bearer(req));
  if (!token || token->Kind != BackendStore::TokenKind::Server)
    return Message(res, 401, "a valid server token is needed");
  int64_t page = 1;
  // The upper limit keeps the page within int for the cast below and the row offset small.
  if (req.has_param("page") && (!ParseInt(req.get_param_value("page"), page) || page < 1 || page > 1000000))
    return Message(res, 422, "page must be a whole number from 1");
  auto name = Param(req, "tournament_name");
  auto hash = Param(req, "hash");
  if (!name || name->empty() || !hash) return Message(res, 422, "tournament_name and hash are needed");
  // Without hero_id the board covers all heroes. An empty hero_id is still a filter, and selects
  // the scores posted without a hero, which Score stores under "".
  std::optional<std::string> heroId = Param(req, "hero_id");
  std::vector<std::string> fields = {*name};
  if (heroId) fields.push_back(*heroId);
  if (BackendHashCheck::Check(*hash, fields) != BackendHashCheck::Result::Ok)
    return Message(res, 400, "the hash does not match");
  int64_t total = 0;
  auto rows = _store.Page(*name, heroId, static_cast<int>(page), _config.PageSize, total);
  Json data = Json::array();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    // Rank goes on across pages: with 50 rows a page, the first row of page 3 is (3 - 1) * 50 + 0
    // + 1 = 101. Players with equal scores still get different ranks.
    data.push_back(
        {{"qx_id", r.QxId},
         {"max_score", Clamp32(r.MaxScore)},
         {"user", {{"qx_id", r.QxId}, {"name", r.DisplayName}, {"avatar_id", 0}, {"is_verified", r.IsVerified}}},
         {"rank", Clamp32((page - 1) * _config.PageSize + static_cast<int64_t>(i) + 1)}});
  }
  // Division rounded up: 101 players at 50 a page give 150 / 50 = 3 pages, and none give 49 / 50 =
  // 0. A page past the end returns empty data with the true totals.
  const int64_t pages = (total + _config.PageSize - 1) / _config.PageSize;
  Reply(res, 200,
        Json{{"current_page", page},
             {"item_count", rows.size()},
             {"total_page", pages},
             {"total_item", total},
             {"data", data}}
            .dump());
}

void BackendServer::Score(const httplib::Request& req, httplib::Response& res, bool withHero) {
  auto token = _store.FindToken(Bearer(req));
  if (!token || token->Kind != BackendStore::TokenKind::User) return Message(res, 401, "a valid user token is needed");
  auto qxId = Param(req, "qx_id");
  auto scoreText = Param(req, "score");
  auto name = Param(req, "tournament_name");
  auto hash = Param(req, "hash");
  // Without a hero the text is preset to "", so the shared test for missing fields below passes
  // and the same value serves as the stored hero_id.
  auto heroText = withHero ? Param(req, "hero_id") : std::optional<std::string>("");
  int64_t score = 0, hero = 0;
  if (!qxId || !scoreText || !name || name->empty() || !hash || !heroText)
    return Message(res, 422,
                   withHero ? "qx_id, hero_id, score, tournament_name and hash are needed"
                            : "qx_id, score, tournament_name and hash are needed");
  if (!ParseInt(*scoreText, score)) return Message(res, 422, "score must be a whole number");
  if (withHero && (!ParseInt(*heroText, hero) || hero < 1))
    return Message(res, 422, "hero_id must be a whole number from 1");
  if (*qxId != token->QxId) return Message(res, 403, "scores can be posted only for the token's own player");
  std::vector<std::string> fields = {*qxId};
  if (withHero) fields.push_back(*heroText);
  // The hash covers the score's text as sent, not the parsed number: "007" is hashed as "007"
  // though it is stored as 7. The hero, when there is one, stands between player and score.
  fields.push_back(*scoreText);
  fields.push_back(*name);
  const auto check = BackendHashCheck::Check(*hash, fields);
  // A cash post hashes the dollar product's float text, which differs from the whole score it posts
  // whenever the product has a fraction: its hash is held to its form only.
  const bool cashPost = !withHero && *name == "CashLeaderboard";
  if (check == BackendHashCheck::Result::BadForm || (check == BackendHashCheck::Result::Mismatch && !cashPost))
    return Message(res, 400, "the hash does not match");
  // The score is the cloud service's, from what it recorded; the client only carries it here.
  if (_config.PlayerProofKey.Empty())
    return Message(res, 503, "this backend cannot check scores: backend.playerProofKey is not set");
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The proof is checked against the same player, board, hero and score that are stored next, so a
  // proof for one score cannot carry another.
  if (!ScoreProof::Verify(_config.PlayerProofKey.Reveal(), req.get_param_value("score_proof"), *qxId, *name,
                          withHero ? *heroText : "", score, now))
    return Message(res, 403, "the score is not one the cloud service signed for this player and board");
  // The reply gives the best score on record, not the posted one: posting 80 over a stored 100
  // answers 100.
  const int64_t best = _store.PostScore(*qxId, *name, withHero ? *heroText : "", score);
  Reply(res, 200, Json{{"message", "score saved"}, {"max_score", Clamp32(best)}}.dump());
}
