/*
 * Looks secrets up by name, with a built-in default behind the setting, and checks that their text
 * stays out of logs and message bodies. Reveal gives the plain value, while formatting the same
 * object writes stars. Settings are cleared around each test so that a value set in one cannot
 * decide another.
 */
#include "platform/sdk/Secrets.h"

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

class SecretsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
  }
  void TearDown() override {
    engine::Settings::Clear();
    engine::Engine::Reset();
  }
};

TEST_F(SecretsTest, SettingWinsOverTheBuiltInDefault) {
  EXPECT_EQ(sdk::Secrets::Get("orbelfab.clientSecret", "built-in-default").Reveal(), "built-in-default");
  engine::Settings::Set("orbelfab.clientSecret", "deployment-value");
  EXPECT_EQ(sdk::Secrets::Get("orbelfab.clientSecret", "built-in-default").Reveal(), "deployment-value");
}

TEST_F(SecretsTest, ASecretFormatsAsStars) {
  auto secret = sdk::Secrets::Get("orbelfab.password", "hunter2-password");
  engine::LogCapture log;
  engine::Debug::Log("Logging in with {0}", secret);
  EXPECT_TRUE(log.Contains("Logging in with ***"));
  EXPECT_FALSE(log.Contains("hunter2"));
}

TEST_F(SecretsTest, RedactTakesSecretsOutOfBodies) {
  // Redact is handed the body alone. This earlier Get is how it knows the value to remove from the
  // plain error line.
  auto secret = sdk::Secrets::Get("orbelfab.clientSecret", "s3cr3t-client");
  struct Case {
    std::string In;
    std::string Out;
  };
  const Case cases[] = {
      {R"({"token":"abc.def","qx_id":"42"})", R"({"token":"***","qx_id":"42"})"},
      {R"({"access_token": "x\"y", "refresh_token":"r"})", R"({"access_token": "***", "refresh_token":"***"})"},
      {"client_id=7&client_secret=s3cr3t-client&password=pw&scope=all",
       "client_id=7&client_secret=***&password=***&scope=all"},
      {"error: s3cr3t-client rejected", "error: *** rejected"},
      {R"({"display_name":"token"})", R"({"display_name":"token"})"},
  };
  // Fields are matched by name, through an escaped quote as in x\"y, while the word token as a
  // value stays.
  for (auto& c : cases) EXPECT_EQ(sdk::Secrets::Redact(c.In), c.Out) << c.In;
}

}  // namespace
