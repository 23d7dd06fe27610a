#pragma once
#include <string>
#include <vector>

namespace cloud {

struct ConsentResult {
  bool Ok = false;
  std::vector<std::string> Consents;  // identifiers of consents still required
  std::string Error;
};

}  // namespace cloud
