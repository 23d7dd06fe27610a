#pragma once
// The salted request hash sent with the backend's form fields: SHA-256 of the fields joined with ",",
// then a fresh 10-character salt, then the fields' first characters joined with ","; written as 64
// lower-case hex digits followed by the salt. Characters are counted in 16-bit text units, as the
// backend counts them. The salt generator is seeded from the system once per run.
#include <optional>
#include <string>
#include <vector>

class OrbelFabHashCreator {
 public:
  static std::string CreateHash(const std::vector<std::string>& fields, int length);

  // `length` characters of [0-9a-zA-Z], uniformly and independently.
  static std::string RandomString(int length);
  // The fields' first `length` units, joined with ",".
  static std::string GetFirstTenCharactersOfArray(const std::vector<std::string>& fields, int length);
  // The first `tailLength` 16-bit units of a UTF-8 text, as UTF-8; the whole text when shorter. A
  // surrogate pair cut in two leaves its first half, which becomes U+FFFD.
  static std::string GetFirst(const std::string& source, int tailLength);
  // 64 lower-case hex digits of the SHA-256 of the text's bytes.
  static std::string ComputeSha256Hash(const std::string& rawData);

  // Tests: every salt from now on is this text; nullopt draws again.
  static void SetSaltForTesting(std::optional<std::string> salt);
};
