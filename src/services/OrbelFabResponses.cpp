#include "services/OrbelFabResponses.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace OrbelFab {
namespace {
using Json = nlohmann::json;

const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

void Text(const Json& j, const char* key, std::string& out) {
  if (const Json* v = Member(j, key)) {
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

void Int32(const Json& j, const char* key, int32_t& out) {
  if (const Json* v = Member(j, key)) {
    const bool whole =
        v->is_number_integer() || (v->is_number_float() && std::trunc(v->get<double>()) == v->get<double>());
    if (!whole) throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    const double d = v->get<double>();
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
      throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    out = static_cast<int32_t>(v->is_number_integer() ? v->get<int64_t>() : static_cast<int64_t>(d));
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

void ReadRow(const Json& j, LeaderboardResponseRow& row) {
  if (!j.is_object()) throw std::runtime_error("a row of \"data\" is not an object");
  Text(j, "qx_id", row.QXId);
  Int32(j, "max_score", row.MaxScore);
  if (const Json* u = Member(j, "user")) {
    if (!u->is_object()) throw std::runtime_error("\"user\" is not an object");
    Text(*u, "qx_id", row.UserResponse.QXId);
    Text(*u, "name", row.UserResponse.DisplayName);
    Int32(*u, "avatar_id", row.UserResponse.AvatarId);
    Flag(*u, "is_verified", row.UserResponse.IsVerified);
  }
  Int32(j, "rank", row.Rank);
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

bool ReadReply(const std::string& body, GetLeaderboardResponse& out, std::string& error) {
  GetLeaderboardResponse r;
  if (!Read(body, error, [&](const Json& j) {
        Int32(j, "current_page", r.CurrentPage);
        Int32(j, "item_count", r.ItemCount);
        Int32(j, "total_page", r.TotalPage);
        Int32(j, "total_item", r.TotalItem);
        if (const Json* data = Member(j, "data")) {
          if (!data->is_array()) throw std::runtime_error("\"data\" is not a list");
          r.HasData = true;
          r.Data.reserve(data->size());
          for (const Json& row : *data) ReadRow(row, r.Data.emplace_back());
        }
      }))
    return false;
  out = std::move(r);
  return true;
}

}  // namespace OrbelFab
