/*
 * Checks form encoding of whole field lists and of single components: order is kept, spaces become
 * plus signs, and an empty value keeps its equals sign.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(FormEncoding, KeepsFieldOrderAndEncodesReservedBytes) {
  http::FormFields fields = {{"username", "a b@c.com"}, {"hash", "x&y=z+1"}, {"client_id", "7"}, {"empty", ""}};
  EXPECT_EQ(http::FormEncoding::Encode(fields), "username=a+b%40c.com&hash=x%26y%3Dz%2B1&client_id=7&empty=");
}

TEST(FormEncoding, ComponentTable) {
  struct Case {
    const char* In;
    const char* Out;
  };
  // Input is taken as raw bytes: é yields two escapes, and the percent sign in %41 is itself
  // escaped.
  const Case cases[] = {
      {"AZaz09*-._", "AZaz09*-._"},
      {"~!'()", "%7E%21%27%28%29"},
      {"\xC3\xA9", "%C3%A9"},
      {"line\r\nbreak", "line%0D%0Abreak"},
      {"%41", "%2541"},
  };
  for (auto& c : cases) EXPECT_EQ(http::FormEncoding::EncodeComponent(c.In), c.Out) << c.In;
}

}  // namespace
