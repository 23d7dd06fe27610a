/*
 * Checks how Url::Parse splits an address into scheme, host, port and request target, which texts
 * it refuses, and which hosts count as loopback.
 */
#include "platform/http/Url.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, ParsesTheParts) {
  struct Case {
    const char* Text;
    const char* Scheme;
    const char* Host;
    int Port;
    const char* Target;
  };
  // A missing port comes from the scheme, a missing path becomes a slash, the fragment is dropped
  // and IPv6 hosts lose their brackets.
  const Case cases[] = {
      {"http://127.0.0.1:8080/v1/call?x=1", "http", "127.0.0.1", 8080, "/v1/call?x=1"},
      {"https://example.com", "https", "example.com", 443, "/"},
      {"HTTP://example.com?page=2", "http", "example.com", 80, "/?page=2"},
      {"http://[::1]:9000/a#frag", "http", "::1", 9000, "/a"},
  };
  for (auto& c : cases) {
    auto u = http::Url::Parse(c.Text);
    ASSERT_TRUE(u) << c.Text;
    EXPECT_EQ(u->Scheme, c.Scheme);
    EXPECT_EQ(u->Host, c.Host);
    EXPECT_EQ(u->Port, c.Port);
    EXPECT_EQ(u->Target, c.Target);
  }
}

TEST(Url, RefusesWhatItCannotSendSafely) {
  // Ports must lie in 1..65535, and a space or line break would alter the request line.
  for (const char* bad :
       {"", "example.com/a", "ftp://example.com/", "file:///etc/passwd", "http://user:pw@host/", "http://host:0/",
        "http://host:99999/", "http://host:12a/", "http:///path", "http://host/a b", "http://host/a\r\nX-Injected: 1"})
    EXPECT_FALSE(http::Url::Parse(bad)) << bad;
}

TEST(Url, Loopback) {
  EXPECT_TRUE(http::Url::Parse("http://127.0.0.1:1/")->IsLoopback());
  EXPECT_TRUE(http::Url::Parse("http://localhost/")->IsLoopback());
  EXPECT_FALSE(http::Url::Parse("http://128.0.0.1/")->IsLoopback());
}

}  // namespace
