#pragma once
// The device's cached cloud credentials, per environment, in cloud_credentials.json in the data
// directory (owner read/write only). A kept credential lets a later sign-in resume the same player.
#include <optional>
#include <string>

namespace cloud {

struct StoredCredential {
  std::string PlayerId;
  std::string RefreshToken;
};

class CredentialStore {
 public:
  static std::optional<StoredCredential> Load(const std::string& environment);
  static void Save(const std::string& environment, const StoredCredential& credential);
  static void Clear(const std::string& environment);
  // A random id for this installation, created on first use.
  static std::string InstallationId();

  static constexpr const char* FileName = "cloud_credentials.json";
};

}  // namespace cloud
