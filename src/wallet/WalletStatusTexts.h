#pragma once
// What the wallet makes of the statuses of its server calls: the logged meaning of each, and the
// failure text a player is shown.
#include <optional>
#include <string>

class WalletStatusTexts {
 public:
  // The logged meaning of a transfer status; empty for a status without one.
  static std::string TransferMeaning(int status);
  // The transfer failure text: empty (hidden) for 200, none for a status that leaves it as it was.
  static std::optional<std::string> TransferFailureText(int status);
  // The logged meaning of a verification status; empty for a status without one.
  static std::string VerificationMeaning(int status);
  // The localisation key of a verification failure; empty for none.
  static std::string VerificationMessageKey(int status);
  // The plain failure text of a verification; empty for none.
  static std::string VerificationFailureText(int status);
};
