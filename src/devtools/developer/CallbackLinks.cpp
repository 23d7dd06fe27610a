/*
 * Builds a test callback address from a configured host, a fixed route and a mostly fixed query,
 * and hands it to the URL opener. Opening always builds the address first. An empty address is the
 * sign that the host was refused, and then nothing is opened. The player id is the one query value
 * taken from the caller, so it is the one encoded here.
 */
#include "devtools/developer/CallbackLinks.h"

#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/UrlOpener.h"

namespace {

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: bytes C3 A9 give
// "%C3%A9". The unsigned char matters, since a negative value would index outside the hex digits.
std::string PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// An https host and nothing else: no path, query, user or space.
bool IsHttpsHost(const std::string& host) {
  const std::string scheme = "https://";
  if (host.rfind(scheme, 0) != 0 || host.size() == scheme.size()) return false;
  for (size_t i = scheme.size(); i < host.size(); ++i) {
    char c = host[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == ':' || (c == '/' && i + 1 == host.size());
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string CallbackLinks::Address(Kind kind, const std::string& playerId) {
  std::string host = engine::Settings::GetString(HostSetting, "https://localhost:8443");
  if (!IsHttpsHost(host)) {
    engine::Debug::LogWarning("Callback test address: setting {0} is not an https host", HostSetting);
    return {};
  }
  // Path has no leading slash, so the host must end in one. The check above has ruled out an empty
  // host, so back() has a character to read.
  if (host.back() != '/') host += '/';
  const bool kyc = kind == Kind::KycVerified;
  // The partner's own query, in its order; values already in the partner's encoding.
  const std::vector<std::pair<const char*, std::string>> query = {
      {"ActionTrackerId", "1001"},
      {"ActionTrackerName", kyc ? "KYC%20Verified%20Test" : "First%20Trade%20Test"},
      {"ActionId", "2001"},
      {"Status", "PENDING"},
      {"AdId", "3001"},
      {"Payout", "0.00"},
      {"DeltaPayout", "0.00"},
      {"IntendedPayout", "0.00"},
      {"Amount", "0.00"},
      {"DeltaAmount", "0.00"},
      {"IntendedAmount", "0.00"},
      {"Currency", "USD"},
      {"OriginalCurrency", "USD"},
      {"OriginalAmount", "0.00"},
      {"EventDate", "2026-01-01%2000:00:00"},
      {"CreationDate", ""},
      {"LockingDate", "2026-01-31%2000:00:00"},
      {"ClearedDate", "2026-02-01%2000:00:00"},
      {"LandingPageUrl", ""},
      {"RefCustomerArea", "test"},
      {"RefCustomerCity", "test"},
      {"RefCustomerRegion", "test"},
      {"RefCustomerCountry", "test"},
      {"CustomerStatus", ""},
      {"EventName", kyc ? "Verified%20Registration" : "First%20Trade"},
      {"SubId1", PercentEncode(playerId)},
  };
  std::string address = host + Path + "?";
  bool first = true;
  for (const auto& [key, value] : query) {
    if (!first) address += '&';
    first = false;
    // An empty value normally keeps its "=", as in "CreationDate=".
    address += key;
    // A bare key, without "=".
    if (std::string(key) != "CustomerStatus") address += "=" + value;
  }
  return address;
}

bool CallbackLinks::Open(Kind kind, const std::string& playerId) {
  std::string address = Address(kind, playerId);
  // Address has already logged the reason.
  if (address.empty()) return false;
  if (!sdk::UrlOpener::OpenUrl(address)) {
    engine::Debug::LogWarning("Callback test address was not opened");
    return false;
  }
  return true;
}
