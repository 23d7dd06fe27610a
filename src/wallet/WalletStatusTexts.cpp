/*
 * Maps the status numbers of transfers and pay-ID checks to texts through plain switches, without
 * state. The Meaning functions give a technical description, while the failure functions give the
 * wording or key shown to the player. Each table stands alone, so a new status has to be added to
 * every one that should know it.
 */
#include "wallet/WalletStatusTexts.h"

namespace {
// Shared by the transfer failures; the verification text is capitalised differently and kept
// apart.
constexpr const char* kServerError = "Server Error. Try Again Later.";
}  // namespace

std::string WalletStatusTexts::TransferMeaning(int status) {
  switch (status) {
    case 200:
      return "transfer done";
    case 400:
      return "Corvani end point error. Please check hash.";
    case 401:
      return "Error in acquiring authentication token.";
    case 423:
      return "Player USD amount is 0";
    case 424:
      return "Player Bank Data Is Empty";
    case 425:
      return "Player USD balance is insufficient";
    case 428:
      return "Player is not verified";
    case 500:
      return "Unknown server error";
    case 502:
      return "Error in Corvani transfer";
    case 666:
      return "Cloud code timeout";
    default:
      return {};
  }
}

// Success and an unknown status differ: 200 gives an empty text, while a status not listed, such
// as 418, gives no value. Callers must test for the value before reading it.
std::optional<std::string> WalletStatusTexts::TransferFailureText(int status) {
  switch (status) {
    case 200:
      return std::string();
    case 400:
    case 401:
    case 500:
    case 502:
    case 666:
      return std::string(kServerError);
    case 423:
    case 425:
      return std::string("Not enough balance.");
    case 424:
      return std::string("Corrupted Data. Contact support.");
    case 428:
      return std::string("Player is not verified. Please verify your account");
    default:
      return std::nullopt;
  }
}

std::string WalletStatusTexts::VerificationMeaning(int status) {
  switch (status) {
    case 200:
      return "Id verified";
    case 401:
      return "Failed to Acquire Authentication Token";
    case 409:
      return "Id already Taken";
    case 422:
      return "Invalid corvani Pay id";
    case 502:
      return "Error fetching Corvani data";
    case 503:
      return "Error in Cloud Save operations";
    default:
      return {};
  }
}

// Status 401 has a meaning above but no key here, so it falls to the empty default like an unknown
// one.
std::string WalletStatusTexts::VerificationMessageKey(int status) {
  switch (status) {
    case 409:
      return "WALLET_PANEL_CORVANI_ALREADY";
    case 422:
      return "WALLET_PANEL_CORVANI_INVALID";
    case 502:
    case 503:
      return "WALLET_PANEL_SERVER_ERROR";
    default:
      return {};
  }
}

// Covers the same four statuses as the keys; the verification tab prefers this text and hides its
// failure line when both are empty.
std::string WalletStatusTexts::VerificationFailureText(int status) {
  switch (status) {
    case 409:
      return "Corvani Id already exists.";
    case 422:
      return "Invalid Corvani Id";
    case 502:
    case 503:
      return "Server Error. Try again later.";
    default:
      return {};
  }
}
