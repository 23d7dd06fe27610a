#pragma once
// Opening a link in the system browser. Headless, a link is recorded, never handed to a shell.
// Only https links with a host are opened; anything else is refused and logged (without the link,
// which can carry personal data). Characters a URL may not hold are percent-encoded first.
#include <string>
#include <vector>

namespace sdk {

class UrlOpener {
 public:
  static bool OpenUrl(const std::string& url);
  // A new mail to one plain address ("mailto:" and the address): local part and domain of letters,
  // digits and ".-_+", one "@", nothing that could add headers or recipients.
  static bool OpenMail(const std::string& address);
  static const std::vector<std::string>& Opened();
  static void Reset();
};

}  // namespace sdk
