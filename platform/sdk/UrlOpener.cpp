/*
 * Accepted links and mail addresses are appended to one process-wide list, which Opened returns
 * and Reset empties. OpenUrl checks the raw text first and encodes it only once it has passed,
 * while OpenMail stores the address unchanged behind "mailto:". A refusal logs a warning, returns
 * false and leaves the list as it was.
 */
#include "platform/sdk/UrlOpener.h"

#include <cctype>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace sdk {
namespace {
std::vector<std::string>& Links() {
  static std::vector<std::string>* links = [] {
    // Runs once, on the first use of the list, so the reset hook is registered a single time.
    engine::Engine::AddResetHook([] { UrlOpener::Reset(); });
    return new std::vector<std::string>();
  }();
  return *links;
}

// Keeps the characters of RFC 3986 (reserved and unreserved) and existing %XX escapes.
std::string Encode(const std::string& url) {
  // '%' counts as allowed, so "%20" stays as it is instead of turning into "%2520"; a space
  // becomes "%20".
  static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    if (std::isalnum(c) || allowed.find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsHttpsWithHost(const std::string& url) {
  if (url.size() < 9) return false;
  std::string scheme = url.substr(0, 8);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "https://") return false;
  size_t end = url.find_first_of("/?#", 8);
  std::string authority = url.substr(8, end == std::string::npos ? std::string::npos : end - 8);
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  for (unsigned char c : url)
    if (std::iscntrl(c)) return false;
  return true;
}
}  // namespace

bool UrlOpener::OpenUrl(const std::string& url) {
  if (!IsHttpsWithHost(url)) {
    engine::Debug::LogWarning("Link not opened: only https links with a host are allowed");
    return false;
  }
  Links().push_back(Encode(url));
  return true;
}

bool UrlOpener::OpenMail(const std::string& address) {
  const size_t at = address.find('@');
  bool plain = at != std::string::npos && at > 0 && at + 1 < address.size() &&
               address.find('@', at + 1) == std::string::npos && address.size() <= 254;
  for (unsigned char c : address)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+' || c == '@')) plain = false;
  if (!plain) {
    engine::Debug::LogWarning("Mail not opened: the address is not one plain address");
    return false;
  }
  Links().push_back("mailto:" + address);
  return true;
}

const std::vector<std::string>& UrlOpener::Opened() { return Links(); }
void UrlOpener::Reset() { Links().clear(); }

}  // namespace sdk
