/*
 * Turns the exchange's HTTP answers into the few definite results a caller may act on.
 * FromSettings builds the client, and the four request methods go through Call, which sends the
 * partner key, waits, and hands back the status with the parsed JSON object. Each method then
 * judges status and body together, and what does not fit becomes NoAnswer or an empty optional, so
 * that "refused" and "not known" stay apart.
 */
#include "server/ExchangeClient.h"

#include <cctype>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/sdk/Secrets.h"

namespace {

// Percent-encodes an id so that it stays one segment of the path: "a/b" becomes "a%2Fb". It works
// byte by byte, so a two-byte UTF-8 letter becomes two escapes.
std::string PathSegment(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and `c >> 4` must give an index
  // from 0 to 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::optional<ExchangeClient> ExchangeClient::FromSettings() {
  // Trailing slashes are cut off below, since the paths appended later begin with one.
  std::string url = engine::Settings::GetString("exchange.url", "");
  if (url.empty()) return std::nullopt;
  while (!url.empty() && url.back() == '/') url.pop_back();
  double timeout = engine::Settings::GetDouble("exchange.timeoutSeconds", 10.0);
  // The negated test also catches NaN; 0, negative values and those over 120 all end at 10
  // seconds.
  if (!(timeout > 0 && timeout <= 120)) timeout = 10;
  return ExchangeClient(url, sdk::Secrets::Get("exchange.partnerKey", ""), timeout);
}

ExchangeClient::ExchangeClient(std::string url, sdk::Secret key, double timeoutSeconds)
    : _url(std::move(url)), _key(std::move(key)), _timeoutSeconds(timeoutSeconds) {}

namespace {
// Status 0 means that no HTTP answer came. Body is empty when the answer's text was not a JSON
// object, whatever the status.
struct Answer {
  int Status = 0;
  std::optional<engine::Json> Body;
};

Answer Call(const std::string& url, const sdk::Secret& key, double timeout, http::HttpMethod method,
            const std::string& body) {
  http::HttpRequest request;
  request.Method = method;
  request.Url = url;
  request.RequestHeaders = {{"X-Partner-Key", key.Reveal()}};
  if (method == http::HttpMethod::Post) {
    request.Body = body;
    request.ContentType = "application/json";
  }
  // Connecting and reading have separate limits, so one call can last longer than `timeout`.
  request.ConnectTimeoutSeconds = timeout;
  request.ReadTimeoutSeconds = timeout;
  http::HttpResponse response = http::HttpClient::Perform(request);
  Answer a;
  if (response.IsTransportError()) {
    engine::Debug::LogWarning("The exchange did not answer: {0}", http::HttpErrorName(response.Error));
    return a;
  }
  a.Status = response.Status;
  auto json = engine::json::Parse(response.Body);
  if (json && json->is_object()) a.Body = std::move(*json);
  return a;
}
}  // namespace

ExchangeClient::PayIdAnswer ExchangeClient::ValidateId(const std::string& email, const std::string& payId) const {
  Answer a = Call(_url + "/partner/v1/validateId", _key, _timeoutSeconds, http::HttpMethod::Post,
                  engine::Json{{"email", email}, {"payId", payId}}.dump());
  bool valid = a.Body && a.Body->value("valid", false);
  // A 200 whose "valid" is false counts as NoAnswer, not as Invalid; a refusal of the id needs a
  // 422 with a JSON object.
  if (a.Status == 200 && valid) return PayIdAnswer::Valid;
  if (a.Status == 422 && a.Body) return PayIdAnswer::Invalid;
  if (a.Status != 0)
    engine::Debug::LogWarning("The exchange's pay id check answered {0}{1}", a.Status, a.Body ? "" : " without JSON");
  return PayIdAnswer::NoAnswer;
}

ExchangeClient::TransferAnswer ExchangeClient::Transfer(const std::string& transactionId, const std::string& payId,
                                                        double amount) const {
  Answer a = Call(_url + "/partner/v1/transfers", _key, _timeoutSeconds, http::HttpMethod::Post,
                  engine::Json{{"transactionId", transactionId}, {"payId", payId}, {"amount", amount}}.dump());
  std::string status = a.Body ? a.Body->value("status", std::string()) : std::string();
  std::string id = a.Body ? a.Body->value("transactionId", std::string()) : std::string();
  // The echoed id ties the answer to this transfer; without it neither a booking nor a refusal is
  // believed.
  if (id == transactionId) {
    if (a.Status == 200 && status == "booked") return TransferAnswer::Booked;
    if (a.Status == 422 && status == "refused") return TransferAnswer::Refused;
  }
  if (a.Status != 0)
    engine::Debug::LogWarning("The exchange's transfer {0} got no definite answer ({1})", transactionId, a.Status);
  // Leaves open whether the transfer was booked; TransferStatus can ask again under the same id.
  return TransferAnswer::NoAnswer;
}

std::optional<ExchangeClient::ReferralFacts> ExchangeClient::Referral(const std::string& subId) const {
  Answer a =
      Call(_url + "/partner/v1/referrals/" + PathSegment(subId), _key, _timeoutSeconds, http::HttpMethod::Get, "");
  if (a.Status != 200 || !a.Body) return std::nullopt;
  auto signedUp = a.Body->find("signedUp"), traded = a.Body->find("traded");
  // Both members must be present as booleans. A missing one is not taken as false, which would
  // pass for a definite answer.
  if (signedUp == a.Body->end() || !signedUp->is_boolean() || traded == a.Body->end() || !traded->is_boolean())
    return std::nullopt;
  return ReferralFacts{signedUp->get<bool>(), traded->get<bool>()};
}

std::optional<std::string> ExchangeClient::TransferStatus(const std::string& transactionId) const {
  Answer a = Call(_url + "/partner/v1/transfers/" + PathSegment(transactionId), _key, _timeoutSeconds,
                  http::HttpMethod::Get, "");
  // The JSON body marks the 404 as the exchange's own word; a bare 404, such as one from a wrong
  // address, gives nothing.
  if (a.Status == 404 && a.Body) return std::string("unknown");
  if (a.Status != 200 || !a.Body) return std::nullopt;
  std::string status = a.Body->value("status", std::string());
  if (status != "booked" && status != "refused") return std::nullopt;
  return status;
}
