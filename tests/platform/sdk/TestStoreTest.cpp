// The test store: its products from settings (an entry without id or price text is not sold), its
// switchable answers, receipts signed with its key and checked field by field, and the open
// transactions and owned products it keeps in its own file across a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/TestStore.h"
#include "tests/support/TestNames.h"

namespace {

// Gives the store a data folder of its own, named with a new guid, so that transactions kept in
// its file by one test are not found by another.
class TestStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    _dir = std::filesystem::temp_directory_path() / ("test-store-" + engine::NewGuid());
    std::filesystem::create_directories(_dir);
    engine::Application::SetDataPath(_dir);
    // Comes after SetDataPath, so that the store starts over with this test's folder as its data
    // path.
    sdk::TestStore::Reset();
  }
  void TearDown() override {
    // The store is reset while its folder still exists; the folder is deleted last.
    sdk::TestStore::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::filesystem::path _dir;
};

TEST_F(TestStoreTest, ProductsComeFromSettingsAndAnEntryWithoutIdOrPriceIsNotSold) {
  engine::Settings::Set("store.products", "gems=$0.99; bare=;=$1.00;no_equals; pass = $4.99 ");
  auto products = sdk::TestStore::Products();
  // Five entries leave two. "bare=" has no price, "=$1.00" has no id and "no_equals" has neither
  // part; the spaces around " pass = $4.99 " are trimmed from both the id and the price.
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0].Id, "gems");
  EXPECT_EQ(products[0].PriceText, "$0.99");
  EXPECT_EQ(products[1].Id, "pass");
  EXPECT_EQ(products[1].PriceText, "$4.99");
  EXPECT_FALSE(sdk::TestStore::Find("bare"));
  auto unknown = sdk::TestStore::Purchase("bare", "player-1");
  // Buying something that is not sold is an ordinary Failed answer without a receipt, not an
  // exception.
  EXPECT_EQ(unknown.Answer, sdk::StoreAnswer::Failed);
  EXPECT_FALSE(unknown.Receipt);
}

TEST_F(TestStoreTest, EachAnswerOfTheSwitchAndOnlyOkCarriesAReceipt) {
  struct Case {
    const char* Name;
    sdk::StoreAnswer Answer;
  };
  const Case cases[] = {{"ok", sdk::StoreAnswer::Ok},
                        {"cancelled", sdk::StoreAnswer::Cancelled},
                        {"failed", sdk::StoreAnswer::Failed},
                        {"pending", sdk::StoreAnswer::Pending},
                        {"already owned", sdk::StoreAnswer::AlreadyOwned}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the transactions of the pass before. The ok pass leaves two open, its own and the
    // follow-up purchase, and these would spoil the count of 1 or 0 expected below. It must come
    // before SetNextAnswer.
    sdk::TestStore::Reset();
    sdk::TestStore::SetNextAnswer(c.Answer);
    auto purchase = sdk::TestStore::Purchase("gems_pack_small", "player-1");
    EXPECT_EQ(purchase.Answer, c.Answer);
    EXPECT_EQ(purchase.Receipt.has_value(), c.Answer == sdk::StoreAnswer::Ok);
    EXPECT_EQ(sdk::TestStore::Unfinished().size(), c.Answer == sdk::StoreAnswer::Ok ? 1u : 0u);
    // The switch answers one purchase only.
    EXPECT_EQ(sdk::TestStore::Purchase("gems_pack_small", "player-1").Answer, sdk::StoreAnswer::Ok);
  }
  // No switched answer is waiting here, so the setting decides.
  engine::Settings::Set("store.answer", "pending");
  EXPECT_EQ(sdk::TestStore::Purchase("gems_pack_small", "player-1").Answer, sdk::StoreAnswer::Pending);
}

TEST_F(TestStoreTest, AReceiptVerifiesOnlyWithItsOwnFieldsUnderTheStoresKey) {
  // Settings are empty in this test, so the product comes from the store's own defaults.
  auto purchase = sdk::TestStore::Purchase("gems_pack_small", "player-1");
  ASSERT_TRUE(purchase.Receipt);
  const sdk::StoreReceipt receipt = *purchase.Receipt;
  EXPECT_TRUE(sdk::TestStore::Verify(receipt, sdk::TestStore::Key()));
  EXPECT_FALSE(sdk::TestStore::Verify(receipt, sdk::Secret("another key")));
  struct Case {
    const char* Name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*Change)(sdk::StoreReceipt&);
  };
  const Case cases[] = {
      {"order", [](sdk::StoreReceipt& r) { r.OrderId += "x"; }},
      {"product", [](sdk::StoreReceipt& r) { r.ProductId = "gems_pack_large"; }},
      {"player", [](sdk::StoreReceipt& r) { r.PlayerId = "player-2"; }},
      {"signature", [](sdk::StoreReceipt& r) { r.Signature[0] = r.Signature[0] == 'a' ? 'b' : 'a'; }},
      {"no signature", [](sdk::StoreReceipt& r) { r.Signature.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts from the genuine receipt each time, so one field differs per case. The signature case
    // turns a leading 'a' into 'b' and anything else into 'a', so it differs whatever the
    // signature was.
    sdk::StoreReceipt changed = receipt;
    c.Change(changed);
    EXPECT_FALSE(sdk::TestStore::Verify(changed, sdk::TestStore::Key()));
  }
  // The key is a setting.
  engine::Settings::Set("store.receiptKey", "deployment-key");
  // Key() reads the setting again, and a receipt signed under the former key no longer verifies.
  EXPECT_FALSE(sdk::TestStore::Verify(receipt, sdk::TestStore::Key()));
}

TEST_F(TestStoreTest, AnOpenTransactionOutlivesARestartAndHeldProductsAreNeverSold) {
  auto first = sdk::TestStore::Purchase("offer_gold_bundle", "player-1");
  auto second = sdk::TestStore::Purchase("gems_pack_small", "player-1");
  ASSERT_TRUE(first.Receipt && second.Receipt);
  engine::Engine::Reset();  // the app ends; the store's file stays
  auto open = sdk::TestStore::Unfinished();
  ASSERT_EQ(open.size(), 2u);
  // Open transactions come back in the order they were bought.
  EXPECT_EQ(open[0].OrderId, first.Receipt->OrderId);
  // Both calls close their transaction. The flag decides whether the product is then owned: true
  // blocks another sale of the bundle, false lets the gems be bought again at the end.
  sdk::TestStore::Finish(first.Receipt->OrderId, true);
  sdk::TestStore::Finish(second.Receipt->OrderId, false);
  EXPECT_TRUE(sdk::TestStore::Unfinished().empty());
  EXPECT_TRUE(sdk::TestStore::Owns("offer_gold_bundle"));
  EXPECT_FALSE(sdk::TestStore::Owns("gems_pack_small"));
  EXPECT_EQ(sdk::TestStore::Purchase("offer_gold_bundle", "player-1").Answer, sdk::StoreAnswer::AlreadyOwned);
  // What the player holds from the start is never sold.
  for (const char* held : {"no_ads", "season_pass_premium", "premium_wheel_spin"})
    EXPECT_EQ(sdk::TestStore::Purchase(held, "player-1").Answer, sdk::StoreAnswer::AlreadyOwned) << held;
  EXPECT_EQ(sdk::TestStore::Purchase("gems_pack_small", "player-1").Answer, sdk::StoreAnswer::Ok);
}

}  // namespace
