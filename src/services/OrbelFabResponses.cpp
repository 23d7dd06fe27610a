/*
 * Turns the backend's reply bodies into records, all or nothing: each ReadReply fills a local
 * record and moves it to the caller only once the whole body is accepted, so a failure leaves the
 * caller's record untouched and gives a reason. The token and login replies are parsed into a JSON
 * tree by Read, whose callback picks keys with Text, Flag and Float; these throw on a wrong type,
 * and Read turns that into a false result. The leaderboard page takes another path: PageReader
 * gets the parser's events one by one and returns false to stop at the first bad value.
 */
#include "services/OrbelFabResponses.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace OrbelFab {
namespace {
using Json = nlohmann::json;

// Requires j to be an object, which Read has checked before the callback runs. Missing and null
// both give nullptr, so callers need one test to keep the default; the pointer looks into j and
// lives no longer than it.
const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

void Text(const Json& j, const char* key, std::string& out) {
  if (const Json* v = Member(j, key)) {
    // The exception carries the key name to Read, which stores it as the error: a token_type of 5
    // gives "token_type" is not a text.
    if (!v->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    out = v->get<std::string>();
  }
}

void Flag(const Json& j, const char* key, bool& out) {
  if (const Json* v = Member(j, key)) {
    if (!v->is_boolean()) throw std::runtime_error(std::string("\"") + key + "\" is not true or false");
    out = v->get<bool>();
  }
}

void Float(const Json& j, const char* key, float& out) {
  if (const Json* v = Member(j, key)) {
    if (!v->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    out = static_cast<float>(v->get<double>());
  }
}

template <class F>
bool Read(const std::string& body, std::string& error, F fill) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw, so
  // that has to be tested before j is used.
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    error = "the reply is not JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "the reply is not a JSON object";
    return false;
  }
  try {
    fill(j);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace

bool ReadReply(const std::string& body, OAuthServerResponse& out, std::string& error) {
  OAuthServerResponse r;
  if (!Read(body, error, [&](const Json& j) {
        Text(j, "token_type", r.TokenType);
        Float(j, "expires_in", r.ExpiresIn);
        Text(j, "access_token", r.AccessToken);
        Text(j, "refresh_token", r.RefreshToken);
        Text(j, "EndsAt", r.EndsAt);
      }))
    return false;
  out = std::move(r);
  return true;
}

bool ReadReply(const std::string& body, LoginResponse& out, std::string& error) {
  LoginResponse r;
  if (!Read(body, error, [&](const Json& j) {
        Text(j, "email", r.Email);
        Text(j, "qx_id", r.OrbelFabId);
        Text(j, "display_name", r.DisplayName);
        Flag(j, "is_guest", r.IsGuest);
        Flag(j, "is_newly_created", r.IsNewlyCreated);
        Text(j, "token", r.Token);
        Flag(j, "already_linked", r.IsAlreadyLinked);
        Flag(j, "is_verified", r.IsVerified);
        Text(j, "EndsAt", r.EndsAt);
      }))
    return false;
  out = std::move(r);
  return true;
}

namespace {
// Pages are read often and can be long: they go straight from the parser's events into the record,
// with the same rules as the other replies (unknown keys skipped, null as absent, types checked).
class PageReader : public nlohmann::json_sax<Json> {
 public:
  explicit PageReader(GetLeaderboardResponse& page) : _page(page) {}
  std::string Error;

  bool null() override { return Scalar(Kind::Null, 0, nullptr, nullptr); }
  bool boolean(bool v) override { return Scalar(Kind::Bool, v ? 1 : 0, nullptr, nullptr); }
  bool number_integer(number_integer_t v) override { return Integer(static_cast<double>(v), true); }
  bool number_unsigned(number_unsigned_t v) override { return Integer(static_cast<double>(v), true); }
  // A number written as 5.0 counts as whole and becomes 5, while 5.5 is passed on as a fraction
  // for Scalar to judge by its key.
  bool number_float(number_float_t v, const string_t&) override { return Integer(v, std::trunc(v) == v); }
  bool string(string_t& v) override { return Scalar(Kind::Text, 0, &v, nullptr); }
  bool binary(binary_t&) override { return Fail("the reply holds binary data"); }

  // Chooses the state of the opening object from the state around it and the last key. An object
  // under a known key that needs another type is refused; under an unknown key it is entered as
  // Skip.
  bool start_object(std::size_t) override {
    if (_stack.empty()) return Push(Where::Root);
    switch (Top()) {
      case Where::Data:
        // The row is added before its values arrive, so Data.back() is the row being read until
        // the next one opens; an empty object leaves a row of defaults.
        _page.Data.emplace_back();
        return Push(Where::Row);
      case Where::Row:
        if (_key == "user") return Push(Where::User);
        if (_key == "qx_id" || _key == "max_score" || _key == "rank") return Fail(TypeError());
        return Push(Where::Skip);
      case Where::Root:
        if (IsRootKey()) return Fail(TypeError());
        return Push(Where::Skip);
      case Where::User:
        if (IsUserKey()) return Fail(TypeError());
        return Push(Where::Skip);
      case Where::Skip:
        // Skipped containers are pushed too, so that each closing event pops its own level and a
        // "rank" inside an unknown object cannot reach the row.
        return Push(Where::Skip);
    }
    return false;
  }
  bool end_object() override { return Pop(); }
  bool start_array(std::size_t) override {
    if (_stack.empty()) return Fail("the reply is not a JSON object");
    if (Top() == Where::Root && _key == "data") {
      // Set when the list opens, so an empty list counts as present, while a null or absent "data"
      // leaves it false.
      _page.HasData = true;
      return Push(Where::Data);
    }
    if (Top() == Where::Data) return Fail("a row of \"data\" is not an object");
    if ((Top() == Where::Root && IsRootKey()) || (Top() == Where::Row && IsRowKey()) ||
        (Top() == Where::User && IsUserKey()))
      return Fail(TypeError());
    return Push(Where::Skip);
  }
  bool end_array() override { return Pop(); }
  bool key(string_t& k) override {
    // One key is enough: inside an object a value or container directly follows its own key, so
    // _key names it even after a nested object has changed it.
    _key = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    if (Error.empty()) Error = "the reply is not JSON";
    return false;
  }

 private:
  // Where the parser stands. For a name inside a row's user the stack is Root, Data, Row, User;
  // Skip marks a container under an unknown key and those nested in it.
  enum class Where { Root, Data, Row, User, Skip };
  enum class Kind { Null, Bool, Number, Text };

  Where Top() const { return _stack.back(); }
  bool Push(Where w) {
    _stack.push_back(w);
    return true;
  }
  bool Pop() {
    if (!_stack.empty()) _stack.pop_back();
    return true;
  }
  // Returning false makes the parser stop, so the first reason set here is the one reported.
  bool Fail(std::string why) {
    Error = std::move(why);
    return false;
  }
  std::string TypeError() const { return "\"" + _key + "\" has the wrong type"; }
  bool IsRootKey() const {
    return _key == "current_page" || _key == "item_count" || _key == "total_page" || _key == "total_item" ||
           _key == "data";
  }
  bool IsRowKey() const { return _key == "qx_id" || _key == "max_score" || _key == "rank" || _key == "user"; }
  bool IsUserKey() const { return _key == "qx_id" || _key == "name" || _key == "avatar_id" || _key == "is_verified"; }

  bool Integer(double v, bool whole) {
    // A fraction passes no number along; wantInt refuses it before reading the pointer, and under
    // an unknown key it is let through.
    if (!whole) return Scalar(Kind::Number, 0, nullptr, nullptr, false);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return Fail("\"" + _key + "\" is out of range");
    int32_t n = static_cast<int32_t>(v);
    return Scalar(Kind::Number, 0, nullptr, &n);
  }

  // One value for the current key; `whole` false marks a number with a fraction.
  bool Scalar(Kind kind, int flag, std::string* text, int32_t* number, bool whole = true) {
    if (_stack.empty()) return Fail("the reply is not a JSON object");
    auto wantInt = [&](int32_t& field) {
      if (kind == Kind::Null) return true;
      if (kind != Kind::Number || !whole) return Fail("\"" + _key + "\" is not a whole number");
      field = *number;
      return true;
    };
    auto wantText = [&](std::string& field) {
      if (kind == Kind::Null) return true;
      if (kind != Kind::Text) return Fail("\"" + _key + "\" is not a text");
      field = std::move(*text);
      return true;
    };
    switch (Top()) {
      case Where::Root:
        if (_key == "current_page") return wantInt(_page.CurrentPage);
        if (_key == "item_count") return wantInt(_page.ItemCount);
        if (_key == "total_page") return wantInt(_page.TotalPage);
        if (_key == "total_item") return wantInt(_page.TotalItem);
        // A real list goes to start_array, so a non-null value arriving here has the wrong type.
        if (_key == "data" && kind != Kind::Null) return Fail("\"data\" is not a list");
        return true;
      case Where::Data:
        return Fail("a row of \"data\" is not an object");
      case Where::Row: {
        auto& row = _page.Data.back();
        if (_key == "qx_id") return wantText(row.QXId);
        if (_key == "max_score") return wantInt(row.MaxScore);
        if (_key == "rank") return wantInt(row.Rank);
        if (_key == "user" && kind != Kind::Null) return Fail("\"user\" is not an object");
        return true;
      }
      case Where::User: {
        // User is entered only from Row, so there is a last row to write into.
        auto& user = _page.Data.back().UserResponse;
        if (_key == "qx_id") return wantText(user.QXId);
        if (_key == "name") return wantText(user.DisplayName);
        if (_key == "avatar_id") return wantInt(user.AvatarId);
        if (_key == "is_verified") {
          if (kind == Kind::Null) return true;
          if (kind != Kind::Bool) return Fail("\"is_verified\" is not true or false");
          user.IsVerified = flag != 0;
        }
        return true;
      }
      case Where::Skip:
        return true;
    }
    return true;
  }

  GetLeaderboardResponse& _page;
  std::vector<Where> _stack;
  std::string _key;
};
}  // namespace

bool ReadReply(const std::string& body, GetLeaderboardResponse& out, std::string& error) {
  GetLeaderboardResponse page;
  PageReader reader(page);
  const bool ok = Json::sax_parse(body, &reader);
  if (!ok) {
    error = reader.Error.empty() ? "the reply is not a JSON object" : reader.Error;
    return false;
  }
  out = std::move(page);
  return true;
}

}  // namespace OrbelFab
