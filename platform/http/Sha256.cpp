/*
 * Computes SHA-256 digests piece by piece. Update cuts the input into 64-byte blocks, Block mixes
 * one block into the eight-word state, and Final pads the message and writes the state out as 32
 * bytes. Between calls the buffer holds fewer than 64 bytes. Final alters the state, so one object
 * serves one message; Hash makes a new object per call.
 */
#include "platform/http/Sha256.h"

#include <cstring>

namespace http {
namespace {
constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Needs n from 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
}  // namespace

Sha256::Sha256() : _h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Block(const uint8_t* p) {
  uint32_t w[64];
  // Words are read high byte first whatever the host's byte order: bytes 01 02 03 04 give
  // 0x01020304.
  for (size_t i = 0; i < 16; ++i)
    w[i] = (uint32_t(p[4 * i]) << 24) | (uint32_t(p[4 * i + 1]) << 16) | (uint32_t(p[4 * i + 2]) << 8) |
           uint32_t(p[4 * i + 3]);
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = _h[0], b = _h[1], c = _h[2], d = _h[3], e = _h[4], f = _h[5], g = _h[6], h = _h[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    uint32_t ch = (e & f) ^ (~e & g);
    uint32_t t1 = h + s1 + ch + kK[i] + w[i];
    uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    uint32_t t2 = s0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding to the old state, modulo 2^32, chains this block to the ones before it, so blocks must
  // arrive in message order.
  _h[0] += a;
  _h[1] += b;
  _h[2] += c;
  _h[3] += d;
  _h[4] += e;
  _h[5] += f;
  _h[6] += g;
  _h[7] += h;
}

void Sha256::Update(std::string_view data) {
  auto p = reinterpret_cast<const uint8_t*>(data.data());
  size_t n = data.size();
  _totalBytes += n;
  // Held bytes come earlier in the message, so they go first: with 60 held and 10 new, 4 complete
  // the block and 6 go on to the tail copy below.
  if (_bufferLength > 0) {
    size_t take = std::min(n, 64 - _bufferLength);
    std::memcpy(_buffer.data() + _bufferLength, p, take);
    _bufferLength += take;
    p += take;
    n -= take;
    if (_bufferLength < 64) return;
    Block(_buffer.data());
    _bufferLength = 0;
  }
  while (n >= 64) {
    Block(p);
    p += 64;
    n -= 64;
  }
  if (n > 0) {
    std::memcpy(_buffer.data(), p, n);
    _bufferLength = n;
  }
}

Sha256::Digest Sha256::Final() {
  // Taken before the padding goes through Update, which would count the padding as message bytes.
  uint64_t bits = _totalBytes * 8;
  uint8_t pad[72] = {0x80};
  // Leaves room for the 8-byte length at the end of a block. With 3 bytes held, 53 + 8 fill one
  // block; with 56 held, 64 + 8 fill two and use the whole 72-byte array.
  size_t padLength = (_bufferLength < 56) ? 56 - _bufferLength : 120 - _bufferLength;
  for (int i = 0; i < 8; ++i) pad[padLength + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  uint64_t keep = _totalBytes;
  Update(std::string_view(reinterpret_cast<const char*>(pad), padLength + 8));
  _totalBytes = keep;
  Digest out{};
  for (size_t i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<uint8_t>(_h[i] >> 24);
    out[4 * i + 1] = static_cast<uint8_t>(_h[i] >> 16);
    out[4 * i + 2] = static_cast<uint8_t>(_h[i] >> 8);
    out[4 * i + 3] = static_cast<uint8_t>(_h[i]);
  }
  return out;
}

Sha256::Digest Sha256::Hash(std::string_view data) {
  Sha256 s;
  s.Update(data);
  return s.Final();
}

std::string Sha256::ToHex(const Digest& digest) {
  static const char* kHex = "0123456789abcdef";
  std::string s;
  s.reserve(64);
  for (uint8_t b : digest) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

std::string Sha256::HexDigest(std::string_view data) { return ToHex(Hash(data)); }

}  // namespace http
