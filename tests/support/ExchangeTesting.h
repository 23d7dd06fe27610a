#pragma once
// The exchange's testing switches (exchange-server --testing, or an in-process ExchangeServer with
// Testing on), over HTTP: the price, a pay id's validity, the next answers, referral facts, and the
// booked transfers.
#include <string>

#include "platform/engine/Json.h"
#include "platform/http/HttpClient.h"

namespace testsupport {

constexpr const char* ExchangeTestKey = "partner-key-for-tests";

// The status the switch answered (0 when the exchange did not answer).
inline int SetExchange(const std::string& exchangeUrl, const std::string& what, const engine::Json& body) {
  http::HttpRequest request;
  request.Method = http::HttpMethod::Post;
  request.Url = exchangeUrl + "/testing/" + what;
  request.Body = body.dump();
  request.ContentType = "application/json";
  return http::HttpClient::Perform(request).Status;
}

// Every transfer the exchange holds: [{transactionId, payId, amount, status}].
inline engine::Json ExchangeTransfers(const std::string& exchangeUrl) {
  http::HttpRequest request;
  request.Url = exchangeUrl + "/testing/transfers";
  auto response = http::HttpClient::Perform(request);
  auto json = engine::json::Parse(response.Body);
  return json && json->contains("transfers") ? (*json)["transfers"] : engine::Json::array();
}

// How many of them are booked.
inline int BookedCount(const engine::Json& transfers) {
  int n = 0;
  for (const auto& t : transfers) n += t.value("status", std::string()) == "booked" ? 1 : 0;
  return n;
}

}  // namespace testsupport
