// The request hash. Expected digests were computed outside the code with python3 hashlib: the
// pre-image is ",".join(fields) + salt + ",".join(prefix(f)), where prefix(f) =
// f.encode("utf-16-le", "surrogatepass")[:20].decode("utf-16-le", errors="replace"), hashed as
// hashlib.sha256(pre.encode("utf-8")).hexdigest() + salt.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "server/BackendHashCheck.h"
#include "services/OrbelFabHashCreator.h"

namespace {

// Checks the hash that goes with backend requests, on the client's side and on the server's. Fixed
// salts make the digests repeatable, so CreateHash can be compared with values computed elsewhere,
// and BackendHashCheck must accept the same strings. Other tests compare how both sides cut text
// into prefixes, look at the salts drawn when none is fixed, and feed the check altered hashes.
// The two implementations have to agree to the byte, or genuine requests would be refused.
struct HashCase {
  const char* What;
  std::vector<std::string> Fields;
  std::string Salt;
  std::string Expected;
};

class OrbelFabHashCreatorTest : public ::testing::Test {
 protected:
  // The fixed salt is static state that outlives a test. Left set, it would give the fresh-salt
  // test the same salt 200 times.
  void TearDown() override { OrbelFabHashCreator::SetSaltForTesting(std::nullopt); }
};

// In the first case the text hashed is "abc,defghijklmnop", then "S0a1B2c3D4", then
// "abc,defghijklm". The salt is appended once more in clear after the digest, which lets the
// receiver repeat the calculation.
TEST_F(OrbelFabHashCreatorTest, DigestThenSaltOverJoinedSaltAndPrefixes) {
  const std::vector<HashCase> cases = {
      {"two fields, the second cut at ten",
       {"abc", "defghijklmnop"},
       "S0a1B2c3D4",
       "e2705a33671ccbb6ca11ab519b4260cddb87400c643de818a9486722e33c7ff8S0a1B2c3D4"},
      {"one empty field",
       {""},
       "zzzzzzzzzz",
       "df635cc9e42c458e4bb561f4101363e6dd1da1924f15c4028c41a11a766c11cbzzzzzzzzzz"},
      {"empty fields around one",
       {"", "abc", ""},
       "0123456789",
       "1a94c4b2d60c70180d39861e9ccc6e941e228981e0cc7d6f714c23e564d158130123456789"},
      {"one field, no comma",
       {"hello"},
       "AbCdEfGhIj",
       "b6cba263b531ffd658299812312de96b2ec7542fe43a626fd268b01d14e94c49AbCdEfGhIj"},
      {"non-ASCII, one unit per letter",
       {"\xc3\xa7"
        "a\xc4\x9f"
        "da\xc5\x9f-oyuncu-ad\xc4\xb1",
        "\xe2\x82\xacuro"},
       "q1w2e3r4t5",
       "7c1d1b53e80b59e659bdea25d4b9a39e0ee9e5523c35eca621c2fd5032bda6d2q1w2e3r4t5"},
      {"a pair cut at the tenth unit",
       {"abcdefghi\xf0\x9f\x98\x80xyz"},
       "Pair000000",
       "499698f91ae487baa118e331bbfc3429a339783fc45dc7422ff68b4719d089d4Pair000000"},
      {"a pair ending at the tenth unit",
       {"abcdefgh\xf0\x9f\x98\x80xyz"},
       "Pair111111",
       "346bb2feebcb03a5001e0c34b69854b10e7c2f36bb9644b29720e50c1befac21Pair111111"},
  };
  for (const auto& c : cases) {
    // Set again for each case, because the expected digest holds for that case's salt alone.
    OrbelFabHashCreator::SetSaltForTesting(c.Salt);
    EXPECT_EQ(OrbelFabHashCreator::CreateHash(c.Fields, 10), c.Expected) << c.What;
    // The backend's own check agrees.
    EXPECT_EQ(BackendHashCheck::Check(c.Expected, c.Fields), BackendHashCheck::Result::Ok) << c.What;
  }
}

// The limit counts UTF-16 units, not bytes or code points: the emoji takes two units, so after
// nine letters just its first half fits, while after eight it fits whole.
TEST_F(OrbelFabHashCreatorTest, PrefixesCountSixteenBitUnits) {
  struct Case {
    std::string Source;
    int Length;
    std::string Expected;
  } cases[] = {
      {"defghijklmnop", 10, "defghijklm"},
      {"short", 10, "short"},
      {"", 10, ""},
      {"abcdefghi\xf0\x9f\x98\x80xyz", 10, "abcdefghi\xef\xbf\xbd"},  // the pair's first half alone: U+FFFD
      {"abcdefgh\xf0\x9f\x98\x80xyz", 10, "abcdefgh\xf0\x9f\x98\x80"},
      {"\xc3\xa7\xc3\xa7\xc3\xa7", 2, "\xc3\xa7\xc3\xa7"},  // two-byte letters are one unit each
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrbelFabHashCreator::GetFirst(c.Source, c.Length), c.Expected) << c.Source;
    // The same table runs through the server's own cutting, since a difference in one unit would
    // change the digest.
    EXPECT_EQ(BackendHashCheck::Utf16Prefix(c.Source, static_cast<size_t>(c.Length)), c.Expected) << c.Source;
  }
  // Empty fields keep their commas, so the number and position of the fields still show in the
  // hashed text.
  EXPECT_EQ(OrbelFabHashCreator::GetFirstTenCharactersOfArray({"", "abcdefghijkl", ""}, 10), ",abcdefghij,");
}

TEST_F(OrbelFabHashCreatorTest, EveryHashHasAFreshSaltFromTheAlphabet) {
  std::set<std::string> salts;
  for (int i = 0; i < 200; ++i) {
    const std::string hash = OrbelFabHashCreator::CreateHash({"abc", "def"}, 10);
    // 64 hex digits of SHA-256 and 10 characters of salt.
    ASSERT_EQ(hash.size(), 74u);
    const std::string salt = hash.substr(64);
    for (char c : salt) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << salt;
    EXPECT_EQ(BackendHashCheck::Check(hash, {"abc", "def"}), BackendHashCheck::Result::Ok);
    salts.insert(salt);
  }
  // With 62 characters in 10 places, a chance repeat among 200 salts is practically impossible, so
  // a smaller set means the generator repeats itself.
  EXPECT_EQ(salts.size(), 200u);
}

TEST_F(OrbelFabHashCreatorTest, SaltsDoNotFollowTheDefaultSeededSequence) {
  // A generator on the platform's default seed repeats these salts in every run.
  std::mt19937 defaultSeeded;
  // Both ends are included, so 0 to 61 covers the 62 characters of the alphabet.
  std::uniform_int_distribution<int> pick(0, 61);
  const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::set<std::string> repeated;
  // Collects the first 2000 salts that a default-seeded generator yields with this alphabet. A
  // RandomString built that way would start inside this set.
  for (int i = 0; i < 2000; ++i) {
    std::string s;
    for (int k = 0; k < 10; ++k) s += alphabet[pick(defaultSeeded)];
    repeated.insert(s);
  }
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(repeated.count(OrbelFabHashCreator::RandomString(10)));
}

TEST_F(OrbelFabHashCreatorTest, TheBackendRefusesAMalformedOrAlteredHash) {
  OrbelFabHashCreator::SetSaltForTesting("S0a1B2c3D4");
  const std::string good = OrbelFabHashCreator::CreateHash({"abc"}, 10);
  // "abd" leaves the hash well formed but wrong for the fields, which is a Mismatch. The BadForm
  // rows break the form itself: 73 characters, a '!' in the salt, and a 'G' that is no hex digit.
  const struct {
    std::string Hash;
    std::vector<std::string> Fields;
    BackendHashCheck::Result Expected;
  } cases[] = {
      {good, {"abc"}, BackendHashCheck::Result::Ok},
      {good, {"abd"}, BackendHashCheck::Result::Mismatch},
      {good.substr(0, 73), {"abc"}, BackendHashCheck::Result::BadForm},
      {good.substr(0, 64) + "S0a1B2c3D!", {"abc"}, BackendHashCheck::Result::BadForm},
      {std::string(64, 'G') + "S0a1B2c3D4", {"abc"}, BackendHashCheck::Result::BadForm},
  };
  for (const auto& c : cases) EXPECT_EQ(BackendHashCheck::Check(c.Hash, c.Fields), c.Expected) << c.Hash;
}

}  // namespace
