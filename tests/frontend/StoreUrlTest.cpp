// The store page the rate and update buttons open: a set address first (the platform's own before
// the general one), then the deployment's default shipped in the content's settings.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/ForceUpdateController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/UrlOpener.h"
#include "tests/support/TestNames.h"

namespace {

namespace fs = std::filesystem;

// One row of address sources and the address they should lead to. The strings are never null
// except ContentFile, where null means that no file is written.
struct StoreCase {
  const char* Name;
  const char* Platform;     // "app.platform"
  const char* Set;          // "app.store_url", "" unset
  const char* SetAndroid;   // "app.store_url_android", "" unset
  const char* ContentFile;  // the content's settings.json, nullptr for none
  const char* Expected;
};

class StoreUrlTest : public ::testing::TestWithParam<StoreCase> {
 protected:
  // Points to a new empty directory per test, and remembers the shipped content path, which is
  // global to the process and must be put back for the tests that follow.
  void SetUp() override {
    _shipped = engine::Application::ContentPath();
    _dir = fs::temp_directory_path() / ("store-url-" + engine::NewGuid());
    fs::create_directories(_dir);
  }
  void TearDown() override {
    engine::Application::SetContentPath(_shipped);
    engine::Settings::Clear();
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  fs::path _shipped, _dir;
};

TEST_P(StoreUrlTest, SetAddressesComeBeforeTheContentsDefault) {
  const StoreCase& c = GetParam();
  engine::Settings::Set("app.platform", c.Platform);
  // An empty string leaves the key unset instead of setting it to an empty value, so the row
  // really tests a missing setting.
  if (*c.Set) engine::Settings::Set("app.store_url", c.Set);
  if (*c.SetAndroid) engine::Settings::Set("app.store_url_android", c.SetAndroid);
  // The stream is a temporary that closes at the end of this statement, so the file is completely
  // written before StoreUrl reads it.
  if (c.ContentFile) std::ofstream(_dir / "settings.json") << c.ContentFile;
  engine::Application::SetContentPath(_dir);
  EXPECT_EQ(ForceUpdateController::StoreUrl(), c.Expected);
}

// Together the rows fix the order: the platform's set address, the general set address, the
// platform's content default, the general content default. So on android a general address that
// was set still beats an android address from the content. Content that is missing, broken, not an
// object or not text gives an empty address and no error.
const StoreCase kCases[] = {
    {"the content default", "other", "", "", R"({"app.store_url": "https://c.example/app"})", "https://c.example/app"},
    {"a set address wins", "other", "https://set.example/app", "", R"({"app.store_url": "https://c.example/app"})",
     "https://set.example/app"},
    {"the platform's own first", "android", "https://set.example/app", "https://android.example/app", nullptr,
     "https://android.example/app"},
    {"the platform's content default", "android", "", "",
     R"({"app.store_url": "https://c.example/app", "app.store_url_android": "https://c.example/android"})",
     "https://c.example/android"},
    {"a set general address before the platform's content default", "android", "https://set.example/app", "",
     R"({"app.store_url_android": "https://c.example/android"})", "https://set.example/app"},
    {"no content file", "other", "", "", nullptr, ""},
    {"content that is not an object", "other", "", "", "[1, 2]", ""},
    {"content that is not JSON", "other", "", "", "{app.store_url", ""},
    {"a default that is not text", "other", "", "", R"({"app.store_url": 5})", ""},
};
INSTANTIATE_TEST_SUITE_P(Rows, StoreUrlTest, ::testing::ValuesIn(kCases), testsupport::RowName());

// Runs outside the fixture, so it reads the content path in use and not a temporary directory.
// Clearing the settings first makes sure that the address comes from the content file, since a set
// one would win. The opener must accept it, which a non-empty text alone would not show.
TEST(ShippedStoreUrlTest, TheContentShipsAStorePageTheOpenerTakes) {
  engine::Settings::Clear();
  engine::Settings::Set("app.platform", "other");
  const std::string url = ForceUpdateController::StoreUrl();
  ASSERT_FALSE(url.empty()) << "content/settings.json sets no app.store_url";
  sdk::UrlOpener::Reset();
  EXPECT_TRUE(sdk::UrlOpener::OpenUrl(url)) << url;
  engine::Settings::Clear();
}

}  // namespace
