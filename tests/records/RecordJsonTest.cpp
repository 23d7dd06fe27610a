// Every record's one JSON form: stored samples read and write back to the same text, and texts that
// would lose data are refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "records/CashRallyProgressData.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressData.h"
#include "records/ImpactData.h"
#include "records/PiggyBankData.h"
#include "records/PlayerBankData.h"
#include "records/PlayerBasicData.h"
#include "records/PlayerBehaviourData.h"
#include "records/PlayerBestiaryData.h"
#include "records/PlayerLastSessionData.h"
#include "records/PlayerProgressData.h"
#include "records/PlayerQuestsData.h"
#include "records/PlayerRefreshData.h"
#include "records/PlayerRewardsData.h"
#include "records/PlayerShopData.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"
#include "records/SeasonPassProgressData.h"
#include "records/TransectionHistoryData.h"
#include "records/TrophyRoadProgressData.h"
#include "records/WelcomeOfferData.h"
#include "services/PlayerAuthenticationData.h"

namespace {

// Reads stored record text into its typed form through RecordJson, writes it out again and
// compares the two. The sample table joins a key, a text and a round-trip function for each
// record, so one loop can check records of unrelated types and another can compare the table with
// the list of known keys. The remaining tests build small texts or fresh records to pin down
// defaults, nulls, enum numbers and refusals. They share no state, and the only order that matters
// is that the log capture starts before the parsing it watches.
template <class T>
std::string RoundTrip(const std::string& text) {
  auto r = RecordJson::Parse<T>(text, "test");
  // The marker matches no sample, so a refused text shows up in the caller's comparison as a plain
  // mismatch instead of a dereference of an empty result.
  if (!r) return "<unreadable>";
  return RecordJson::ToText(*r);
}

using Keys = GromvarConstants::CloudDataConstants;

// The dollar balance is stored as a number without an enclosing object, so it cannot go through
// Parse<T>. This has the same signature as RoundTrip, which lets the balance sit in the same table
// as the records.
std::string NumberTrip(const std::string& text) {
  auto v = RecordJson::ParseNumber(text, "test");
  return v ? RecordJson::NumberToJson(*v).dump() : "<unreadable>";
}

// One row of the table. A new record needs its key, the round trip for its own type and a text
// that fills its members.
struct Sample {
  const char* Key;  // the cloud-save key the record is stored under
  const char* Name;
  // Hides the record type, so that rows for different record classes fit into one array.
  std::function<std::string(const std::string&)> Trip;
  // Must be exactly what the writer produces, because it is compared character by character. A
  // BankSize of five has to stand as 5.0, for example, and members have to follow the order in
  // which they are written.
  std::string Text;
};

// Samples as the cloud stores them: compact, members in declaration order, floats shortest.
const Sample kSamples[] = {
    {Keys::CS_PlayerBasicData, "PlayerBasicData", RoundTrip<PlayerBasicData>,
     R"({"PlayerName":"Player 4021","TotalSessionCount":12,"TotalPlayedMatch":7,"TotalConnectionLost":2,)"
     R"("PremiumWheelSpinValue":3,"MegaCashWheelSpinValue":1,"PiggyWheelSpinValue":0,"TutorialProgressData":)"
     R"({"IsGamePlayCompleted":true,"IsPlayerNameCompleted":true,"IsFirstMatchCompleted":true,)"
     R"("IsBestiaryCompleted":false,"IsWalletCompleted":false,"IsTrophyCompleted":true,)"
     R"("IsSeasonPassCompleted":false,"IsCoopEventCompleted":false,"IsSurviveStateCompleted":false,)"
     R"("IsBountyHuntStateCompleted":false,"IsPiggyTutorialComplete":false},"IsResetUSD":3})"},
    {Keys::CS_PlayerBankData, "PlayerBankData", RoundTrip<PlayerBankData>,
     R"({"PlayerGold":1250,"PlayerDiamond":40,"PlayerKey":3,"PlayerTrophies":182,"BattleTokens":55,)"
     R"("TokenBoost":200,"MegaCashWheel":1,"AdSkip":0,"PiggyWheel":2})"},
    {Keys::CS_PlayerCharacterData, "HeroesProgressData", RoundTrip<HeroesProgressData>,
     R"({"CharacterProgressDatas":[{"ID":"0","Level":3,"Token":5},{"ID":"7","Level":0,"Token":2}]})"},
    {Keys::CS_PlayerProgressData, "PlayerProgressData", RoundTrip<PlayerProgressData>,
     R"({"SelectedHero":7,"SelectedMode":0,"Level":4,"XP":120,"ActiveSeasonID":5,"LoginDaysCount":9})"},
    {Keys::CS_PlayerStatsData, "PlayerStatsData", RoundTrip<PlayerStatsData>,
     R"({"UnlockedHero":2,"InitialData":[1],"PlayerStats":[{"Mode":0,"MaxTrophy":12,"TotalTrophy":40,"Win":3,)"
     R"("Play":9,"PrevData":[4,1,10,8]},{"Mode":-1,"MaxTrophy":0,"TotalTrophy":0,"Win":0,"Play":0,)"
     R"("PrevData":null}]})"},
    {Keys::CS_PlayerQuestData, "PlayerQuestsData", RoundTrip<PlayerQuestsData>,
     R"({"QuestsDatas":[{"CurrentAmount":5,"IsClaim":false,"QuestType":0,"Conditionals":"Puffo",)"
     R"("QuestSaveType":1},{"CurrentAmount":1,"IsClaim":true,"QuestType":1,"Conditionals":null,"QuestSaveType":4}]})"},
    {Keys::CS_PlayerBestiaryData, "PlayerBestiaryData", RoundTrip<PlayerBestiaryData>,
     R"({"BestiaryGeneralData":[{"HuntCount":12,"ClaimCount":1,"EnemyType":0},{"HuntCount":3,"ClaimCount":0,)"
     R"("EnemyType":23}],"BestiaryDailyData":[],"BestiaryWeeklyData":[{"HuntCount":0,"ClaimCount":2,"EnemyType":23}]})"},
    {Keys::CS_PlayerShopData, "PlayerShopData", RoundTrip<PlayerShopData>,
     R"({"ShopBuyDatas":[{"BuyCount":1,"Key":"gold_s","ContentType":3},{"BuyCount":2,"Key":"gold_s",)"
     R"("ContentType":10}],"ShopRewardedData":[{"WatchCount":1,"Key":"free_gems","ContentType":14}]})"},
    {Keys::CS_PlayerRefreshData, "PlayerRefreshData", RoundTrip<PlayerRefreshData>,
     R"({"ShopRefreshData":[{"RefreshSaveData":"[{\"Key\":\"a\"}]","RefreshTime":"2024-03-01 00:00:00",)"
     R"("Recurrence":1,"RefreshCount":4}],"BestiaryRefreshData":[],"QuestRefreshData":[],)"
     R"("SeasonPassRefreshData":[],"RewardLadderRefreshData":[{"RefreshSaveData":null,"RefreshTime":null,)"
     R"("Recurrence":0,"RefreshCount":0}]})"},
    {Keys::CS_PlayerRewardsData, "PlayerRewardsData", RoundTrip<PlayerRewardsData>,
     R"({"Boxes":null,"Chests":"c","LuckBoxes":null,"LuckChests":null})"},
    {Keys::CS_PlayerLastSessionData, "PlayerLastSessionData", RoundTrip<PlayerLastSessionData>,
     R"({"SessionId":"a1b2","KilledBossData":[{"KillTime":61,"Reward":0.15},{"KillTime":118,"Reward":0.05}]})"},
    {Keys::CS_PlayerBehaviourData, "PlayerBehaviourData", RoundTrip<PlayerBehaviourData>, R"({"Stats":["a","b"]})"},
    {Keys::CS_TrophyRoadData, "TrophyRoadProgressData", RoundTrip<TrophyRoadProgressData>,
     R"({"Progress":[true,false,false]})"},
    {Keys::CS_SeasonPassRoadData, "SeasonPassProgressData", RoundTrip<SeasonPassProgressData>,
     R"({"Progress":[{"seasonId":5,"MaxProgress":40,"SeasonData":[{"TrackId":0,"Progress":[true,false]},)"
     R"({"TrackId":1,"Progress":null}]}]})"},
    {Keys::CS_CashRallyData, "CashRallyProgressData", RoundTrip<CashRallyProgressData>, R"({"Progress":[4,1]})"},
    {Keys::CS_PiggyBankData, "PiggyBankData", RoundTrip<PiggyBankData>,
     R"({"TotalSaving":2.5,"BankStartTime":"2024-03-01 10:00:00","BankExpireTime":"2024-03-02 10:00:00",)"
     R"("BankSize":5.0,"RewardMultiplier":1.25,"InventoryItems":[{"Id":0,"Amount":1},{"Id":3,"Amount":2}]})"},
    {Keys::CS_PlayerImpactData, "ImpactData", RoundTrip<ImpactData>,
     R"({"IsCorvaniSignup":true,"IsFirstTransferComplete":false,"IsNewUser":true})"},
    {Keys::CS_PlayerWelcomeOfferData, "WelcomeOfferData", RoundTrip<WelcomeOfferData>,
     R"({"EndTime":"2024-03-08 10:00:00","IsFirstGamePlayed":true,"IsGoogleSignedIn":false,)"
     R"("IsAccountVerified":false,"IsFirstGameClaimed":true,"IsGoogleSignClaimed":false,)"
     R"("IsCorvaniSignupClaimed":false,"IsAccountVerifyClaimed":false,"IsFirstTransferClaimed":false})"},
    {Keys::CS_PlayerTransactionData, "TransectionHistoryData", RoundTrip<TransectionHistoryData>,
     R"({"Count":1,"Transactions":[{"T":"3/1/2024 10:00:00 AM","S":0,"A":"12.5","W":12.5,"R":"9f1c","E":false}]})"},
    {Keys::CS_PlayerAuthenticationData, "PlayerAuthenticationData", RoundTrip<PlayerAuthenticationData>,
     R"({"PlayerGoogleID":"g-17","PlayerEmail":"a@b.c","UserNameForSignin":"Ann","CorvaniPayID":"","CorvaniID":""})"},
    {Keys::CS_PlayerUSDData, "USD balance", NumberTrip, "12.25"},
};

// Comparing text rather than values catches mistakes in both directions. A member the record does
// not know is ignored on reading and missing from the result, while one left out of the sample is
// written with its default and appears as extra text.
TEST(RecordJsonTest, StoredSampleOfEveryRecordWritesBackUnchanged) {
  for (const Sample& s : kSamples) EXPECT_EQ(s.Trip(s.Text), s.Text) << s.Name;
}

// A new key needs its stored sample above.
TEST(RecordJsonTest, EveryRecordKeyHasOneStoredSample) {
  for (const char* key : Keys::AllKeys) {
    // The keys are C strings, so they are compared through string_view by content. Comparing the
    // pointers could miss equal keys held at different addresses.
    const auto n = std::count_if(std::begin(kSamples), std::end(kSamples),
                                 [key](const Sample& s) { return std::string_view(s.Key) == key; });
    // Zero means a key was added without a sample, and two means a row was copied without changing
    // its key.
    EXPECT_EQ(n, 1) << "stored samples of \"" << key << "\"";
  }
  // The opposite direction: a sample whose key is no longer in use would pass the loop above
  // unnoticed.
  for (const Sample& s : kSamples) EXPECT_TRUE(Keys::IsRecordKey(s.Key)) << s.Key << " is not a record key";
}

TEST(RecordJsonTest, NewRecordsCarryTheirClassDefaults) {
  // rfind with start position 0 can match only at the very front, so this is a prefix test. It
  // pins EndTime as the first member and null as its default, and leaves the remaining members
  // open.
  EXPECT_EQ(RecordJson::ToText(WelcomeOfferData{}).rfind(R"({"EndTime":null,)", 0), 0u);
  // Size and multiplier start at 1.0 rather than zero, and the item list is null until something
  // sets it.
  EXPECT_EQ(RecordJson::ToText(PiggyBankData{}),
            R"({"TotalSaving":0.0,"BankStartTime":null,"BankExpireTime":null,"BankSize":1.0,"RewardMultiplier":1.0,)"
            R"("InventoryItems":null})");
  // The shop's lists start out empty and are written as [], while the trophy road's list below
  // starts out absent and is written as null. Swapping one kind of member for the other would
  // change the stored text.
  EXPECT_EQ(RecordJson::ToText(PlayerShopData{}), R"({"ShopBuyDatas":[],"ShopRewardedData":[]})");
  EXPECT_EQ(RecordJson::ToText(TrophyRoadProgressData{}), R"({"Progress":null})");
  EXPECT_EQ(RecordJson::ToText(SingleSeasonTrackData{}), R"({"TrackId":-1,"Progress":null})");
}

TEST(RecordJsonTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  auto basic = RecordJson::Parse<PlayerBasicData>(R"({"PlayerName":"Ann","FutureField":[1,2]})", "k");
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->PlayerName, "Ann");
  EXPECT_EQ(basic->TotalSessionCount, 0);
  // A nested record missing from the text stays absent; it is not created with default flags, so
  // code that uses it has to check first.
  EXPECT_FALSE(basic->TutorialProgressData.has_value());

  auto piggy = RecordJson::Parse<PiggyBankData>(R"({"TotalSaving":0.5})", "k");
  ASSERT_TRUE(piggy);
  // The default of the class remains when the text has no BankSize. A zero here would mean that
  // reading had cleared the member.
  EXPECT_FLOAT_EQ(piggy->BankSize, 1.0f);

  // A track read from text without the member is track 0, unlike a fresh one (-1).
  auto pass = RecordJson::Parse<SeasonPassProgressData>(R"({"Progress":[{"seasonId":2,"SeasonData":[{}]}]})", "k");
  ASSERT_TRUE(pass);
  EXPECT_EQ((*pass->Progress)[0].SeasonData->at(0).TrackId, 0);
}

// What null turns into depends on the member. A plain list such as QuestsDatas becomes empty, and
// an optional text such as PlayerName becomes absent. A plain int has no such state, so null is
// refused for it in the table of rejected texts below.
TEST(RecordJsonTest, NullIsAcceptedForTextListsAndNestedRecords) {
  auto quests = RecordJson::Parse<PlayerQuestsData>(R"({"QuestsDatas":null})", "k");
  ASSERT_TRUE(quests);
  EXPECT_TRUE(quests->QuestsDatas.empty());
  auto basic = RecordJson::Parse<PlayerBasicData>(R"({"PlayerName":null,"TutorialProgressData":null})", "k");
  ASSERT_TRUE(basic);
  EXPECT_FALSE(basic->PlayerName.has_value());
}

// Looking for the bare digits makes sure that neither the enumerator's name nor a quoted number is
// written. Kangoo must come out as 23, and All as -1, which shows that the negative value survives
// too. Changing these numbers would change the meaning of records already stored.
TEST(RecordJsonTest, EnumsTravelAsNumbers) {
  PlayerBestiaryData b;
  b.BestiaryGeneralData.push_back({1, 0, Enums::EnemyName::Kangoo});
  EXPECT_NE(RecordJson::ToText(b).find(R"("EnemyType":23)"), std::string::npos);
  PlayerStatsData s;
  // The inner braces create one default entry, without which at(0) on the next line would throw.
  s.PlayerStats = std::vector<PlayerStatsSingleModeData>{{}};
  s.PlayerStats->at(0).Mode = CashRally::CashRallyTaskMode::All;
  EXPECT_NE(RecordJson::ToText(s).find(R"("Mode":-1)"), std::string::npos);
}

TEST(RecordJsonTest, TextsThatWouldLoseDataAreRefusedWhole) {
  // Has to exist before the loop, because the texts are parsed there and the error message is
  // checked afterwards.
  engine::LogCapture log;
  struct Case {
    const char* What;
    // Each lambda names its own record type and reports only whether a value came back. It does
    // nothing until the loop calls it.
    std::function<bool()> Reads;
  };
  // A refused text gives no record at all, not one that is partly filled. The numeric rows show
  // what would otherwise be lost: 2.5 cut to an int would become 2, and 4294967296 is 2 to the
  // power of 32, which would wrap to 0 in 32 bits.
  const Case cases[] = {
      {"not JSON", [] { return RecordJson::Parse<PlayerBankData>("{\"PlayerGold\":", "k").has_value(); }},
      {"not an object", [] { return RecordJson::Parse<PlayerBankData>("[1,2]", "k").has_value(); }},
      {"text for an int",
       [] { return RecordJson::Parse<PlayerBankData>(R"({"PlayerGold":"lots"})", "k").has_value(); }},
      {"fraction for an int",
       [] { return RecordJson::Parse<PlayerBankData>(R"({"PlayerGold":2.5})", "k").has_value(); }},
      {"beyond 32 bits",
       [] { return RecordJson::Parse<PlayerBankData>(R"({"PlayerGold":4294967296})", "k").has_value(); }},
      {"null for an int", [] { return RecordJson::Parse<PlayerBankData>(R"({"PlayerGold":null})", "k").has_value(); }},
      {"object for a list",
       [] {
         // The object holds a member that would suit a list element, yet it is not taken as a list
         // of one.
         return RecordJson::Parse<HeroesProgressData>(R"({"CharacterProgressDatas":{"ID":"0"}})", "k").has_value();
       }},
      {"bad element deep inside",
       [] {
         // The unsuitable "x" sits three lists down: in the track's Progress, inside SeasonData,
         // inside the outer Progress. The failure has to travel up through all of them, so that
         // one bad flag refuses the whole record.
         return RecordJson::Parse<SeasonPassProgressData>(
                    R"({"Progress":[{"seasonId":1,"SeasonData":[{"Progress":[1,"x"]}]}]})", "k")
             .has_value();
       }},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.Reads()) << c.What;
  // The message carries the key passed to Parse, here "k". This asks for at least one such error
  // from the whole loop, not for one per row.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cloud record k could not be read"));
}

TEST(RecordJsonTest, TheDollarBalanceIsABareNumber) {
  // The values here can be held exactly in binary, so comparing floats with plain equality is
  // reliable.
  EXPECT_EQ(RecordJson::ParseNumber("0", "usd"), 0.0f);
  EXPECT_EQ(RecordJson::ParseNumber("12.25", "usd"), 12.25f);
  // Neither a number wrapped in an object nor quoted text counts as a balance. Both give an empty
  // result, which callers can tell apart from a real balance of 0.
  EXPECT_FALSE(RecordJson::ParseNumber(R"({"Data":1})", "usd"));
  EXPECT_FALSE(RecordJson::ParseNumber(R"("abc")", "usd"));
  // Whole numbers are written without a decimal point here, unlike the float members inside
  // records, where a zero TotalSaving is written as 0.0.
  EXPECT_EQ(RecordJson::NumberToJson(0.0f).dump(), "0");
  EXPECT_EQ(RecordJson::NumberToJson(0.25f).dump(), "0.25");
}

}  // namespace
