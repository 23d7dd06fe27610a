// The client's claim and end-of-match calls on the embedded cloud service: the season-pass status
// table (grants shown under the remote step, refusals reverting the track that was sent when the
// reply does not echo one, the busy overlay closed on every outcome, the pass re-read after a
// time-out), the reward-type re-read flags, a partial bank batch refusal, a failed micro-task
// claim, the statistics line, the last-session save before "rewardPlayer", and a match credit kept
// through a failure and sent again with its key.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "common/GameContext.h"
#include "platform/engine/Guid.h"
#include "platform/engine/PlayerPrefs.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "server/CloudSaveFunctions.h"
#include "server/MatchRewardFunctions.h"

using namespace recordstest;

namespace {

using Response = CloudCodeManager::SeasonPassDetailedClaimResponse;

// Makes the client's claim calls against the embedded cloud service and compares the events
// raised, the local records and the service's stored copy. Boot loads the records and lets
// start-up saves finish before it subscribes, so the recorded events are the ones a test causes.
// The handlers fill Rereads, Reverted, OverlayClosed, Shown and ShownTrack. A typical test calls
// Reset, awaits one call, runs Settle so that follow-up re-reads can land, and then checks. Faults
// set on the service stand in for time-outs and lost connections, and are cleared before the
// stored copy is read.
class CloudCodeClaimsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    Boot();
  }
  void Boot() {
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    // Events still on their way from start-up pass during these frames, before anything is
    // subscribed to count them.
    engine::Engine::StepFrames(30);
    // Boot runs a second time after a restart. Without the clear, the new handlers would be added
    // beside the earlier ones.
    _subs.Clear();
    _subs += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe([this] { Rereads.push_back("bank"); });
    _subs += CloudSaveController::OnUSDDataUpdated.Subscribe([this] { Rereads.push_back("dollars"); });
    _subs += CloudSaveController::OnHeroesProgressCloudDataUpdated.Subscribe([this] { Rereads.push_back("heroes"); });
    _subs += CloudCodeManager::OnClaimProcessingEnded.Subscribe([this] { ++OverlayClosed; });
    _subs += CloudCodeManager::OnSeasonPassClaimReverted.Subscribe(
        [this](int track, int step) { Reverted.emplace_back(track, step); });
    _subs +=
        CloudCodeManager::OnSeasonPassRewardGranted.Subscribe([this](const SingleRewardContent& content, int track) {
          Shown = content;
          ShownTrack = track;
        });
  }
  CloudCodeManager& Code() { return *CloudCodeManager::Instance(); }
  // Awaiting a claim does not mean its re-reads are done, so the tests run further frames before
  // they look at the local records.
  void Settle() { engine::Engine::StepFrames(60); }
  // Trophies and battle tokens go through EarnCounters, and other types are posted to
  // updateBankData with a new request id. Both ways change only the service's side, so the bank is
  // read back at the end, and anything but a fresh read fails the test.
  void GiveBank(Enums::RewardType type, int amount) {
    if (type == Enums::RewardType::Trophy || type == Enums::RewardType::BattleToken) {
      EarnCounters(type == Enums::RewardType::Trophy ? amount : 0, type == Enums::RewardType::BattleToken ? amount : 0);
    } else {
      auto r = Call("updateBankData",
                    {{"amount", amount}, {"field", static_cast<int>(type)}, {"requestId", engine::NewGuid()}});
      ASSERT_TRUE(r.IsSuccess() && r.Reply == true) << r.Status << " " << r.Reply.dump();
    }
    ASSERT_EQ(Await(Hub().BankDataController->UpdateData()), RecordReadOutcome::Fresh);
  }
  // ShownTrack goes to -1 because 0 and 1 are both real tracks.
  void Reset() {
    Rereads.clear();
    Reverted.clear();
    OverlayClosed = 0;
    Shown.reset();
    ShownTrack = -1;
  }

  std::vector<std::string> Rereads;
  std::vector<std::pair<int, int>> Reverted;
  int OverlayClosed = 0;
  std::optional<SingleRewardContent> Shown;
  int ShownTrack = -1;
  engine::Subscriptions _subs;
};

// The same amount goes into both amount fields, so a check on MaxAmount reads exactly what was put
// in.
SingleReward Reward(Enums::RewardType type, float amount) { return SingleReward{type, amount, amount, 0}; }

TEST_F(CloudCodeClaimsTest, SeasonPassRepliesFollowTheStatusTable) {
  using RT = Enums::RewardType;
  struct Case {
    const char* Name;
    // An empty optional stands for a call that got no answer at all, which differs from a reply
    // with a refusing status.
    std::optional<Response> Reply;
    int SentTrack;
    bool Shown;
    std::vector<std::string> Rereads;
    std::vector<std::pair<int, int>> Reverted;
  };
  auto reply = [](int status, std::optional<int> track, std::vector<SingleReward> rewards = {}) {
    Response r;
    r.status = status;
    r.trackIndex = track.value_or(0);
    // Track 0 is a real track, so a missing one cannot be told from trackIndex alone: it reads 0
    // in both cases, and only this flag differs.
    r.HasTrackIndex = track.has_value();
    r.rewards = std::move(rewards);
    return r;
  };
  // Rewards are shown for 200 and 666, and only 409 and 403 revert. The 409 row sends track 1 and
  // gets none back, so the expected pair is {1, 4}; taking trackIndex at face value would give {0,
  // 4}. A 405 and a missing reply revert nothing.
  const Case cases[] = {
      {"200 with gold and dollars",
       reply(200, 1, {Reward(RT::Gold, 50), Reward(RT::USD, 0.1f)}),
       1,
       true,
       {"bank", "dollars"},
       {}},
      {"666 with only mega-wheel spins", reply(666, 0, {Reward(RT::MegaCashWheel, 1)}), 0, true, {}, {}},
      {"200 with hero tokens", reply(200, 0, {Reward(RT::CharacterToken, 3)}), 0, true, {"heroes"}, {}},
      {"409 without a track falls back to the sent premium track", reply(409, std::nullopt), 1, false, {}, {{1, 4}}},
      {"403 echoing its track", reply(403, 0), 0, false, {}, {{0, 4}}},
      {"405 only logs", reply(405, 1), 1, false, {}, {}},
      {"no reply (a time-out)", std::nullopt, 1, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    // The result handler is called directly with a made-up reply, so no claim is sent. The step is
    // 4 in every case, which is the second number in the reverted pairs.
    Await(Code().SeasonPassClaimResulted(c.Reply, 4, c.SentTrack));
    Settle();
    EXPECT_EQ(OverlayClosed, 1) << "the busy overlay closes on every outcome";
    EXPECT_EQ(Shown.has_value(), c.Shown);
    // Checked only when something was shown, because ShownTrack otherwise keeps the -1 from Reset.
    if (c.Shown) EXPECT_EQ(ShownTrack, c.SentTrack);
    EXPECT_EQ(Rereads, c.Rereads);
    EXPECT_EQ(Reverted, c.Reverted);
  }
}

TEST_F(CloudCodeClaimsTest, RewardTypesSetTheirRereadFlags) {
  struct Case {
    int Type;
    bool Bank, Dollars, Heroes;
  };
  // One row for each type number: 3 re-reads the heroes, 7 the dollars, and 10, 12 and the
  // out-of-range -1 nothing. The other rows re-read the bank. No type sets two flags.
  const Case cases[] = {{0, true, false, false},   {1, true, false, false},   {2, true, false, false},
                        {3, false, false, true},   {4, true, false, false},   {5, true, false, false},
                        {6, true, false, false},   {7, false, true, false},   {8, true, false, false},
                        {9, true, false, false},   {10, false, false, false}, {11, true, false, false},
                        {12, false, false, false}, {-1, false, false, false}};
  for (const Case& c : cases) {
    // Each call passes a single reward, so a flag that is set can only come from that type.
    auto flags = CloudCodeManager::FlagsOf({SingleReward{static_cast<Enums::RewardType>(c.Type), 1, 1, 0}});
    EXPECT_EQ(flags.Bank, c.Bank) << c.Type;
    EXPECT_EQ(flags.Dollars, c.Dollars) << c.Type;
    EXPECT_EQ(flags.Heroes, c.Heroes) << c.Type;
  }
}

TEST_F(CloudCodeClaimsTest, TheGrantIsShownUnderTheRemoteStepAndAMissingStepStillShowsTheRewards) {
  Response r;
  r.status = 200;
  r.trackIndex = 0;
  r.rewards = {Reward(Enums::RewardType::Gold, 120)};
  RewardPath path = RemoteConfigDataManager::Instance()->GetSeasonPassData(GameContext::ActiveSeasonId(), 0);
  // Stops the test before index 4 is read from a path that is too short.
  ASSERT_GT(path.PathRewards.size(), 4u);
  // The box takes its name and content type from step 4 of the remote path, while the rewards come
  // from the reply.
  SingleRewardContent box = CloudCodeManager::CreateRewardContentFromResponse(r, 4);
  EXPECT_EQ(box.Name, path.PathRewards[4].Name);
  EXPECT_EQ(box.RewardContentType, path.PathRewards[4].RewardContentType);
  // Step 500 lies past the end of the path. The box falls back to an empty name and the Single
  // type but still carries the 120 gold, so a grant is not hidden by a gap in the configuration.
  SingleRewardContent missing = CloudCodeManager::CreateRewardContentFromResponse(r, 500);
  EXPECT_EQ(missing.Name, "");
  EXPECT_EQ(missing.RewardContentType, Enums::RewardContentType::Single);
  ASSERT_EQ(missing.Reward.size(), 1u);
  EXPECT_EQ(missing.Reward[0].MaxAmount, 120);
}

TEST_F(CloudCodeClaimsTest, AClaimedBoxStepShowsAndRecordsWhatTheServerRolled) {
  GiveBank(Enums::RewardType::BattleToken, 100);
  // GiveBank has just re-read the bank. The recorders are emptied so that the counts below belong
  // to the claim alone.
  Reset();
  int season = GameContext::ActiveSeasonId();
  RewardPath path = RemoteConfigDataManager::Instance()->GetSeasonPassData(season, 0);
  // The configuration lists no rewards for this step, so whatever is shown later must have come
  // from the service's reply.
  ASSERT_EQ(path.PathRewards[4].Reward.size(), 0u) << "step 4 is a box";
  Await(Code().CloudCodeClaimSeasonPass(std::to_string(season), "4", "0"));
  Settle();
  ASSERT_TRUE(Shown);
  EXPECT_FALSE(Shown->Reward.empty()) << "the server's roll, not an empty box";
  EXPECT_EQ(Shown->Name, path.PathRewards[4].Name);
  EXPECT_EQ(OverlayClosed, 1);
  // The local copies are the server's after the re-reads.
  auto bank = Stored("Player_Bank_Data");
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, (*bank)["PlayerGold"].get<int>());
  SingleSeasonData* entry = Hub().SeasonPassProgressController->GetPlayerProgressData(season);
  ASSERT_TRUE(entry);
  auto* track = SeasonPassProgressDataController::GetTrackProgress(*entry, 0);
  // Each link is checked before step 4 is read: the track, its progress list, and a length above
  // 4.
  ASSERT_TRUE(track && track->Progress && track->Progress->size() > 4);
  EXPECT_TRUE((*track->Progress)[4]);
}

TEST_F(CloudCodeClaimsTest, AClaimedTrophyBoxShowsWhatTheServerCreditedAndTheBankHoldsIt) {
  GiveBank(Enums::RewardType::Trophy, 30);
  ASSERT_TRUE(RemoteConfigDataManager::Instance()->TrophyPathData.GetPathReward(2)->Reward.empty()) << "a box";
  std::optional<std::vector<SingleReward>> credited;
  auto sub =
      CloudCodeManager::OnTrophyRoadRewardGranted.Subscribe([&](const std::vector<SingleReward>& rewards, int step) {
        EXPECT_EQ(step, 2);
        credited = rewards;
      });
  // Taken after GiveBank and before the claim, so the difference at the end is what the claim
  // credited.
  int gold = Hub().BankDataController->BankData.Data.PlayerGold;
  // The step is marked as claimed locally before the call. The last check of the test expects the
  // mark to be there still once the claim has settled.
  Hub().TrophyRoadProgressController->SetTrophyRoadLocal(2, true);
  Await(Code().CloudCodeClaimTrophyRoad("2"));
  Settle();
  ASSERT_TRUE(credited);
  ASSERT_FALSE(credited->empty());
  // A rolled box may hold gold several times or not at all, so the amounts are summed. With no
  // gold the sum is 0 and the balance must be unchanged.
  int goldCredited = 0;
  for (const SingleReward& r : *credited)
    if (r.RewardType == Enums::RewardType::Gold) goldCredited += static_cast<int>(r.MaxAmount);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, gold + goldCredited);
  EXPECT_TRUE(Hub().TrophyRoadProgressController->IsPlayerClaimed(2));
}

TEST_F(CloudCodeClaimsTest, ASeasonPassTimeOutClosesTheOverlayAndRereadsThePass) {
  int season = GameContext::ActiveSeasonId();
  // A local mark the server never made: the re-read must replace it with the stored record.
  SingleSeasonData* entry = Hub().SeasonPassProgressController->GetPlayerProgressData(season);
  ASSERT_TRUE(entry);
  auto* track = SeasonPassProgressDataController::GetTrackProgress(*entry, 1);
  ASSERT_TRUE(track && track->Progress && track->Progress->size() > 1);
  (*track->Progress)[1] = true;
  // The fault names only claimSeasonPass, so the re-read of the pass still gets through while the
  // fault is in force. The one-second limit below keeps the wait short.
  Service().Faults().SetTimeout("claimSeasonPass");
  engine::Settings::Set("cloud.timeoutSeconds", "1");
  Reset();
  Await(Code().CloudCodeClaimSeasonPass(std::to_string(season), "1", "1"));
  Settle();
  Service().Faults().Clear();
  EXPECT_EQ(OverlayClosed, 1);
  EXPECT_TRUE(Reverted.empty()) << "the outcome is unknown: the server's pass record decides";
  // Both pointers are fetched again, because the re-read may have replaced the record they pointed
  // into.
  entry = Hub().SeasonPassProgressController->GetPlayerProgressData(season);
  track = SeasonPassProgressDataController::GetTrackProgress(*entry, 1);
  ASSERT_TRUE(track && track->Progress && track->Progress->size() > 1);
  // The server refused the step (no battle tokens): its stored copy replaces the mark.
  EXPECT_FALSE((*track->Progress)[1]);
}

TEST_F(CloudCodeClaimsTest, ARefusedBatchUndoesExactlyTheRefusedEntries) {
  PlayerBankCloudSaveController& bank = *Hub().BankDataController;
  // A copy, while bank above is a reference, so these values stay as they were when the batch
  // changes the local record.
  PlayerBankData before = bank.BankData.Data;
  // Trophies without a match and a bare gold credit are refused; the energy spent is taken.
  BatchUpdateData batch;
  // Each pair is a field number and an amount: 0 is gold, 5 trophies and 6 the token boost. The
  // batch therefore asks for 40 gold and 5000 trophies and spends 3 boosts. Once the refusal is
  // in, gold and trophies are back where they began and only the 3 boosts are gone.
  batch.Data = {{0, 40}, {5, 5000}, {6, -3}};
  batch.Count = 3;
  bank.AddMultipleRewardBankData(batch);
  // Checked before any frame runs, while the service's answer cannot yet have undone the entry.
  EXPECT_EQ(bank.BankData.Data.PlayerTrophies, before.PlayerTrophies + 5000) << "applied locally first";
  Settle();
  EXPECT_EQ(bank.BankData.Data.PlayerGold, before.PlayerGold);
  EXPECT_EQ(bank.BankData.Data.TokenBoost, before.TokenBoost - 3);
  EXPECT_EQ(bank.BankData.Data.PlayerTrophies, before.PlayerTrophies);
  auto stored = Stored("Player_Bank_Data");
  EXPECT_EQ((*stored)["PlayerGold"], before.PlayerGold);
  EXPECT_EQ((*stored)["TokenBoost"], before.TokenBoost - 3);
  EXPECT_EQ((*stored)["PlayerTrophies"], before.PlayerTrophies);

  // A refusal whose message cannot be read: the bank is read back instead.
  bank.BankData.Data.PlayerGold += 999;
  // With no readable list there is no telling which entries to undo. The 999 added above exists
  // only locally, so it disappears only if the bank is really read back.
  bank.RevertMultipleRewardBankDataOnLocal(UpdateBatchDataResponse{false, "not a list"});
  Settle();
  EXPECT_EQ(bank.BankData.Data.PlayerGold, (*stored)["PlayerGold"].get<int>());
}

TEST_F(CloudCodeClaimsTest, AFailedMicroTaskClaimIsHeardWithStatusZero) {
  std::vector<std::pair<std::string, int>> heard;
  auto sub = CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe(
      [&](const std::string& index, int status) { heard.emplace_back(index, status); });
  // Offline, the claim gets no answer and is reported as status 0. The listener hears it anyway,
  // so a failed call does not leave it waiting.
  Service().Faults().SetOffline(true);
  Await(Code().CloudCodeClaimMicroTask("1"));
  Service().Faults().Clear();
  // Not done on the server: refused, heard with the refusal's code.
  Await(Code().CloudCodeClaimMicroTask("1"));
  // Two calls give two events in call order: 0 for the lost one, then 403 from the service.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(std::string("1"), 0));
  EXPECT_EQ(heard[1], std::make_pair(std::string("1"), 403));
}

TEST_F(CloudCodeClaimsTest, TheStatisticsLineIsBuiltAndReadStrictlyOncePerMatch) {
  CloudCodeManager::SessionStatsValues idle;
  // A default-constructed set of values writes plain zeros, and 12.5 below is written without
  // trailing zeros.
  EXPECT_EQ(CloudCodeManager::BuildSessionStatsLine("abc", idle), "abc,0,0,0,0,0,0,0,0");
  CloudCodeManager::SessionStatsValues played{Enums::GameMode::SurvivorIO, 12.5f, 30, 41, 1, 820, 4, 5};
  EXPECT_EQ(CloudCodeManager::BuildSessionStatsLine("m-7", played), "m-7,5,12.5,30,41,1,820,4,5");

  struct Case {
    std::string Line;
    bool Valid;
  };
  // A valid line is a match id and eight numbers. The mode runs up to 7, and 8 is refused. The
  // time after it may use an exponent, as in 1e3, but may not be negative or nan. The counts must
  // be whole numbers. An empty id, spaces, or a field too few or too many make the line invalid.
  const Case cases[] = {
      {"abc,0,0,0,0,0,0,0,0", true},    {"abc,7,1e3,1,2,3,4,5,6", true},  {"abc,0,0,0,0,0,0,0", false},
      {"abc,0,0,0,0,0,0,0,0,0", false}, {",0,0,0,0,0,0,0,0", false},      {"abc,8,0,0,0,0,0,0,0", false},
      {"abc,0,-1,0,0,0,0,0,0", false},  {"abc,0,nan,0,0,0,0,0,0", false}, {"abc,0,0,1.5,0,0,0,0,0", false},
      {"abc,0,0,0,0,0,0,0, 1", false},  {"a b,0,0,0,0,0,0,0,0", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MatchRewardFunctions::ParseStatsLine(c.Line, error).has_value(), c.Valid) << c.Line << " " << error;
  }
  // The service takes one line per match.
  EXPECT_EQ(Call("sessionStats", {{"sessionData", "abc,0,0,0,0,0,0,0,0"}}).Status, 200);
  // The time differs from the first line, yet it is still a conflict: the match id alone marks the
  // repeat.
  EXPECT_EQ(Call("sessionStats", {{"sessionData", "abc,0,3,0,0,0,0,0,0"}}).Status, 409);
  // The same id once more, but too short. It gets 400 rather than 409, so the form of the line is
  // judged before the repeat.
  EXPECT_EQ(Call("sessionStats", {{"sessionData", "abc,0,0,0,0"}}).Status, 400);
}

TEST_F(CloudCodeClaimsTest, TheLastSessionIsStoredBeforeRewardPlayerPaysFromIt) {
  const std::string match = "match-42";
  Await(Code().CloudCodeMatchStarted(match, Enums::GameMode::SurvivorIO));
  // Puts the match 120 seconds in on the service's clock, so the kill recorded at 90 lies within
  // the time played.
  AdvanceServiceClock(120);
  // A reference into the controller's own record: the writes below change local data without
  // saving anything.
  auto& last = Hub().LastSessionDataController->LastSessionData.Data;
  last.SessionId = match;
  last.KilledBossData = std::vector<PlayerLastSessionKilledBoss>{{90, 0.05f}};
  // Nothing of the kill was saved yet: the call saves it first, so the server pays it.
  std::string text = Await(Code().CloudCodeRewardPlayerOnLevelComplete(match));
  auto reply = engine::json::Parse(text);
  ASSERT_TRUE(reply && reply->is_object()) << text;
  // The reward is a float, and 0.05f is not exactly 0.05 as a double, hence the tolerance.
  EXPECT_NEAR((*reply)["credited"].get<double>(), 0.05, 1e-6);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.05f, 1e-6) << "the balance was read back";
  // Parsed values are compared, so spacing and member order do not matter.
  EXPECT_EQ(engine::json::Parse(CloudCodeManager::GetBossRawData()),
            engine::json::Parse(R"({"SessionId":"match-42","KilledBossData":[{"KillTime":90,"Reward":0.05}]})"));
}

TEST_F(CloudCodeClaimsTest, AnUnansweredMatchCreditIsSentAgainWithItsKeyAtTheNextLoad) {
  const std::string match = "match-offline";
  Await(Code().CloudCodeMatchStarted(match, Enums::GameMode::Hunt));
  AdvanceServiceClock(90);
  // The match start has already reached the service, so only the credit is lost. The call returns
  // false, but the credit stays in the preferences for a later try.
  Service().Faults().SetOffline(true);
  EXPECT_FALSE(Await(Code().CloudCodeIncreaseUSD(0.25f, match)));
  Service().Faults().Clear();
  EXPECT_NE(engine::PlayerPrefs::GetString(CloudCodeManager::PendingMatchCreditsKey).find(match), std::string::npos);

  // The restart starts the engine's clock again; the service's time goes on from where it was.
  const engine::DateTime beforeRestart = engine::DateTime::UtcNow();
  RestartApp();
  engine::DateTime::SetUtcStart(beforeRestart);
  Boot();
  // The "[]" default makes a key that was never written and a list that was emptied count alike as
  // nothing pending.
  PumpUntil([] { return engine::PlayerPrefs::GetString(CloudCodeManager::PendingMatchCreditsKey, "[]") == "[]"; });
  Settle();
  auto usd = Stored("Player_USD_Balance");
  ASSERT_TRUE(usd);
  EXPECT_NEAR(usd->get<double>(), 0.25, 1e-6);
  // The key holds: the same credit again pays nothing.
  EXPECT_TRUE(Await(Code().CloudCodeIncreaseUSD(0.25f, match)));
  // The repeat returns true, yet the balance stays at 0.25 and does not become 0.5. A credit
  // already paid counts as a success, so the client has no reason to keep it.
  EXPECT_NEAR(Stored("Player_USD_Balance")->get<double>(), 0.25, 1e-6);
  // A refusal is final: a credit for a match never started is not kept.
  EXPECT_FALSE(Await(Code().CloudCodeIncreaseUSD(0.25f, "never-started")));
  // Only an unanswered credit is kept for the next load. A refused one would be refused again each
  // time, so the list has to stay empty.
  EXPECT_EQ(engine::PlayerPrefs::GetString(CloudCodeManager::PendingMatchCreditsKey, "[]"), "[]");
}

}  // namespace
