/*
 * Names the cloud-save records and tells whether a given text is one of those names. Controllers
 * pass their key to the base class, and the hub uses it to find loaded text, queue saves and
 * choose fallbacks.
 */
#pragma once
// The cloud-save keys: one JSON record per key.
#include <array>
#include <string_view>

namespace GromvarConstants {

// These strings identify stored data: after a changed value the hub finds no loaded text under the
// new key and has the controller start a new record.
struct CloudDataConstants {
  static constexpr const char* CS_PlayerBasicData = "Player_Basic_Data";
  // The hub logs only the length of this record's text, because it holds personal data.
  static constexpr const char* CS_PlayerAuthenticationData = "Player_Authentication_Data";
  static constexpr const char* CS_PlayerTransactionData = "Player_Transaction_History";
  static constexpr const char* CS_PlayerProgressData = "Player_Progress_Data";
  static constexpr const char* CS_PlayerBankData = "Player_Bank_Data";
  static constexpr const char* CS_PlayerRewardsData = "Player_Rewards_Data";
  // Read as a single number by the hub's RetrieveUSDData, unlike the records made of named fields.
  static constexpr const char* CS_PlayerUSDData = "Player_USD_Balance";
  static constexpr const char* CS_PlayerBestiaryData = "Player_Bestiary_Data";
  static constexpr const char* CS_PlayerQuestData = "Player_Quest_Data";
  static constexpr const char* CS_PlayerCharacterData = "Player_Character_Data";
  static constexpr const char* CS_PlayerShopData = "Player_Shop_Data";
  static constexpr const char* CS_PlayerWelcomeOfferData = "Player_Welcome_Offer_Data";
  static constexpr const char* CS_PlayerImpactData = "Player_Impact_Data";
  static constexpr const char* CS_PlayerRefreshData = "Player_Refresh_Data";
  static constexpr const char* CS_PlayerLastSessionData = "Player_LastSession_Data";
  static constexpr const char* CS_PlayerBehaviourData = "Player_Session_Stats";
  static constexpr const char* CS_TrophyRoadData = "Player_Trophy_Road_Data";
  static constexpr const char* CS_SeasonPassRoadData = "Player_Season_Pass_Data";
  static constexpr const char* CS_CashRallyData = "Player_Cash_Rally_Data";
  static constexpr const char* CS_PlayerStatsData = "Player_Stats_Data";
  static constexpr const char* CS_PiggyBankData = "Player_PiggyBank_Data";

  // Every key, in the order of the key table.
  static constexpr std::array<const char*, 21> AllKeys = {
      CS_PlayerBasicData,  CS_PlayerAuthenticationData, CS_PlayerTransactionData, CS_PlayerProgressData,
      CS_PlayerBankData,   CS_PlayerRewardsData,        CS_PlayerUSDData,         CS_PlayerBestiaryData,
      CS_PlayerQuestData,  CS_PlayerCharacterData,      CS_PlayerShopData,        CS_PlayerWelcomeOfferData,
      CS_PlayerImpactData, CS_PlayerRefreshData,        CS_PlayerLastSessionData, CS_PlayerBehaviourData,
      CS_TrophyRoadData,   CS_SeasonPassRoadData,       CS_CashRallyData,         CS_PlayerStatsData,
      CS_PiggyBankData};

  // Compares the characters, not the pointers, and needs an exact match including case. The hub
  // drops a save kept on disk when its key fails this test, so a new key must also join AllKeys.
  // The array size must equal the number of entries: a larger size leaves null pointers at the
  // end, which must not be compared here.
  static bool IsRecordKey(std::string_view key) {
    for (const char* k : AllKeys)
      if (key == k) return true;
    return false;
  }
};

}  // namespace GromvarConstants
