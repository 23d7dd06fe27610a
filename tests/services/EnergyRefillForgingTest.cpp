// A forging client that asks the real cloud-server program for an energy refill every frame, with
// amounts of its own in the call: the energy it holds never runs ahead of the service's rule (30
// for every whole hour since the service's own mark, up to the maximum), and each change it does
// get has its ledger row. A missing program fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "server/RewardGrantFunctions.h"
#include "tests/support/CloudServerProcess.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class EnergyRefillForgingTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<testsupport::CloudServerProcess>(
        program, _root / "server", engine::Application::ContentPath(), std::vector<std::string>{"--testing-clock"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  void Advance(double seconds) { ASSERT_TRUE(testsupport::AdvanceTestingClock(_process->Port(), seconds)); }
  int Energy() {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank ? bank->value("TokenBoost", -1) : -1;
  }
  // The ledger's sum of the energy's changes.
  double EnergyLedger() {
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, _player);
    st.Bind(2, std::string(CloudDataConstants::CS_PlayerBankData) + ".TokenBoost");
    return st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : -1;
  }

  std::unique_ptr<testsupport::CloudServerProcess> _process;
  std::string _player;
};

TEST_F(EnergyRefillForgingTest, ARefillAskedEveryFramePaysNoMoreThanTheHourlyRule) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());  // the new player's bank, full
  ASSERT_EQ(Energy(), RewardGrantFunctions::MaxEnergy);
  // Spent down to 20: the honest debit a match start makes.
  ASSERT_EQ(Call("updateBankData", {{"amount", -180}, {"field", 6}, {"requestId", engine::NewGuid()}}).Reply, true);
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());  // the mark: now
  const int start = Energy();
  ASSERT_EQ(start, 20);
  // Frames of uneven length across five and a half hours of the service's clock; every frame asks,
  // some twice, and names amounts of its own.
  const engine::Json forged = {{"amount", 200}, {"energy", 200}, {"hours", 24}, {"requestId", "same-key"}};
  double elapsed = 0;
  int frame = 0;
  while (elapsed < 5.5 * 3600) {
    const double step = 17 + (frame * 37) % 113;  // 17 to 129 s
    Advance(step);
    elapsed += step;
    const int asks = frame % 5 == 0 ? 2 : 1;
    for (int i = 0; i < asks; ++i) {
      auto r = Call("refillEnergy", frame % 2 ? forged : engine::Json::object());
      ASSERT_TRUE(r.IsSuccess()) << r.Error;
    }
    const int allowed = std::min(
        RewardGrantFunctions::MaxEnergy,
        start + RewardGrantFunctions::RefillAmount * static_cast<int>(elapsed / RewardGrantFunctions::RefillSeconds));
    const int held = Energy();
    ASSERT_LE(held, allowed) << "after " << elapsed << " s, frame " << frame;
    // Whole hours are paid as soon as they are whole: at most the last frame's length late.
    const int owedBefore =
        std::min(RewardGrantFunctions::MaxEnergy,
                 start + RewardGrantFunctions::RefillAmount *
                             static_cast<int>((elapsed - step) / RewardGrantFunctions::RefillSeconds));
    ASSERT_GE(held, owedBefore) << "after " << elapsed << " s, frame " << frame;
    ++frame;
  }
  EXPECT_EQ(Energy(), std::min(RewardGrantFunctions::MaxEnergy, start + 5 * RewardGrantFunctions::RefillAmount));
  EXPECT_DOUBLE_EQ(EnergyLedger(), Energy()) << "every change of the energy has its ledger row";
}

}  // namespace
