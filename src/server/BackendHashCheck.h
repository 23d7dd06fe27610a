#pragma once
// The backend's check of a request hash: 64 lower-case hex digits then a 10-character salt of
// [0-9a-zA-Z], the digest being SHA-256 of the fields joined with ",", the salt, and the fields'
// first 10 UTF-16 units joined with ",". The hash proves nothing about who sent it (it has no key but
// the one the guest login mixes in); requests are authorised by their bearer tokens.
#include <string>
#include <vector>

class BackendHashCheck {
 public:
  enum class Result { Ok, BadForm, Mismatch };
  static Result Check(const std::string& hash, const std::vector<std::string>& fields);
  // The first `units` UTF-16 units of UTF-8 text, back as UTF-8; a lone half pair becomes U+FFFD.
  static std::string Utf16Prefix(const std::string& text, size_t units);
};
