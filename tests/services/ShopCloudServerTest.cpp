// The shop's money against the real cloud-server program: a purchase charges then grants from the
// service's own copy of the item, once per purchase key and within the item's buys; a refused
// charge, a forged shop record or refresh entry, cleared preferences, a forged or replayed store
// receipt and a bare or negative dollar call gain nothing; a ladder step is paid once per period,
// in order, from the stored path. Every balance matches its ledger. A missing program fails.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "common/SingleReward.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/TestStore.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerRefreshData.h"
#include "records/RecordJson.h"
#include "remote/RewardPath.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

// Balance names as the ledger spells them: the record's key, a dot and the field. Ledger()
// compares them with the balance column as exact text. Dollars have no such constant because their
// record is one bare number, so the record key alone is the balance name.
const std::string kGold = std::string(CloudDataConstants::CS_PlayerBankData) + ".PlayerGold";
const std::string kDiamond = std::string(CloudDataConstants::CS_PlayerBankData) + ".PlayerDiamond";

// Runs each test against its own server process, with its store under the test's root folder and a
// newly signed-in player. Tests act through Call, as a client would, then check three things: the
// answer's status, the stored record and the ledger rows read straight from the program's
// database. Money should enter through Fund or a tested function, since a balance without ledger
// rows fails ExpectLedgerMatches.
class ShopCloudServerTest : public RecordsFixture {
 protected:
  // The ASSERT lines in Start return from Start only, but gtest skips the test body once SetUp has
  // recorded a fatal failure, so no test runs without a server.
  void SetUp() override {
    RecordsFixture::SetUp();
    sdk::TestStore::Reset();
    Start(engine::Application::ContentPath());
  }
  // Can run again inside a test to restart the program on other content, as CatalogueHeroes does.
  // The client is shut down and the old process object dropped first, because the new process uses
  // the same "server" folder. It ends by signing in a new player, so anything funded before a
  // restart belongs to the earlier player.
  void Start(const std::filesystem::path& content) {
    cloud::CloudServices::Shutdown();
    _process.reset();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", content,
                                                    std::vector<std::string>{"--testing-clock"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    // The port is captured by value, so the function doesn't depend on _process, and a second
    // Start replaces it with one for the new port.
    AdvanceServiceClock = [port = _process->Port()](double seconds) {
      ASSERT_TRUE(testsupport::AdvanceTestingClock(port, seconds));
    };
    // The address is known only once the process is up, and it has to be set before Initialize so
    // that the client talks to this process.
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    FreshPlayer();
  }
  // Undoes the set-up in reverse: the client goes before the server it talks to, and the base
  // fixture goes last because the server's store lies under its root folder.
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    sdk::TestStore::Reset();
    RecordsFixture::TearDown();
  }
  // Keeps the new player's id in _player, which Ledger uses to pick its rows and the receipt test
  // uses as the buyer.
  void FreshPlayer() {
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  // Funds through the service, not by writing the record, so that the amount also gets its ledger
  // row. The fresh requestId makes every call a separate credit, even for equal amounts.
  void Fund(Enums::RewardType type, int amount) {
    auto r = Call("updateBankData",
                  {{"amount", amount}, {"field", static_cast<int>(type)}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(r.IsSuccess() && r.Reply == true) << r.Status << " " << r.Reply.dump();
  }
  // A missing record or field reads as 0, so a player who never gained anything compares equal to
  // an empty ledger.
  double Bank(const char* field) {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank && bank->contains(field) ? (*bank)[field].get<double>() : 0;
  }
  double Dollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    return v && v->is_number() ? v->get<double>() : 0;
  }
  // The sum of the ledger's rows of a balance for the signed-in player, from the program's store.
  double Ledger(const std::string& balance) {
    // Amounts are kept as whole millionths: a charge of 50 diamonds is a row of -50000000, and the
    // sum is divided by 1e6 to compare with the record. SUM over no rows is NULL in SQL, which
    // COALESCE turns into 0 for a balance that never moved.
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, _player).Bind(2, balance);
    return st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : 0;
  }
  // The tolerance is one ledger unit, a millionth. EXPECT is used so that one mismatch doesn't
  // hide the other two balances.
  void ExpectLedgerMatches() {
    EXPECT_NEAR(Ledger(kGold), Bank("PlayerGold"), 1e-6) << "gold and its ledger";
    EXPECT_NEAR(Ledger(kDiamond), Bank("PlayerDiamond"), 1e-6) << "diamonds and their ledger";
    EXPECT_NEAR(Ledger(CloudDataConstants::CS_PlayerUSDData), Dollars(), 1e-6) << "dollars and their ledger";
  }
  // C++ evaluates a default argument at each call, so Buy without a purchaseKey is a new purchase
  // every time. Pass the same key twice to test a repeat.
  cloud::FunctionResult Buy(int section, const std::string& key, const std::string& purchaseKey = engine::NewGuid()) {
    return Call("purchaseShopItem", {{"section", section}, {"key", key}, {"purchaseKey", purchaseKey}});
  }
  // A status inside the reply object wins over the call's own status, so a refusal written into
  // the reply is seen as one. A reply that is no object, or has no status, falls back to the
  // call's.
  static int StatusOf(const cloud::FunctionResult& r) {
    return r.Reply.is_object() ? r.Reply.value("status", r.Status) : r.Status;
  }
  // Returns -1 when the reply holds no readable rewards, which keeps that case apart from a
  // readable list that grants 0 of the type. The granted amount is MaxAmount: a ladder reward of
  // 60 to 200 counts as 200.
  static double Granted(const cloud::FunctionResult& r, Enums::RewardType type) {
    std::vector<SingleReward> rewards;
    if (!r.Reply.is_object() || !r.Reply.contains("rewards") || !engine::json::ReadValue(r.Reply["rewards"], rewards))
      return -1;
    double sum = 0;
    for (const SingleReward& reward : rewards)
      if (reward.RewardType == type) sum += reward.MaxAmount;
    return sum;
  }
  // "SetRefreshTime" of a list's daily entry with that content.
  cloud::FunctionResult SetRefresh(Enums::RefreshTypes type, const std::string& content) {
    CS_RefreshData entry;
    entry.RefreshSaveData = content;
    entry.RefreshTime = "";
    entry.Recurrence = Enums::Recurrence::Daily;
    return Call("SetRefreshTime",
                {{"RefreshType", static_cast<int>(type)}, {"RefreshData", RecordJson::ToText(entry)}});
  }
  // A whole-record save of the refresh record at its stored version.
  cloud::FunctionResult SaveRefreshRecord(const PlayerRefreshData& record) {
    auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerRefreshData}));
    // Saving at the current version keeps a version conflict from being the reason for a refusal,
    // so the test sees what the service does with the content. Version 0 stands for no stored
    // record.
    int64_t version = read.Versions.count(CloudDataConstants::CS_PlayerRefreshData)
                          ? read.Versions[CloudDataConstants::CS_PlayerRefreshData]
                          : 0;
    return Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerRefreshData},
                                   {"SaveDataValue", RecordJson::ToJson(record)},
                                   {"SaveDataVersion", version}});
  }
  // Without a stored record this returns a default one, so callers check the list's size before
  // indexing into it.
  PlayerRefreshData StoredRefresh() {
    auto v = Stored(CloudDataConstants::CS_PlayerRefreshData);
    PlayerRefreshData record;
    if (v) EXPECT_TRUE(engine::json::ReadValue(*v, record));
    return record;
  }

  std::unique_ptr<CloudServerProcess> _process;
  std::string _player;
};

// The authored Daily section's first card (free gold, one buy) as drawn at gold amount `gold`.
std::string DailyList(double gold) {
  engine::Json reward = engine::Json::object();
  reward["RewardType"] = 0;
  // Equal bounds make the amount exact: the list drawn at 150 must grant 150.
  reward["MinAmount"] = gold;
  reward["MaxAmount"] = gold;
  reward["RewardID"] = 0;
  engine::Json bundle = engine::Json::object();
  bundle["Reward"] = engine::Json::array({reward});
  bundle["Name"] = "";
  bundle["RewardContentType"] = 0;
  engine::Json item = engine::Json::object();
  item["Reward"] = bundle;
  item["Key"] = "daily_free_gold";
  item["CostValue"] = 0;
  item["CostType"] = 0;
  // One buy per period is what makes the second purchase of this card answer 409.
  item["BuyCount"] = 1;
  item["WatchCount"] = 1;
  // The text form matters: the test compares the stored list with this string exactly, so both
  // sides must come from this function.
  return engine::Json::array({item}).dump();
}

// The diamonds go 120, 70, still 70 after the repeat, 20 after the second purchase, and still 20
// after the refusal. The 120 is chosen so that exactly two packs of 50 can be paid.
TEST_F(ShopCloudServerTest, APurchaseChargesThenGrantsOncePerKeyAndARefusedChargeChangesNothing) {
  Fund(Enums::RewardType::Diamond, 120);
  // The gold pack: 50 diamonds for the service's draw of 1000 gold.
  const std::string key = engine::NewGuid();
  auto first = Buy(3, "gold_pack_small", key);
  ASSERT_EQ(StatusOf(first), 200) << first.Reply.dump();
  EXPECT_EQ(first.Reply.value("charged", 0.0), 50);
  // The amount is taken from the answer and then compared with the bank. The later check for 2 *
  // gold relies on the second purchase granting the same amount as the first.
  const double gold = Granted(first, Enums::RewardType::Gold);
  EXPECT_GT(gold, 0);
  EXPECT_EQ(Bank("PlayerDiamond"), 70);
  EXPECT_EQ(Bank("PlayerGold"), gold);
  // The same purchase key again: the first answer, nothing moves.
  auto again = Buy(3, "gold_pack_small", key);
  EXPECT_EQ(again.Reply, first.Reply);
  EXPECT_EQ(Bank("PlayerDiamond"), 70);
  EXPECT_EQ(Bank("PlayerGold"), gold);
  // A new key buys again (unlimited buys); then 20 diamonds do not pay 50.
  ASSERT_EQ(StatusOf(Buy(3, "gold_pack_small")), 200);
  auto refused = Buy(3, "gold_pack_small");
  EXPECT_EQ(StatusOf(refused), 402) << refused.Reply.dump();
  EXPECT_EQ(Bank("PlayerDiamond"), 20);
  // A refused charge must leave the gold alone as well: a grant made before the charge would show
  // here as a third pack.
  EXPECT_EQ(Bank("PlayerGold"), 2 * gold);
  ExpectLedgerMatches();
}

// The player holds 500 diamonds, so no refusal here can come from a lack of money. The second row
// uses a key that does sell in section 3, which shows that section and key must match together.
TEST_F(ShopCloudServerTest, WhatTheServiceDoesNotHoldIsRefused) {
  Fund(Enums::RewardType::Diamond, 500);
  struct Case {
    const char* Name;
    int Section;
    const char* Key;
    int Status;
  };
  const Case cases[] = {
      {"unknown key", 3, "gold_pack_giant", 404},
      {"key of another section", 1, "gold_pack_small", 404},
      {"real money outside the store", 2, "gems_pack_small", 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(StatusOf(Buy(c.Section, c.Key)), c.Status);
  }
  EXPECT_EQ(Bank("PlayerDiamond"), 500);
  EXPECT_EQ(Bank("PlayerGold"), 0);
  ExpectLedgerMatches();
}

// The gold adds up over three lists: 100 from the catalogue's own card, 150 from the first drawn
// list and 50 from the next day's, so 100, 250 and 300. Each list gives the card a new single buy,
// and the refusals in between must add nothing.
TEST_F(ShopCloudServerTest, TheDailySectionSellsItsStoredItemsWithinTheirBuysWhateverTheClientSends) {
  // Before any period the catalogue's own Daily items sell: the free gold card once.
  ASSERT_EQ(StatusOf(Buy(0, "daily_free_gold")), 200);
  EXPECT_EQ(Bank("PlayerGold"), 100);
  EXPECT_EQ(StatusOf(Buy(0, "daily_free_gold")), 409) << "one buy only";

  // A drawn list outside the candidates' range is refused; a possible draw (2 x 50 gold) starts
  // the period, and a second stamp while it runs is refused.
  EXPECT_EQ(StatusOf(SetRefresh(Enums::RefreshTypes::Shop, DailyList(100000))), 400);
  ASSERT_TRUE(SetRefresh(Enums::RefreshTypes::Shop, DailyList(150)).IsSuccess());
  EXPECT_EQ(StatusOf(SetRefresh(Enums::RefreshTypes::Shop, DailyList(100))), 409);

  // A whole save of the refresh record with a forged shop list keeps the service's list.
  PlayerRefreshData forged = StoredRefresh();
  // Checked before the forging below indexes into the list.
  ASSERT_EQ(forged.ShopRefreshData.size(), 1u);
  forged.ShopRefreshData[0].RefreshSaveData = DailyList(100000);
  forged.ShopRefreshData[0].RefreshTime = "2000-01-01T00:00:00Z";
  // The save itself succeeds, so its answer says nothing about the forged list. Only reading the
  // record back, and the later grant of 150, show which list was kept.
  ASSERT_TRUE(SaveRefreshRecord(forged).IsSuccess());
  EXPECT_EQ(StoredRefresh().ShopRefreshData[0].RefreshSaveData, DailyList(150));

  // The new period's card: bought once, then refused, also after the client's shop record and
  // preferences are gone.
  auto bought = Buy(0, "daily_free_gold");
  ASSERT_EQ(StatusOf(bought), 200) << bought.Reply.dump();
  EXPECT_EQ(Granted(bought, Enums::RewardType::Gold), 150);
  // Overwrites the client's record of buys with empty lists. If the service counted buys from that
  // record, the next Buy would succeed.
  auto saveShop = Call(
      "SetShopRefreshData",
      {{"ShopData",
        engine::Json{{"ShopBuyDatas", engine::Json::array()}, {"ShopRewardedData", engine::Json::array()}}.dump()}});
  ASSERT_TRUE(saveShop.IsSuccess());
  engine::PlayerPrefs::DeleteAll();
  EXPECT_EQ(StatusOf(Buy(0, "daily_free_gold")), 409);
  EXPECT_EQ(Bank("PlayerGold"), 250);

  // Past UTC midnight the old list no longer sells; the next period's list sells anew.
  AdvanceServiceClock(86400);
  EXPECT_EQ(StatusOf(Buy(0, "daily_free_gold")), 409);
  ASSERT_TRUE(SetRefresh(Enums::RefreshTypes::Shop, DailyList(50)).IsSuccess());
  EXPECT_EQ(Granted(Buy(0, "daily_free_gold"), Enums::RewardType::Gold), 50);
  EXPECT_EQ(Bank("PlayerGold"), 300);
  ExpectLedgerMatches();
}

// The forged receipts go first, while the balance is still 0, and all carry the genuine order id.
// The genuine receipt must still be granted afterwards, so a refused attempt may not use up its
// order.
TEST_F(ShopCloudServerTest, AStoreReceiptGrantsItsProductOnceAndAForgedOneNothing) {
  auto purchase = sdk::TestStore::Purchase("gems_pack_small", _player);
  ASSERT_EQ(purchase.Answer, sdk::StoreAnswer::Ok);
  ASSERT_TRUE(purchase.Receipt);
  const sdk::StoreReceipt receipt = *purchase.Receipt;
  // The order id is passed apart from the receipt so that a test can make the two disagree.
  auto verify = [&](const sdk::StoreReceipt& r, const std::string& orderId) {
    return Call("verifyPurchase", {{"orderId", orderId}, {"receipt", engine::json::WriteValue(r)}});
  };
  // Keeps the signature made for the small pack, so the signed text no longer fits it.
  sdk::StoreReceipt otherProduct = receipt;
  otherProduct.ProductId = "gems_pack_large";
  sdk::StoreReceipt otherPlayer = receipt;
  otherPlayer.PlayerId = "someone-else";
  // Signed after the change and with the store's own key, so the signature is right and only the
  // player is wrong. Without the new signature this row would merely repeat the changed-product
  // case.
  otherPlayer.Signature = sdk::TestStore::Sign(otherPlayer.SignedText(), sdk::TestStore::Key());
  // Here the signature does fit the changed product, but it is made with a key that isn't the
  // store's.
  sdk::StoreReceipt ownKey = otherProduct;
  ownKey.Signature = sdk::TestStore::Sign(ownKey.SignedText(), sdk::Secret("a key of the client's own"));
  struct Case {
    const char* Name;
    sdk::StoreReceipt Receipt;
    int Status;
  };
  const Case forgeries[] = {
      {"product changed", otherProduct, 403},
      {"signed with another key", ownKey, 403},
      {"another player's", otherPlayer, 403},
  };
  for (const Case& c : forgeries) {
    SCOPED_TRACE(c.Name);
    // Each forgery is sent with its own order id, so the mismatch check tested below can't be what
    // refuses it.
    EXPECT_EQ(StatusOf(verify(c.Receipt, c.Receipt.OrderId)), c.Status);
  }
  EXPECT_EQ(StatusOf(verify(receipt, "another-order")), 400) << "the order id is the receipt's";
  EXPECT_EQ(Bank("PlayerDiamond"), 0);

  auto granted = verify(receipt, receipt.OrderId);
  ASSERT_EQ(StatusOf(granted), 200) << granted.Reply.dump();
  EXPECT_EQ(Granted(granted, Enums::RewardType::Diamond), 80);
  EXPECT_EQ(Bank("PlayerDiamond"), 80);
  // Replayed: the first answer and nothing more.
  EXPECT_EQ(verify(receipt, receipt.OrderId).Reply, granted.Reply);
  EXPECT_EQ(Bank("PlayerDiamond"), 80);
  ExpectLedgerMatches();
}

TEST_F(ShopCloudServerTest, ABareOrNegativeDollarCallPaysNothing) {
  const std::vector<std::pair<const char*, engine::Json>> calls = {
      {"bare credit", {{"amount", 5}, {"requestId", engine::NewGuid()}}},
      {"negative credit", {{"amount", -5}, {"requestId", engine::NewGuid()}}},
      {"named source", {{"amount", 5}, {"requestId", engine::NewGuid()}, {"source", "shop"}}},
  };
  // Every call has its own requestId, so none can be answered as a repeat of an earlier one. The
  // exact refusal code is left open: anything but 200 passes, as long as the balance stays 0.
  for (const auto& [name, args] : calls) {
    SCOPED_TRACE(name);
    auto r = Call("increaseUSDBalance", args);
    EXPECT_NE(StatusOf(r), 200) << r.Reply.dump();
  }
  EXPECT_EQ(Dollars(), 0);
  ExpectLedgerMatches();
}

TEST_F(ShopCloudServerTest, ALadderStepIsPaidOncePerPeriodInOrderFromTheStoredPath) {
  // Reads the authored ladder from the same content folder the server was started with, so both
  // sides begin from one path.
  auto config = engine::json::Parse([] {
    std::ifstream in(engine::Application::ContentPath() / "remote_config" / "testing.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }());
  ASSERT_TRUE(config);
  RewardPath path;
  ASSERT_TRUE(engine::json::ReadValue((*config)["RewardLadderData"], path));
  // The forged and rolled paths below both rewrite this reward as gold, so the test stops if the
  // authored first step is something else.
  ASSERT_EQ(path.PathRewards[0].Reward[0].RewardType, Enums::RewardType::Gold);
  RewardPath forged = path;
  // The second argument becomes the granted amount, so this asks for 90000 gold where the accepted
  // roll below asks for 200.
  forged.PathRewards[0].Reward[0].SetReward(60, 90000, Enums::RewardType::Gold, 0);
  RewardPath rolled = path;
  rolled.PathRewards[0].Reward[0].SetReward(60, 200, Enums::RewardType::Gold, 0);
  // Turns the authored path into one the service accepts as a draw, by giving single rewards fixed
  // amounts. Steps of another content type keep their authored rewards.
  for (auto& step : rolled.PathRewards)
    if (step.RewardContentType == Enums::RewardContentType::Single && !step.Reward.empty()) {
      if (step.Reward[0].RewardType == Enums::RewardType::Diamond)
        step.Reward[0].SetReward(20, 40, step.Reward[0].RewardType, 0);
      if (step.Reward[0].RewardType == Enums::RewardType::Gold)
        step.Reward[0].SetReward(60, 200, step.Reward[0].RewardType, 0);
      // Has to come after the gold check: it turns a character token into 50 to 150 gold, and an
      // earlier place would let the gold check overwrite that with 60 to 200.
      if (step.Reward[0].RewardType == Enums::RewardType::CharacterToken)
        step.Reward[0].SetReward(50, 150, Enums::RewardType::Gold, 0);
    }

  EXPECT_EQ(StatusOf(Call("claimRewardLadder", {{"step", 0}, {"period", 1}})), 409) << "no ladder yet";
  EXPECT_EQ(StatusOf(SetRefresh(Enums::RefreshTypes::RewardLadder, engine::json::WriteValue(forged).dump())), 400);
  ASSERT_TRUE(SetRefresh(Enums::RefreshTypes::RewardLadder, engine::json::WriteValue(rolled).dump()).IsSuccess());
  auto state = Call("rewardLadderState", engine::Json::object());
  ASSERT_TRUE(state.IsSuccess());
  // The period is read from the service, not assumed, because a claim must name the running one.
  // The default of -1 makes a missing index fail the next check.
  const int period = state.Reply.value("period", -1);
  EXPECT_EQ(state.Reply.value("index", -1), 0);

  // Both refused claims come before the valid one, so they also show that a refusal doesn't move
  // the ladder on.
  EXPECT_EQ(StatusOf(Call("claimRewardLadder", {{"step", 1}, {"period", period}})), 403) << "step 0 first";
  EXPECT_EQ(StatusOf(Call("claimRewardLadder", {{"step", 0}, {"period", period + 1}})), 409) << "another period";
  auto first = Call("claimRewardLadder", {{"step", 0}, {"period", period}});
  ASSERT_EQ(StatusOf(first), 200) << first.Reply.dump();
  EXPECT_EQ(Granted(first, Enums::RewardType::Gold), 200) << "the stored roll's amount";
  // A claim carries no request key; the step and period identify it. The repeat gets the first
  // answer, the gold stays at 200, and the index moves to 1 and not to 2.
  EXPECT_EQ(Call("claimRewardLadder", {{"step", 0}, {"period", period}}).Reply, first.Reply);
  EXPECT_EQ(Bank("PlayerGold"), 200);
  EXPECT_EQ(Call("rewardLadderState", engine::Json::object()).Reply.value("index", -1), 1);
  ExpectLedgerMatches();
}

// One row: the hero id planted in the shop and the expected answer, 200 for a sale or 422 for a
// hero outside the catalogue.
struct CatalogueHeroCase {
  std::string Name;
  int HeroId;
  int Status;  // the purchase's answer
};

// The inherited SetUp has already started a server on the authored content. The test body replaces
// it with one on the planted content.
class CatalogueHeroes : public ShopCloudServerTest, public ::testing::WithParamInterface<CatalogueHeroCase> {};

TEST_P(CatalogueHeroes, AHeroTokenCardSellsEveryCatalogueHeroAndNoOther) {
  const CatalogueHeroCase& c = GetParam();
  // The authored content with its first hero-token candidate naming the row's hero (the catalogue
  // holds heroes 0 to 20).
  const std::filesystem::path content = engine::Application::ContentPath();
  const std::filesystem::path planted = _root / "planted-content";
  // A real folder, while the other content is linked. If remote_config were linked too, writing
  // the planted testing.json would go through the link and change the authored file.
  std::filesystem::create_directories(planted / "remote_config");
  for (const auto& entry : std::filesystem::directory_iterator(content))
    if (entry.path().filename() != "remote_config")
      std::filesystem::create_directory_symlink(entry.path(), planted / entry.path().filename());
  std::ifstream in(content / "remote_config" / "testing.json", std::ios::binary);
  auto config =
      engine::json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(config);
  engine::Json& heroes = (*config)["RandomlyRemoteShopData_2"]["RandomlyShopData"][1];
  // The position in the array isn't the section number. This check ties entry 1 to type 4, the
  // section that Buy is called with below.
  ASSERT_EQ(heroes["ShopContentType"], 4);
  engine::Json& candidate = heroes["RandomlyRewardShopDataLists"][0]["RandomlyRewardData"][0];
  const std::string key = "hero_tokens_planted_" + std::to_string(c.HeroId);
  candidate["RewardID"] = c.HeroId;
  candidate["ShopKey"] = key;
  // Read from the content so that the expected balance follows the authored price. The 100
  // diamonds funded below must cover it.
  const int price = candidate["CostValue"].get<int>();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Start lets the server read it.
  std::ofstream(planted / "remote_config" / "testing.json") << config->dump();
  Start(planted);
  // Must follow Start, which signs in a new player.
  Fund(Enums::RewardType::Diamond, 100);
  auto r = Buy(4, key);
  ASSERT_EQ(StatusOf(r), c.Status) << r.Reply.dump();
  if (c.Status == 200) {
    EXPECT_EQ(Bank("PlayerDiamond"), 100 - price);
    auto stored = Stored(CloudDataConstants::CS_PlayerCharacterData);
    ASSERT_TRUE(stored);
    // The closing quote is part of the search, so hero 2 would not be found inside "20".
    EXPECT_NE(stored->dump().find("\"ID\":\"" + std::to_string(c.HeroId) + "\""), std::string::npos) << stored->dump();
  } else {
    EXPECT_EQ(Bank("PlayerDiamond"), 100);
    // The refusal has to come before both the charge and the grant: the diamonds stay at 100 and
    // not even an empty character record appears.
    EXPECT_FALSE(Stored(CloudDataConstants::CS_PlayerCharacterData)) << "no hero record was made";
  }
  ExpectLedgerMatches();
}

// The rows sit on the edges of the catalogue: 0 and 20 are its first and last heroes, and 21 is
// the first id past it.
INSTANTIATE_TEST_SUITE_P(Table, CatalogueHeroes,
                         ::testing::Values(CatalogueHeroCase{"FirstHero", 0, 200},
                                           CatalogueHeroCase{"PastTheOldBoundOf17", 17, 200},
                                           CatalogueHeroCase{"LastHero", 20, 200},
                                           CatalogueHeroCase{"OnePastTheCatalogue", 21, 422},
                                           CatalogueHeroCase{"FarPast", 40, 422}),
                         testsupport::RowName());

}  // namespace
