#pragma once
// Stand-in for the attribution SDK: records what it is asked to track, for tests to read.
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct AttributionEvent {
  std::string Token;
  std::optional<double> Revenue;
  std::string Currency;
  std::string TransactionId;
};

class Attribution {
 public:
  static void Start(const std::string& appToken, const std::string& environment, const std::string& logLevel);
  static bool IsStarted();
  static const std::string& Environment();
  static void TrackEvent(const std::string& token);
  static void TrackRevenue(const std::string& token, double amount, const std::string& currency,
                           const std::string& transactionId);
  static const std::vector<AttributionEvent>& Events();
  static void Reset();
};

}  // namespace sdk
