#pragma once
// application/x-www-form-urlencoded bodies, fields kept in the caller's order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http {

using FormFields = std::vector<std::pair<std::string, std::string>>;

class FormEncoding {
 public:
  // Letters, digits and "*-._" stay; a space becomes "+"; every other byte is %XX (upper-case hex).
  static std::string EncodeComponent(std::string_view text);
  static std::string Encode(const FormFields& fields);
};

}  // namespace http
