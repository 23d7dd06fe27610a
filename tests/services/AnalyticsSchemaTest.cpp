// Every event the two builders send: its name, its keys in order and each key's kind, as the event
// catalogue gives them, checked against the lines the service wrote.
#include <functional>
#include <sstream>

#include "AnalyticsFixture.h"

namespace recordstest {
namespace {

// The catalogue's shorthand: CID cloudPlayerID, PS the player-state block, PW premium_wheel_active,
// MW mega_wheel_active, CM cash_multiplier, MAIL player_mail. Kinds: i int, f float, b bool, t text.
std::vector<std::string> Expand(const std::string& keys) {
  // Built on the first call and shared by later ones. Expansion goes one level deep: the words in
  // a group's text are taken as finished keys, so a group cannot name another group.
  static const std::map<std::string, std::string> groups = {
      {"CID", "cloudPlayerID:t"},
      {"PS", "player_battle_token:i player_trophy:i player_cash:f player_gems:i player_gold:i"},
      {"PW", "premium_wheel_active:i"},
      {"MW", "mega_wheel_active:i"},
      {"CM", "cash_multiplier:i"},
      {"MAIL", "player_mail:t"}};
  std::vector<std::string> out;
  std::istringstream in(keys);
  // Words are split at white space, which is why a row's key string ends with a space where it
  // continues on the next source line. Without that space the last key and the first one of the
  // next piece would fuse into one word and the row would fail.
  for (std::string word; in >> word;) {
    auto g = groups.find(word);
    // A word that is no group stands for itself, so a misspelt group name is not reported here; it
    // shows up later as an expected key that the event does not have.
    std::istringstream expanded(g == groups.end() ? word : g->second);
    // PS puts five entries into the list at this point, in their written order, because the caller
    // compares order as well as content.
    for (std::string k; expanded >> k;) out.push_back(k);
  }
  // For example, "CID step_id:i match_id:t CM PW" gives five entries: cloudPlayerID:t, step_id:i,
  // match_id:t, cash_multiplier:i and premium_wheel_active:i.
  return out;
}

// Gives a JSON value the one-letter kind used in the catalogue. Whole and floating numbers are
// separate kinds, so a value written as 2 does not satisfy a key marked f, while 2.0 does. Null,
// arrays and objects give "?", which no row uses, so such a value fails its row.
std::string KindOf(const engine::Json& v) {
  if (v.is_number_integer()) return "i";
  if (v.is_number_float()) return "f";
  if (v.is_boolean()) return "b";
  if (v.is_string()) return "t";
  return "?";
}

// One expected event: its name, its keys in the shorthand that Expand reads, and the call that
// sends it. Send must produce exactly one line, because the test pairs lines and rows by index.
struct SchemaRow {
  std::string Name;
  std::string Keys;
  // Both builders are passed so that all rows share one signature; each row calls one of them and
  // leaves the other parameter unnamed.
  std::function<void(GromvarAnalyticsController&, PlayerSessionAnalyticsData&)> Send;
};

using G = GromvarAnalyticsController&;
using S = PlayerSessionAnalyticsData&;

// Holds the expected events in the order they are sent. The test walks the rows once to send and
// once more to compare, so both passes need the same order. A new event needs one row, with its
// keys written in the order the builder adds them, since a different order fails just as a missing
// key does.
const std::vector<SchemaRow>& Catalogue() {
  static const std::vector<SchemaRow> rows = {
      {"first_time_entered", "", [](G, S s) { s.SendNoParamAnalyticsData("first_time_entered"); }},
      // Match.
      {"after_grom_wheel_step", "CID step_id:i match_id:t CM PW", [](G g, S) { g.AfterGromWheelSteps(2); }},
      {"after_mega_wheel_step", "CID step_id:i match_id:t multiplier_jackpot:i multiplier_mini:i CM MW",
       [](G g, S) {
         // The numbers passed here are samples, as in the other rows: the comparison looks at key
         // names and kinds, so multiplier_jackpot and multiplier_mini only have to be integers.
         g.AfterMegaWheelSteps(1, {3, 5});
       }},
      {"matchmaking_start", "CID", [](G g, S) { g.MatchMakingStart(); }},
      {"matchmaking_end", "CID duration:f", [](G g, S) { g.MatchMakingEnd(2.5f); }},
      {"stage_start", "CID CM PS hero_lvl:i hero_id:i match_id:t mode_id:i PW",
       [](G g, S) { g.StageStart(3, 2, "m"); }},
      {"stage_step",
       "CID CM killed_cash_boss:i slain_enemies:i waves_completed:i hero_lvl:i game_lvl:i game_rank:i game_score:i PS "
       "mode_id:i step_number:i match_id:t PW",
       [](G g, S) { g.StageStep(1, 2, 3, 4, 5, 6, 7, 8, 0); }},
      {"stage_end",
       "CID CM total_killed_cash_boss:i killed_cash_boss:i slain_enemies:i waves_completed:i hero_lvl:i game_lvl:i "
       "game_rank:i game_score:i earned_trophy:i earned_gems:i earned_cash:f earned_hero_token:i earned_gold:i "
       "earned_battle_token:i PS game_duration:f mode_id:i endType:t match_id:t PW",
       [](G g, S) { g.StageEnd(1, 1, 2, 3, 4, 5, 6, 0.25f, 180, 7, 8, 0, 0, 0, 9, 0, "Victory"); }},
      {"stage_victory_claim", "CID CM match_id:t continue_victory:i PW endType:t",
       [](G g, S) { g.StageVictoryClaim("m", 1, "Victory"); }},
      {"cash_boss_killed", "CID CM match_id:t cash_collect:b game_duration:f PW player_bot:i",
       [](G g, S) { g.CashBossKilled("m", true, 42, 1); }},
      {"events_start", "CID PS hero_id:i hero_lvl:i event_id:i match_id:t PW",
       [](G g, S) { g.EventsStart(2, 3, "m", 0); }},
      {"events_end",
       "CID PS killed_cash_boss:i slain_enemies:i waves_completed:i game_lvl:i game_rank:i game_score:i "
       "earned_trophy:i earned_gems:i earned_cash:f earned_gold:i earned_hero_token:i earned_battle_token:i "
       "game_duration:f event_id:i endType:t match_id:t PW",
       [](G g, S) { g.EventsEnd(1, 2, 3, 4, 5, 6, 7, 0.5f, 90, 8, 0, 9, 10, 5, "Defeated"); }},
      {"huntmode_stage_start", "stageID:i mapID:i playerLevel:i characterType:i",
       [](G, S s) { s.HuntModeStageStart("huntmode_stage_start", 2, 1, 3, 4); }},
      {"coopmode_stage_start", "stageID:i mapID:i playerLevel:i characterType:i",
       [](G, S s) { s.CoopModeStageStart("coopmode_stage_start", 2, 1, 3, 4); }},
      {"huntmode_stage_end", "stageID:i mapID:i playerRank:i endType:t playerLevel:i",
       [](G, S s) { s.HuntModeStageEnd("huntmode_stage_end", 2, 1, 1, "Victory", 5); }},
      {"coopmode_stage_end", "stageID:i mapID:i playerRank:i endType:t coop_wave_achieved:i earned_trophy:i",
       [](G, S s) { s.CoopModeStageEnd("coopmode_stage_end", 2, -1, 4, "CoopGameComplete", 6, 7); }},
      {"miniboss_rewarded", "CID playerId:t miniBossData:t",
       [](G, S s) { s.SendMiniBossAnalyticsData("miniboss_rewarded", "ignored", "{}"); }},
      // Tutorials.
      {"tutorial_game_start", "CID tutorial_game_id:i match_id:t PW", [](G g, S) { g.TutorialGameStart(0, "m"); }},
      {"tutorial_game_step", "CID tutorial_game_id:i match_id:t step_number:f PW",
       [](G g, S) { g.TutorialGameStep(1, "m", 2); }},
      {"tutorial_game_end", "CID tutorial_game_id:i match_id:t tutorial_duration:f PW",
       [](G g, S) { g.TutorialGameEnd(2, "m", 150); }},
      {"tutorial_feature_start", "CID tutorial_feature_id:i PW", [](G g, S) { g.TutorialFeatureStart(3); }},
      {"tutorial_feature_step", "CID tutorial_feature_id:i step_number:i PW",
       [](G g, S) { g.TutorialFeatureStep(3, 2); }},
      {"tutorial_feature_end", "CID tutorial_feature_id:i tutorial_duration:i PW",
       [](G g, S) { g.TutorialFeatureEnd(3, 12); }},
      {"tutorialgame1_start", "", [](G, S s) { s.SendNoParamAnalyticsData("tutorialgame1_start"); }},
      {"tutorialgame2_level_achieved", "playerLevel:i levelAchieveTime:i",
       [](G, S s) { s.TutorialGame2LevelAchieved("tutorialgame2_level_achieved", 2, 31); }},
      {"tutorialgame3_level_achieved", "playerLevel:i levelAchieveTime:i",
       [](G, S s) { s.TutorialGame3LevelAchieved("tutorialgame3_level_achieved", 3, 44); }},
      {"tutorialgame2_end", "playerRank:i endType:t",
       [](G, S s) { s.TutorialGame2End("tutorialgame2_end", 1, "Victory"); }},
      {"tutorialgame3_end", "playerRank:i endType:t",
       [](G, S s) { s.TutorialGame3End("tutorialgame3_end", 2, "Defeated"); }},
      {"battlepass_reward_click", "claimedLevel:i",
       [](G, S s) { s.BattlePassRewardClicked("battlepass_reward_click", 4); }},
      {"coopmode_tutorialgame_end", "waveNumber:i",
       [](G, S s) { s.CoopModeTutorialGameEnd("coopmode_tutorialgame_end", 3); }},
      {"quests_click", "currentQuestAchieved:t currentQuestType:t",
       [](G, S s) { s.QuestsClicked("quests_click", "test quest", "daily"); }},
      // Menus, progression, shop, wheels and offers.
      {"events_open", "CID PS PW", [](G g, S) { g.EventsOpen(); }},
      {"events_quit", "CID match_id:t player_battle_token:i PW", [](G g, S) { g.EventsQuit(""); }},
      {"heroes_page_open", "CID PS hero_id:i hero_lvl:i PW", [](G g, S) { g.HeroesPageOpen(1, 2); }},
      {"hero_page_end", "CID PS hero_id:i hero_lvl:i PW", [](G g, S) { g.HeroPageEnd(1, 2); }},
      {"hero_select", "CID PS hero_id:i hero_lvl:i hero_token:i PW", [](G g, S) { g.HeroSelect(1, 2, 30); }},
      {"hero_upgrade", "CID PS hero_id:i hero_lvl:i hero_token:i currency_id:i upgrade_cost:i PW",
       [](G g, S) { g.HeroUpgrade(1, 3, 10, 0, -250); }},
      {"hero_try", "CID hero_id:i hero_lvl:i hero_token:i PW", [](G g, S) { g.HeroTry(4, 1, 0); }},
      {"rate_us_claim", "CID PW", [](G g, S) { g.RateUsClaim(); }},
      {"mail_support_claim", "CID PW", [](G g, S) { g.MailSupportClaim(); }},
      {"reward_collect",
       "CID seasonpass_id:i feature_id:i hero_id:i earned_gems:i earned_cash:f earned_hero_token:i earned_gold:i "
       "earned_battle_token:i PW seasonpass_premium_id:i",
       [](G g, S) { g.RewardCollect(2, 7, 1, 2, 3, 4, 8, 0.5f, 1); }},
      {"trophy_road_open", "CID PS claimable_button:b trophy_road_lvl:i PW",
       [](G g, S) { g.TrophyRoadOpen(true, -1); }},
      {"trophy_road_claim", "CID PS trophy_road_lvl:i PW", [](G g, S) { g.TrophyRoadClaim(2); }},
      {"trophy_road_end", "CID PS trophy_road_lvl:i PW", [](G g, S) { g.TrophyRoadEnd(2); }},
      {"trophyroad_level_achieved", "levelAchieved:i CID", [](G, S s) { s.OnTrophyRoadRewardClaimed(2); }},
      {"monsbook_open", "CID PS claimable_button:b PW", [](G g, S) { g.MonsbookOpen(false); }},
      {"monsbook_hunttask_claim", "CID PS hunttask_monster:i hunttask_lvl:i hunttask_environment:i hunttask_id:i PW",
       [](G g, S) { g.MonsbookClaim(5, 1, 2, 3); }},
      {"beastiary_click", "levelAchieved:i bestiaryContentType:i", [](G, S s) { s.OnBeastiaryRewardClaimed(5, 3); }},
      {"seasonpass_open", "CID PS claimable_button:b active_passes:i PW", [](G g, S) { g.SeasonPassOpen(true, 1); }},
      {"seasonpass_claim", "CID PS seasonpass_lvl:i seasonpass_id:i PW", [](G g, S) { g.SeasonPassClaim(1, 4); }},
      {"battlepass_level_achieved", "levelAchieved:i CID", [](G, S s) { s.OnSeasonPassRewardClaimed(4); }},
      {"free_rewards_open", "CID PS claimable_button:b PW", [](G g, S) { g.FreeRewardsOpen(true); }},
      {"free_rewards_claim",
       "CID PS earned_gems:i earned_cash:f earned_hero_token:i earned_gold:i earned_battle_token:i reward_id:i "
       "reward_lvl:i PW",
       [](G g, S) { g.FreeRewardsClaim(2, 2, 1, 100, 0, 0.1f, 5); }},
      {"quest_open", "CID PS claimable_button:b PW", [](G g, S) { g.QuestsOpen(true); }},
      {"quest_claim",
       "CID player_battle_token:i player_trophy:i player_cash:f player_gems:i hunttask_monster:i hunttask_lvl:i "
       "hunttask_environment:i hunttask_id:i PW",
       [](G g, S) { g.QuestsClaim(1, 2, 3, 4); }},
      {"shop_open", "CID PS claimable_button:b deal_list:t PW",
       [](G g, S) { g.ShopOpen(false, "Will be coded later. Sorry mama <3"); }},
      {"shop_deal_claim",
       "CID PS earned_gems:i earned_cash:f earned_hero_token:i earned_gold:i earned_battle_token:i deal_category:i "
       "deal_id:i currency_id:i claim_cost:f PW",
       [](G g, S) { g.ShopDealClaim(1, 2, 1, 50, 0, 1000, 0, 0, 0); }},
      {"multiplier_wheel_open", "CID PS MAIL PW CM", [](G g, S) { g.MultiplierWheelOpen(); }},
      {"multiplier_wheel_click", "CID PS deal_play:i MAIL PW CM", [](G g, S) { g.MultiplierWheelClick(1); }},
      {"multiplier_collect", "CID PS MAIL PW CM duration:f", [](G g, S) { g.MultiplierWheelCollect(4.5f); }},
      {"mega_wheel_open", "CID PS MAIL MW multiplier_jackpot:i multiplier_mini:i CM",
       [](G g, S) {
         // Zeros must not drop keys: multiplier_jackpot and multiplier_mini are expected here just
         // as they are for {5, 0} and {5, 2} in the next two rows.
         g.MegaWheelOpen({0, 0});
       }},
      {"mega_wheel_click", "CID PS deal_play:i MAIL MW multiplier_jackpot:i multiplier_mini:i CM",
       [](G g, S) {
         // The click event carries deal_play between the player state and the mail. The open and
         // collect events do not have that key, so the three key lists cannot be shared.
         g.MegaWheelClick(1, {5, 0});
       }},
      {"mega_wheel_collect", "CID PS MAIL MW multiplier_jackpot:i multiplier_mini:i CM duration:f",
       [](G g, S) {
         // The first argument is a whole 9, yet duration is marked f. The value has to be stored
         // as a floating number and read back as 9.0, or KindOf answers i and the row fails.
         g.MegaWheelCollect(9, {5, 2});
       }},
      {"offer_open", "CID offer_id:i PW", [](G g, S) { g.OfferOpen(3); }},
      {"offer_claim", "CID offer_id:i offer_key:t CM PW", [](G g, S) { g.OfferClaim(3, "hero_offer"); }},
      // Wallet, exchange, account and records.
      {"wallet_click", "CID PS PW", [](G g, S) { g.WalletClick(); }},
      {"google_sign_in_panel_opened", "CID", [](G g, S) { g.GoogleSignInPanelOpen(); }},
      {"google_sign_in_click", "CID sign_in_or_guest:i PW", [](G g, S) { g.GooglesignInClick(1); }},
      {"google_sign_in_done", "CID PS player_mail:t PW", [](G g, S) { g.GoogleSignInDone("a@example.com"); }},
      {"wallet_id_control", "CID PS MAIL wallet_id:t valid_invalid:b PW result_code:i",
       [](G g, S) { g.WalletIdControl("W1", true, 200); }},
      {"valid_wallet_open", "CID PS MAIL wallet_id:t special_offer:b claimable_button:b PW corvani_status:i",
       [](G g, S) { g.ValidWalletOpen(true, false, "W1", 1); }},
      {"coin_request", "CID PS MAIL wallet_id:t PW requested_cash:f transaction_id:t",
       [](G g, S) { g.CoinRequest("W1", "t-1"); }},
      {"coin_request_result",
       "CID PS MAIL wallet_id:t PW requested_cash:f transaction_status:i result_code:i transaction_id:t",
       [](G g, S) { g.CoinRequestResulted("W1", 423, 0, "t-1"); }},
      {"cash_rally_claim", "CID PS reward_lvl:i reward_id:i earned_cash:f", [](G g, S) { g.CashRallyClaim(1, 12, 3); }},
      {"corvani_tasks", "CID PS MAIL wallet_id:t step_number:i earned_cash:f", [](G g, S) { g.CorvaniTask(2, 0.5f); }},
      {"corvani_sign_up_link", "CID MAIL PW", [](G g, S) { g.CorvaniSignupLink(); }},
      {"first_trade_link", "CID wallet_id:t PW", [](G g, S) { g.FirstTradeLink("W1"); }},
      {"first_trade_claim", "CID reward_amount:f wallet_id:t PW", [](G g, S) { g.FirstTradeClaim(15, "W1"); }},
      {"increase_usd_balance", "event_amount:t player_id:t",
       [](G, S s) { s.PlayerUSDIncrease("increase_usd_balance", "0.05"); }},
      {"corvani_invalid_id_error", "corvani_receiver_id:t player_id:t corvani_request_id:t",
       [](G, S s) { s.CorvaniVerificationError("corvani_invalid_id_error", "W1", "r-1", "p-1"); }},
      {"corvani_trans_timeout",
       "corvani_receiver_id:t player_id:t corvani_transaction_id:t corvani_transfer_amount:t "
       "corvani_withdraw_amount:t corvani_transaction_currency:t corvani_transfer_timestamp:t "
       "corvani_response_message:t",
       [](G, S s) {
         // All eight keys are marked t, so amounts and the timestamp are expected as text although
         // they look like numbers. Sending "5" as a JSON number would change its kind to i and
         // fail the row. The event also carries player_id instead of the cloudPlayerID key that
         // CID stands for.
         s.CorvaniTransactionError("corvani_trans_timeout", "W1", "t1", "p-1", "5", "5", "USD", "638", "late");
       }},
      {"microtask_kyc_go", "CID", [](G, S s) { s.SendMicroTaskAnalyticsData("microtask_kyc_go"); }},
      {"microtask_claim_result", "status_code:i step_id:i earned_cash:t player_cash:f",
       [](G, S s) { s.MicroTaskClaimResulted("microtask_claim_result", 200, 1); }},
      {"cloud_Data_corrupted", "CID cloud_data_key:t",
       [](G, S s) { s.SendCloudDataCorruptedEvent("Player_Quest_Data"); }},
  };
  // The rows are static, so the returned reference stays valid between calls. The test depends on
  // this when it holds a reference to one row while calling Catalogue() again.
  return rows;
}

// Adds nothing to the fixture but a suite name. Each test has to call StartAll() before Product()
// or Session(), because the builders those return are created there.
class AnalyticsSchemaTest : public AnalyticsFixture {};

// Sends the whole catalogue in one pass and then checks line i against row i. This works only if
// each call writes one line and the lines keep the order of the calls.
TEST_F(AnalyticsSchemaTest, EveryEventGoesOutWithItsCatalogueKeysInOrderAndOfTheirKinds) {
  // Start-up must be finished before the first event goes out: StartAll notes the size of the sink
  // at its end, and Lines() reads from there. Anything written during start-up is thereby left
  // out, and index 0 belongs to the first row.
  StartAll();
  for (const auto& row : Catalogue()) row.Send(Product(), Session());
  // Read once, after all events are sent. Lines() first waits until no sending is under way, so a
  // single wait covers the whole catalogue.
  auto lines = Lines();
  // Ends the test when the numbers differ. A lost or extra line would shift the rows after it and
  // make their failures misleading, and with too many lines the loop would index past the end of
  // the catalogue.
  ASSERT_EQ(lines.size(), Catalogue().size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const SchemaRow& row = Catalogue()[i];
    // Adds the event's name to each failure below, which would otherwise show only the key lists
    // or values.
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(lines[i]["name"], row.Name);
    // Gathers the keys as they stand in the line, each joined with its kind, such as "step_id:i".
    // The catalogue's order is not alphabetical, so this needs a JSON type that keeps the order of
    // insertion, both when the event is written and when the line is read back.
    std::vector<std::string> sent;
    for (auto it = lines[i]["params"].begin(); it != lines[i]["params"].end(); ++it)
      sent.push_back(it.key() + ":" + KindOf(it.value()));
    // Whole lists are compared, so a missing, extra, moved or differently typed key each fails the
    // row.
    EXPECT_EQ(sent, Expand(row.Keys));
    // The one parameter checked by value in this test. Events without the key, such as the mega
    // wheel ones, are passed over; asking for it with [] unconditionally would fail them.
    if (lines[i]["params"].contains("premium_wheel_active")) EXPECT_EQ(lines[i]["params"]["premium_wheel_active"], 1);
  }
}

// The builder keeps the map it sent last.
TEST_F(AnalyticsSchemaTest, TheBuilderKeepsTheLastEventsParameters) {
  StartAll();
  // HeroTry goes first to leave hero_id in the map. OfferOpen must then replace the whole content:
  // if it only added its own keys, hero_id would still be there and the check below would fail.
  Product().HeroTry(4, 1, 9);
  Product().OfferOpen(3);
  EXPECT_EQ(Product().parameters["offer_id"], 3);
  EXPECT_FALSE(Product().parameters.contains("hero_id"));
  // Both sides are compared as text, so the order of the keys counts as well as their values.
  // LastParams() waits for sending to end and takes the last line, which is the one from
  // OfferOpen.
  EXPECT_EQ(Product().parameters.dump(), LastParams().dump());
}

}  // namespace
}  // namespace recordstest
