/*
 * Checks SHA-256 against known digests, then checks that feeding a message in pieces through
 * Update and Final gives the same digest as HexDigest on the whole. The lengths cluster around the
 * block size, where buffering and padding change course.
 */
#include "platform/http/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, KnownVectors) {
  struct Case {
    std::string Input;
    const char* Digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // 55 bytes is the longest message whose padding fits in one block.
      {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(http::Sha256::HexDigest(c.Input), c.Digest) << c.Input.size() << " bytes";
  }
}

TEST(Sha256, StreamedInputMatchesOneShot) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  // Blocks are 64 bytes and padding needs at least 9, so 55 still fits while 56 spills into
  // another block. A split of 0 makes the first Update an empty one.
  for (size_t split : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(200)}) {
    http::Sha256 s;
    s.Update(std::string_view(text).substr(0, split));
    s.Update(std::string_view(text).substr(split));
    EXPECT_EQ(http::Sha256::ToHex(s.Final()), http::Sha256::HexDigest(text)) << split;
  }
  // 119 and 120 are the same edge one block later: 64 + 55 and 64 + 56.
  for (size_t n : {size_t(55), size_t(56), size_t(57), size_t(63), size_t(64), size_t(119), size_t(120)}) {
    http::Sha256 bytewise;
    for (size_t i = 0; i < n; ++i) bytewise.Update(std::string_view(text).substr(i, 1));
    EXPECT_EQ(http::Sha256::ToHex(bytewise.Final()), http::Sha256::HexDigest(text.substr(0, n))) << n;
  }
}

TEST(Sha256, Utf8BytesAreHashedAsBytes) {
  // "é" is two bytes in UTF-8; the digest is of those bytes.
  EXPECT_EQ(http::Sha256::HexDigest("\xC3\xA9"), "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}

}  // namespace
