// The values the analytics events carry and the start-up that lets them through.
#include <cmath>
#include <limits>
#include <set>

#include "AnalyticsFixture.h"
#include "common/SingleRewardContent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/AnalyticsParameters.h"
#include "services/PlayerAuthCloudSaveController.h"

namespace recordstest {
namespace {

// Drives the analytics controllers and checks which events reach a local sink, in what order and
// with which parameter values. The tests without a fixture call pure mapping functions and need no
// start-up. The others bring the services up, in one go with StartAll or piece by piece where the
// start-up itself is under test, then call Product() or Session() and read the result back through
// Names(), Lines() or LastParams(). They set up a case by writing straight into the live records
// behind Hub(), so a record has to be changed before the call that sends the event.
class AnalyticsValuesTest : public AnalyticsFixture {};

TEST(AnalyticsAmountTest, DollarAmountsAreEnUsGeneralTextOfSevenDigits) {
  struct Case {
    float Amount;
    const char* Text;
  };
  // The rows sit on both sides of the switch to an exponent. 1234567 has exactly seven digits and
  // stays plain, while 12345678 has eight, so it is rounded to 1.234568 and written with E+07.
  // 0.00001 is small enough to become 1E-05. Trailing zeros and a bare decimal point are left off,
  // as in "1".
  for (const Case& c : std::vector<Case>{{0.05f, "0.05"},
                                         {12345678.0f, "1.234568E+07"},
                                         {1.0f, "1"},
                                         {0.1234567f, "0.1234567"},
                                         {2.5f, "2.5"},
                                         {0.00001f, "1E-05"},
                                         {1234567.0f, "1234567"}})
    EXPECT_EQ(AnalyticsParameters::AmountText(c.Amount), c.Text) << c.Amount;
}

TEST(AnalyticsNameTablesTest, WalletRepliesMapToTheirEventNames) {
  const std::vector<std::pair<int, const char*>> verification = {{401, "corvani_id_verif_token_error"},
                                                                 {409, "corvani_existing_id_error"},
                                                                 {422, "corvani_invalid_id_error"},
                                                                 {502, "corvani_data_fetch_error"},
                                                                 {503, "corvani_cloud_save_error"}};
  for (auto [status, name] : verification)
    EXPECT_EQ(PlayerSessionAnalyticsData::VerificationEventName(status), std::string(name)) << status;
  // A status without an event gives nullopt, not an empty name. 200 and 666 are in this list
  // although the transfer table below names both: the two mappings are separate, and a success or
  // a timeout has no verification event.
  for (int status : {200, 666, 400, 423, 500})
    EXPECT_EQ(PlayerSessionAnalyticsData::VerificationEventName(status), std::nullopt) << status;

  const std::vector<std::pair<int, const char*>> transfer = {{200, "corvani_trans_ok"},
                                                             {401, "corvani_trans_auth_token_error"},
                                                             {422, "corvani_trans_cloudsave_error"},
                                                             {423, "corvani_trans_nousd"},
                                                             {424, "corvani_trans_bankdata_empty"},
                                                             {425, "corvani_trans_insufficient_asset"},
                                                             {428, "corvani_player_not_verified"},
                                                             {500, "corvani_trans_unknown_server_error"},
                                                             {502, "corvani_trans_transfer_error"},
                                                             {666, "corvani_trans_timeout"}};
  for (auto [status, name] : transfer)
    EXPECT_EQ(PlayerSessionAnalyticsData::TransactionEventName(status), std::string(name)) << status;
  // The reverse check: 409 and 503 have names for verification but none for a transfer, and 426
  // falls in the gap between the named 425 and 428.
  for (int status : {201, 400, 403, 409, 426, 503})
    EXPECT_EQ(PlayerSessionAnalyticsData::TransactionEventName(status), std::nullopt) << status;
}

TEST(AnalyticsTutorialIdsTest, TheTutorialGameIdFollowsThePlayedMatches) {
  // The id is the number of matches already played plus one, and it stops after the second match:
  // 0 gives 1, 1 gives 2, and from 2 on there is no tutorial id.
  const std::vector<std::pair<int, std::optional<int>>> byPlayed = {
      {0, 1}, {1, 2}, {2, std::nullopt}, {7, std::nullopt}};
  for (auto [played, id] : byPlayed)
    EXPECT_EQ(GromvarAnalyticsController::TutorialGameIdForPlayedMatches(played), id) << played;
  struct Case {
    Enums::GameMode Mode;
    int Plays;
    std::optional<int> Id;
  };
  // Ids 3 and 4 belong to the first start of a mode, so the play count must be 0: Coop gives 4 at
  // zero plays and nothing at one. Hunt gives nothing here even at zero plays.
  for (const Case& c : std::vector<Case>{{Enums::GameMode::Coop, 0, 4},
                                         {Enums::GameMode::SurvivorIO, 0, 3},
                                         {Enums::GameMode::Coop, 1, std::nullopt},
                                         {Enums::GameMode::SurvivorIO, 2, std::nullopt},
                                         {Enums::GameMode::Hunt, 0, std::nullopt},
                                         {Enums::GameMode::BounterHunter, 0, std::nullopt}})
    EXPECT_EQ(GromvarAnalyticsController::TutorialGameIdForModeStart(c.Mode, c.Plays), c.Id)
        << engine::EnumToString(c.Mode) << " " << c.Plays;
}

TEST_F(AnalyticsValuesTest, ConsentFailingThenSucceedingSendsTheFirstRunEventOnce) {
  engine::LogCapture log;
  BuildAnalytics();
  int inited = 0;
  auto sub = CloudAnalyticsController::OnAnalyticsInited.Subscribe([&] { ++inited; });
  ASSERT_TRUE(InitializeServices());
  // The fault has to be in place before the start-up below runs, because that start-up leads into
  // the consent check.
  Service().Faults().SetConsentFailure(true);
  ASSERT_TRUE(StartUpToRecordsLoaded());
  auto* controller = CloudAnalyticsController::Instance();
  // The failure arrives asynchronously and sends no event, so the log line is the signal to wait
  // for. Checking IsInited() straight away could pass merely because the check had not run yet.
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("Analytics could not be initialized. Error: "); }));
  EXPECT_FALSE(controller->IsInited());
  EXPECT_FALSE(PlayerPrefsManager::HasKey("IsFirstTimeOpened")) << "only a check that succeeded uses the flag";

  Service().Faults().SetConsentFailure(false);
  // Raising the ready event again is what makes the controller retry after a failed check.
  CloudServicesManager::OnCloudServicesReady.Raise();
  ASSERT_TRUE(PumpUntil([&] { return controller->IsInited(); }));
  CloudServicesManager::OnCloudServicesReady.Raise();  // a later ready event does nothing
  EXPECT_EQ(Names(), std::vector<std::string>{"first_time_entered"});
  EXPECT_EQ(inited, 1);

  // The log names the analytics user by the last four characters of its id only.
  const std::string id = cloud::Analytics::AnalyticsUserId();
  EXPECT_TRUE(log.Contains("Analytics user id: " + CloudAnalyticsController::MaskedUserId(id)));
  EXPECT_FALSE(log.Contains(id));
  // Comparing from the same offset in both texts also shows that the mask keeps the length of the
  // id. The id must have at least four characters, otherwise the unsigned subtraction wraps and
  // substr throws.
  EXPECT_EQ(CloudAnalyticsController::MaskedUserId(id).substr(id.size() - 4), id.substr(id.size() - 4));

  // The next start of the app on this device does not send it again.
  RestartApp();
  // The components are added again before the start-up, so the new controller has to learn from
  // what the device stored that this is not the first run.
  _objects->AddComponent<GromvarAnalyticsController>();
  _objects->AddComponent<PlayerSessionAnalyticsData>();
  _objects->AddComponent<CloudAnalyticsController>();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
  // The one entry is the event of the first run, which is still in the sink; a repeat would show
  // up as a second entry.
  EXPECT_EQ(Names(), std::vector<std::string>{"first_time_entered"});
}

TEST_F(AnalyticsValuesTest, EventsSentBeforeSignInAndConsentGoOutAfterwardsWithTheValuesOfThatMoment) {
  BuildAnalytics();
  Product().MatchMakingStart();  // before the services even start
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
  auto lines = Lines();
  // Stops the test here if too few events arrived, since the lines below index the first two.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "matchmaking_start");
  EXPECT_EQ(lines[0]["params"]["cloudPlayerID"], "") << "no sign-in yet when it was sent";
  EXPECT_EQ(lines[1]["name"], "first_time_entered");
  // The same event sent after sign-in carries the player id, which shows that the empty id above
  // was fixed when the event was sent and not filled in on delivery.
  Product().MatchMakingStart();
  EXPECT_EQ(LastParams()["cloudPlayerID"], PlayerPrefsManager::PlayerCloudID());
  // Without this the comparison above would also pass with both ids empty.
  EXPECT_FALSE(PlayerPrefsManager::PlayerCloudID().empty());
}

TEST_F(AnalyticsValuesTest, TheAfterWheelFunnelCarriesTheHuntPlayCountAndTheMegaWheelFlagFollowsTheBank) {
  StartAll();
  // Two different counts, so that reading the wrong mode shows: match_id has to be the 7 of mode
  // 0, not the 2 of mode 1 nor the sum 9. It is sent as text.
  Hub().PlayerStatsController->GetModeData(0).Play = 7;
  Hub().PlayerStatsController->GetModeData(1).Play = 2;
  Product().AfterGromWheelSteps(0);
  EXPECT_EQ(LastParams()["match_id"], "7");
  // Three spins must still give 1, because the parameter is a flag and not the number of spins
  // left.
  for (int spins : {0, 1, 3}) {
    Hub().BankDataController->BankData.Data.MegaCashWheel = spins;
    Product().AfterMegaWheelSteps(2, {4, 6});
    auto p = LastParams();
    EXPECT_EQ(p["match_id"], "7");
    EXPECT_EQ(p["mega_wheel_active"], spins > 0 ? 1 : 0) << spins;
    EXPECT_EQ(p["multiplier_jackpot"], 4);
    EXPECT_EQ(p["multiplier_mini"], 6);
  }
}

TEST_F(AnalyticsValuesTest, ThePlayerStateBlockIsReadFromTheRecordsAtTheMomentOfSending) {
  StartAll();
  PlayerBankData& bank = Hub().BankDataController->BankData.Data;
  bank.BattleTokens = 12;
  bank.PlayerTrophies = 340;
  bank.PlayerDiamond = 5;
  bank.PlayerGold = 1000;
  Hub().USDDataController->USDData.Data = 0.15f;
  Product().EventsOpen();
  // Changed between two sends and before the sink is read: the first event must keep 1000 and the
  // second must show 1, so neither a late read nor a cached block would pass.
  bank.PlayerGold = 1;
  Product().EventsOpen();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Comparing the dumped text and not the values makes the number format part of the check. 0.15f
  // widened plainly to a double would print as 0.15000000596..., which differs from 0.15.
  EXPECT_EQ(lines[0]["params"].dump(), engine::Json({{"cloudPlayerID", PlayerPrefsManager::PlayerCloudID()},
                                                     {"player_battle_token", 12},
                                                     {"player_trophy", 340},
                                                     {"player_cash", 0.15},
                                                     {"player_gems", 5},
                                                     {"player_gold", 1000},
                                                     {"premium_wheel_active", 1}})
                                           .dump())
      << "0.15 in its float's shortest form";
  EXPECT_EQ(lines[1]["params"]["player_gold"], 1);
}

TEST_F(AnalyticsValuesTest, RewardBundlesAreSummedByTypeAtTheirMaximumAmounts) {
  StartAll();
  Hub().PlayerProgressDataController->ProgressData.Data.ActiveSeasonID = 3;
  // The minimum is fixed at 0, so a sum built from minimum amounts would come out as zero and
  // fail.
  auto entry = [](Enums::RewardType type, float max, int id = 0) {
    SingleReward r;
    r.RewardType = type;
    r.MinAmount = 0;
    r.MaxAmount = max;
    r.RewardID = id;
    return r;
  };
  using RT = Enums::RewardType;
  struct Case {
    std::vector<SingleReward> Bundle;
    int Gold, Gems, Tokens, BattleTokens, HeroId;
    double Cash;
  };
  // Whole-number totals are cut, not rounded: 10.9 + 5 gives 15 and 2.7 + 4 gives 6. Cash keeps
  // its fraction, 0.25 + 0.5 = 0.75. With two hero tokens, for ids 3 and 7, the event names 7. Key
  // and Trophy entries add to none of the totals.
  const std::vector<Case> cases = {
      {{entry(RT::Gold, 10.9f), entry(RT::Gold, 5)}, 15, 0, 0, 0, 0, 0.0},
      {{entry(RT::CharacterToken, 2.7f, 3), entry(RT::CharacterToken, 4, 7)}, 0, 0, 6, 0, 7, 0.0},
      {{entry(RT::USD, 0.25f), entry(RT::USD, 0.5f), entry(RT::Diamond, 3)}, 0, 3, 0, 0, 0, 0.75},
      {{entry(RT::BattleToken, 40), entry(RT::Key, 2), entry(RT::Trophy, 9)}, 0, 0, 0, 40, 0, 0.0},
  };
  for (const Case& c : cases) {
    SingleRewardContent bundle;
    bundle.Reward = c.Bundle;
    Product().RewardCollect(bundle, 8, 1);
    auto p = LastParams();
    EXPECT_EQ(p["seasonpass_id"], 3);
    EXPECT_EQ(p["feature_id"], 8);
    EXPECT_EQ(p["seasonpass_premium_id"], 1);
    EXPECT_EQ(p["earned_gold"], c.Gold);
    EXPECT_EQ(p["earned_gems"], c.Gems);
    EXPECT_EQ(p["earned_hero_token"], c.Tokens);
    EXPECT_EQ(p["earned_battle_token"], c.BattleTokens);
    EXPECT_EQ(p["hero_id"], c.HeroId);
    EXPECT_DOUBLE_EQ(p["earned_cash"].get<double>(), c.Cash);
  }
}

TEST_F(AnalyticsValuesTest, TheEventsTabOpensAndQuitsOnlyOnItsOwnTransitions) {
  using M = Enums::MenuState;
  struct Case {
    std::vector<M> Tabs;
    std::vector<std::string> Sent;
  };
  // Opening needs a move onto Events and quitting a move away from it. Choosing Events twice
  // therefore sends one open, and moves among other tabs send nothing.
  const std::vector<Case> cases = {
      {{M::Events}, {"events_open"}},
      {{M::Home, M::Events, M::Shop}, {"events_open", "events_quit"}},
      {{M::Events, M::Events}, {"events_open"}},
      {{M::Shop, M::Hero, M::Home}, {}},
      {{M::Events, M::Wallet, M::Events}, {"events_open", "events_quit", "events_open"}},
  };
  StartAll();
  for (const Case& c : cases) {
    // Each case starts on the Home tab; getting there is not part of it.
    Product().OnBottomTabChanged(M::Home);
    Names();
    // Moves the start of the window to the present end of the sink. A case that ends on Events
    // makes the return to Home send an events_quit, which would otherwise be counted for the next
    // case.
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
    for (M tab : c.Tabs) Product().OnBottomTabChanged(tab);
    EXPECT_EQ(Names(), c.Sent);
  }
  Product().OnBottomTabChanged(M::Events);
  Product().OnBottomTabChanged(M::Home);
  // The last event here is the events_quit from the move to Home.
  EXPECT_EQ(LastParams()["match_id"], "") << "no match has been played in this run";
}

TEST_F(AnalyticsValuesTest, TheBanksDollarCreditIsReportedWithItsAmountText) {
  StartAll();
  Hub().BankDataController->AddRewardBankData(Enums::RewardType::USD, 0.05f, true);
  Hub().BankDataController->AddRewardBankData(Enums::RewardType::Gold, 10, true);
  // Both credits are finished before the sink is read, so an event wrongly sent for the gold would
  // be in the count.
  ASSERT_TRUE(DrainSaves());
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u) << "gold is no dollar credit";
  EXPECT_EQ(lines[0]["name"], "increase_usd_balance");
  EXPECT_EQ(lines[0]["params"].dump(),
            engine::Json({{"event_amount", "0.05"}, {"player_id", PlayerPrefsManager::PlayerCloudID()}}).dump());
}

TEST_F(AnalyticsValuesTest, AReloadThatFindsNoRecordReportsItsKeyExceptForTheDollarBalance) {
  StartAll();
  // Three ways to be unreadable: text that is no JSON, an array cut short, and valid JSON that is
  // a string where a record is expected.
  WriteRaw(GromvarConstants::CloudDataConstants::CS_TrophyRoadData, "not a record");
  WriteRaw(GromvarConstants::CloudDataConstants::CS_PlayerStatsData, "[1,2");
  WriteRaw(GromvarConstants::CloudDataConstants::CS_PlayerUSDData, "\"x\"");
  // Awaited one after another, which fixes the order of the keys compared below.
  Await(Hub().TrophyRoadProgressController->UpdateData());
  Await(Hub().PlayerStatsController->UpdateData());
  Await(Hub().USDDataController->UpdateData());
  std::vector<std::string> keys;
  for (const auto& l : Lines()) {
    EXPECT_EQ(l["name"], "cloud_Data_corrupted");
    keys.push_back(l["params"]["cloud_data_key"]);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Player_Trophy_Road_Data", "Player_Stats_Data"}));
}

TEST_F(AnalyticsValuesTest, AValueThatCannotBeSentDropsItsEventWithoutDisturbingTheCaller) {
  StartAll();
  engine::LogCapture log;
  // NaN and infinity have no JSON number form, so these two events cannot be written. The caller
  // must not notice.
  EXPECT_NO_THROW(Product().MatchMakingEnd(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_NO_THROW(Product().CashBossKilled("", true, std::numeric_limits<float>::infinity(), 1));
  // The same event with a finite value still goes out, so a drop concerns that one call and does
  // not block the event's name.
  Product().MatchMakingEnd(1.5f);
  EXPECT_EQ(Names(), std::vector<std::string>{"matchmaking_end"});
  EXPECT_EQ(LastParams()["duration"], 1.5);
  EXPECT_TRUE(log.Contains("Analytics event matchmaking_end dropped"));
  EXPECT_TRUE(log.Contains("Analytics event cash_boss_killed dropped"));

  // With the services gone the event waits for the next run's consent; the caller goes on.
  cloud::CloudServices::Shutdown();
  EXPECT_NO_THROW(Product().EventsOpen());
  EXPECT_EQ(cloud::Analytics::HeldCount(), 1u);
}

TEST_F(AnalyticsValuesTest, NoLogLineCarriesTheEmailTheWalletIdOrThePlayerId) {
  StartAll();
  // Capturing starts after the start-up, so the check covers the lines logged by the calls below.
  engine::LogCapture log;
  const std::string mail = "alice.tester@example.com", wallet = "CV-99112233",
                    player = PlayerPrefsManager::PlayerCloudID();
  Hub().PlayerAuthDataController->AuthData.Data.PlayerEmail = mail;
  Hub().PlayerAuthDataController->SetCorvaniIDData(wallet);
  Product().GoogleSignInDone(mail);
  Product().WalletIdControl(wallet, true, 200);
  Product().ValidWalletOpen(true, false, wallet, 1);
  Product().CoinRequest(wallet, "t-1");
  Product().CorvaniTask(2, 0.5f);
  Session().CorvaniVerificationError("corvani_invalid_id_error", wallet, "r-1", player);
  Session().SendMiniBossAnalyticsData("miniboss_rewarded", player, "{}");
  auto lines = Lines();
  // One line for each of the seven sends; storing the wallet id in the record sends none. The
  // count also keeps the log check from passing because nothing was sent.
  ASSERT_EQ(lines.size(), 7u);
  // This is the CorvaniTask event. The call was not given the wallet id, so the value comes from
  // the auth record filled above.
  EXPECT_EQ(lines[4]["params"]["wallet_id"], wallet) << "the events themselves carry them";
  EXPECT_EQ(lines[0]["params"]["player_mail"], mail);
  for (const auto& e : log.Entries()) {
    EXPECT_EQ(e.Text.find(mail), std::string::npos) << e.Text;
    EXPECT_EQ(e.Text.find(wallet), std::string::npos) << e.Text;
    // An empty player id would fail here for every entry, since find returns 0 for an empty text.
    EXPECT_EQ(e.Text.find(player), std::string::npos) << e.Text;
  }
}

}  // namespace
}  // namespace recordstest
