// The wallet's calls through the real cloud-server program: a verified pay ID and a transfer of the
// balance, sent twice with one transaction id, debit the balance once, with one ledger row and one
// history row in the program's own store.
#include <gtest/gtest.h>

#include <algorithm>

#include "../records/RecordsTestFixture.h"
#include "common/AppConstants.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryData.h"
#include "services/OrbelFabHashCreator.h"
#include "tests/support/CloudServerProcess.h"
#include "wallet/CloudWalletController.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class WalletCloudServerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    _serverData = _root / "program";
    std::filesystem::create_directories(_serverData);
    const auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "the cloud-server program is missing: " << program;
    _program = std::make_unique<testsupport::CloudServerProcess>(
        program, _serverData, std::filesystem::path(),
        std::vector<std::string>{"--testing-clock", "--testing-pay-ids", "--testing-seed"});
    ASSERT_GT(_program->Port(), 0) << "the cloud-server program did not start";
    AdvanceServiceClock = [port = _program->Port()](double seconds) {
      ASSERT_TRUE(testsupport::AdvanceTestingClock(port, seconds));
    };
    engine::Settings::Set("cloud.url", _program->Url());
  }
  void TearDown() override {
    RecordsFixture::TearDown();
    _program.reset();
  }
  // The dollar ledger of the signed-in player in the program's store: rows and their sum.
  std::pair<int, double> Ledger() {
    std::optional<std::filesystem::path> file;
    for (const auto& e : std::filesystem::recursive_directory_iterator(_serverData))
      if (e.path().filename() == cloud::LocalCloudService::DatabaseFileName) file = e.path();
    if (!file) return {-1, 0};
    cloud::CloudDatabase db;
    db.Open(*file);
    auto st =
        db.Prepare("SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, cloud::Authentication::PlayerId()).Bind(2, std::string(CloudDataConstants::CS_PlayerUSDData));
    if (!st.Step()) return {-1, 0};
    return {static_cast<int>(st.Int(0)), static_cast<double>(st.Int(1)) / 1e6};
  }

  std::filesystem::path _serverData;
  std::unique_ptr<testsupport::CloudServerProcess> _program;
};

TEST_F(WalletCloudServerTest, AReplayedTransferIsDebitedOnce) {
  BuildServices();
  _objects->AddComponent<CloudWalletController>();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  EarnDollars(8.25);

  std::optional<int> verified;
  auto sub = CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      [&](const CloudWalletController::IDVerificationResponse& r) { verified = r.status; });
  CloudWalletController::Instance()->VerifyCorvaniID("246813579");
  ASSERT_TRUE(PumpUntil([&] { return verified.has_value(); }));
  ASSERT_EQ(*verified, 200);

  std::string transaction = engine::NewGuid();
  transaction.erase(std::remove(transaction.begin(), transaction.end(), '-'), transaction.end());
  std::string timestamp = CloudWalletController::GetTimeInMiliseconds();
  std::string hash = OrbelFabHashCreator::CreateHash(
      {GromvarConstants::AppConstants::CLOUD_ProjectID(), CloudWalletController::EnvironmentId(),
       PlayerPrefsManager::PlayerCloudID(), timestamp, transaction, "246813579", "ZQV", "0.00000000", "8.25000000"},
      10);
  engine::Json args = {{"receiverId", "246813579"},
                       {"currency", "ZQV"},
                       {"transferAmount", "0.00000000"},
                       {"withdrawAmount", "8.25000000"},
                       {"transactionId", transaction},
                       {"timestamp", timestamp},
                       {"hash", hash}};
  auto first = Call("transferRequest", args);
  ASSERT_EQ(first.Status, 200) << first.Reply.dump() << " " << first.Error;
  auto again = Call("transferRequest", args);
  EXPECT_EQ(again.Status, 200);
  EXPECT_EQ(again.Reply, first.Reply);

  auto stored = StoredRecords();
  auto dollars = engine::json::Parse(stored[CloudDataConstants::CS_PlayerUSDData]);
  ASSERT_TRUE(dollars && dollars->is_number());
  EXPECT_NEAR(dollars->get<double>(), 0, 1e-9);
  auto history = RecordJson::Parse<TransectionHistoryData>(stored[CloudDataConstants::CS_PlayerTransactionData], "h");
  ASSERT_TRUE(history);
  EXPECT_EQ(history->Count, 1);
  ASSERT_EQ(history->Transactions.size(), 1u);
  EXPECT_EQ(history->Transactions[0].R.value_or(""), transaction);
  auto [rows, sum] = Ledger();
  EXPECT_EQ(rows, 2) << "the credit and one debit";
  EXPECT_NEAR(sum, 0, 1e-9);
}

}  // namespace
