#pragma once
// SHA-256 (FIPS 180-4). Used for request hashes and for keeping session tokens hashed at rest.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace http {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void Update(std::string_view data);
  Digest Final();

  static Digest Hash(std::string_view data);
  // 64 lower-case hexadecimal digits.
  static std::string HexDigest(std::string_view data);
  static std::string ToHex(const Digest& digest);

 private:
  void Block(const uint8_t* p);
  std::array<uint32_t, 8> _h;
  std::array<uint8_t, 64> _buffer{};
  size_t _bufferLength = 0;
  uint64_t _totalBytes = 0;
};

}  // namespace http
