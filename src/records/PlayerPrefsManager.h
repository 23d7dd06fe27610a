/*
 * Gives each device setting a named accessor that fixes its key text and passes the work to a few
 * generic calls. Text accessors choose between protected and plain storage by key; int accessors
 * use plain storage, and the bool helpers rest on the ints. Bools come in three kinds that must
 * not be mixed: value flags read the stored number, presence flags test whether the key exists,
 * and first-read flags create their key when asked. The key text is what ties a getter to its
 * setter, so the two must change together.
 */
#pragma once
// Typed accessors over the device's key-value store: what stays on the device and never goes to
// cloud save. Every key is a fixed text (some differ from the accessor's name; the text is the
// stored format). Getters never fail: an absent key reads its default. The three token keys live in
// the store's protected part and are never logged.
#include <string>

// All members are static and the class keeps no state; values live in the stores or, for the match
// count, in the cloud hub.
class PlayerPrefsManager {
 public:
  // Generic accessors.
  static int GetIntPlayerData(const std::string& key);
  // Makes no protected-key check, so do not pass a token key: the text getter would look for it in
  // the other store.
  static void SaveIntPlayerData(const std::string& key, int value);
  // An absent key reads as empty text; use HasKey to tell it from a stored empty text.
  static std::string GetStringPlayerData(const std::string& key);
  static void SetStringPlayerData(const std::string& key, const std::string& value);
  static float GetFloatPlayerData(const std::string& key);
  // No named accessor here is a float one, so the key is the caller's own. Like the int setter,
  // this writes to plain storage.
  static void SaveFloatPlayerData(const std::string& key, float value);
  // Removes the key from the store that owns it; afterwards an int reads 0 and a presence flag
  // reads false.
  static void DeletePlayerPrefKey(const std::string& key);
  // Answers existence and not value: a bool saved as false still has its key.
  static bool HasKey(const std::string& key);

  // Stores "" under the four Google login keys (the keys stay).
  static void DeletePlayerLoginData();
  // Clears the whole store (debug reset of player data only).
  static void DeleteAll();

  // Texts.
  static std::string LastCorvaniOfferDisplayTime();  // stores now (en-US general form) when absent
  // Replaces the time, including one the getter stored by itself. The text is kept as given, with
  // no check of its format.
  static void SetLastCorvaniOfferDisplayTime(const std::string& v) {
    SetStringPlayerData("LastCorvaniOfferDisplayTime", v);
  }
  // Read from protected storage because IsProtectedKey lists this exact key text; a changed
  // spelling here would send the token to plain storage.
  static std::string OrbelfabServerToken() { return GetStringPlayerData("OrbelfabServerToken"); }
  static void SetOrbelfabServerToken(const std::string& v) { SetStringPlayerData("OrbelfabServerToken", v); }
  static std::string OrbelfabUserToken() { return GetStringPlayerData("OrbelfabUserToken"); }
  static void SetOrbelfabUserToken(const std::string& v) { SetStringPlayerData("OrbelfabUserToken", v); }
  // DeletePlayerLoginData blanks this, so empty text covers both never stored and cleared at
  // logout.
  static std::string PlayerGoogleID() { return GetStringPlayerData("PlayerGoogleID"); }
  static void SetPlayerGoogleID(const std::string& v) { SetStringPlayerData("PlayerGoogleID", v); }
  // Not among the login keys that DeletePlayerLoginData blanks, so it outlasts that call;
  // DeleteAll removes it.
  static std::string PlayerCloudID() { return GetStringPlayerData("PlayerCloudID"); }
  static void SetPlayerCloudID(const std::string& v) { SetStringPlayerData("PlayerCloudID", v); }
  static std::string PlayerOrbelFabID() { return GetStringPlayerData("PlayerOrbelFabID"); }
  static void SetPlayerOrbelFabID(const std::string& v) { SetStringPlayerData("PlayerOrbelFabID", v); }
  static std::string PlayerEmail() { return GetStringPlayerData("PlayerEmail"); }
  static void SetPlayerEmail(const std::string& v) { SetStringPlayerData("PlayerEmail", v); }
  static std::string UserNameForSignin() { return GetStringPlayerData("UserNameForSignin"); }
  static void SetUserNameForSignin(const std::string& v) { SetStringPlayerData("UserNameForSignin", v); }
  // Both protected and a login key: DeletePlayerLoginData overwrites it with empty text.
  static std::string GoogleAccessToken() { return GetStringPlayerData("GoogleAccessToken"); }
  static void SetGoogleAccessToken(const std::string& v) { SetStringPlayerData("GoogleAccessToken", v); }
  static std::string PlayerCorvaniID() { return GetStringPlayerData("PlayerCorvaniID"); }
  static void SetPlayerCorvaniID(const std::string& v) { SetStringPlayerData("PlayerCorvaniID", v); }
  static std::string LastEnergyRecoveryTime();  // stores now (en-US general form) when absent
  // The getter keeps returning the stored time, so the recovery time moves forward only when a new
  // one is written under this key.
  static void SetLastEnergyRecoveryTime(const std::string& v) { SetStringPlayerData("LastEnergyRecoveryTime", v); }
  // Stores nothing when absent, unlike the two getters that fall back to now; the result is then
  // empty text.
  static std::string AdsFirstTime() { return GetStringPlayerData("AdsFirstTime"); }
  static void SetAdsFirstTime(const std::string& v) { SetStringPlayerData("AdsFirstTime", v); }
  // Appends "," and the value when the key exists, else stores the value alone.
  static std::string PlayedCharacters() { return GetStringPlayerData("PlayedCharacters"); }
  // Appends instead of replacing, without a check for duplicates: the same value set twice is
  // listed twice.
  static void SetPlayedCharacters(const std::string& v);

  // Ints.
  static int CorvaniOfferFirstDisplayCompleted() { return GetIntPlayerData("CorvaniOfferFirstDisplayCompleted"); }
  static void SetCorvaniOfferFirstDisplayCompleted(int v) { SaveIntPlayerData("CorvaniOfferFirstDisplayCompleted", v); }
  static int PlayerTotalAppOpenCount() { return GetIntPlayerData("PlayerTotalAppOpenCount"); }
  // Replaces the stored count and does not add to it, so a caller that counts one more must read,
  // add 1 and write back.
  static void SetPlayerTotalAppOpenCount(int v) { SaveIntPlayerData("PlayerTotalAppOpenCount", v); }
  // 1 for any stored value below 2 (absent included).
  static int USDMultiply();
  // Stores the value unchanged; the floor of 1 is applied on reading, so a 0 written here reads as
  // 1.
  static void SetUSDMultiply(int v) { SaveIntPlayerData("USDMultiply", v); }
  // Absent reads 0, which cannot be told from a stored 0; LastSelectedHero uses -1 to keep the two
  // apart.
  static int SelectedPlayer() { return GetIntPlayerData("SelectedPlayer"); }
  static void SetSelectedPlayer(int v) { SaveIntPlayerData("SelectedPlayer", v); }
  // Stored as "RewardedHeroLast"; -1 when absent.
  static int LastSelectedHero();
  // Must use the same key text as the getter, which does not follow the accessor's name; changing
  // it would lose the stored choice.
  static void SetLastSelectedHero(int v) { SaveIntPlayerData("RewardedHeroLast", v); }
  static int SelectedPlayerForTry() { return GetIntPlayerData("SelectedPlayerForTry"); }
  static void SetSelectedPlayerForTry(int v) { SaveIntPlayerData("SelectedPlayerForTry", v); }
  static int SelectedPlayerLevel() { return GetIntPlayerData("SelectedPlayerLevel"); }
  static void SetSelectedPlayerLevel(int v) { SaveIntPlayerData("SelectedPlayerLevel", v); }
  // A plain int with no range check on either side, so a caller that turns it into a mode must
  // check it.
  static int ActiveGameMode() { return GetIntPlayerData("ActiveGameMode"); }
  static void SetActiveGameMode(int v) { SaveIntPlayerData("ActiveGameMode", v); }
  static int ValidWalletOpenCount() { return GetIntPlayerData("ValidWalletOpenCount"); }
  static void SetValidWalletOpenCount(int v) { SaveIntPlayerData("ValidWalletOpenCount", v); }
  static int MainMenuCountOnSession() { return GetIntPlayerData("MainMenuCountOnSession"); }
  // Nothing in this class resets the count when a session ends, so a caller that wants a
  // per-session count writes 0 here.
  static void SetMainMenuCountOnSession(int v) { SaveIntPlayerData("MainMenuCountOnSession", v); }
  static int HighestTrophy() { return GetIntPlayerData("HighestTrophy"); }
  // Does not compare with the stored value, so the caller must keep the maximum: with 500 stored,
  // setting 300 leaves 300.
  static void SetHighestTrophy(int v) { SaveIntPlayerData("HighestTrophy", v); }
  static int TotalPlaytime() { return GetIntPlayerData("TotalPlaytime"); }
  // Takes the new sum, not the time to add: with 100 stored and 20 more played, pass 120.
  static void SetTotalPlaytime(int v) { SaveIntPlayerData("TotalPlaytime", v); }
  static int HuntModeFirstPlaceCount() { return GetIntPlayerData("HuntModeFirstPlaceCount"); }
  static void SetHuntModeFirstPlaceCount(int v) { SaveIntPlayerData("HuntModeFirstPlaceCount", v); }
  static int TotalMegaCashWheelSpinCount() { return GetIntPlayerData("TotalMegaCashWheelSpinCount"); }
  static void SetTotalMegaCashWheelSpinCount(int v) { SaveIntPlayerData("TotalMegaCashWheelSpinCount", v); }
  static int TotalGromWheelSpinCount() { return GetIntPlayerData("TotalGromWheelSpinCount"); }
  static void SetTotalGromWheelSpinCount(int v) { SaveIntPlayerData("TotalGromWheelSpinCount", v); }
  // Has its own key apart from TotalGromWheelSpinCount, so resetting one leaves the other as it
  // was.
  static int SpinGromWheelCount() { return GetIntPlayerData("SpinGromWheelCount"); }
  static void SetSpinGromWheelCount(int v) { SaveIntPlayerData("SpinGromWheelCount", v); }
  static int OpenGameEndChestCount() { return GetIntPlayerData("OpenGameEndChestCount"); }
  static void SetOpenGameEndChestCount(int v) { SaveIntPlayerData("OpenGameEndChestCount", v); }
  static int CurrentLadderRewardIndex() { return GetIntPlayerData("CurrentLadderRewardIndex"); }
  static void SetCurrentLadderRewardIndex(int v) { SaveIntPlayerData("CurrentLadderRewardIndex", v); }
  static int OfferGoldState() { return GetIntPlayerData("OfferGoldState"); }
  static void SetOfferGoldState(int v) { SaveIntPlayerData("OfferGoldState", v); }
  static int OfferGoldCloseState() { return GetIntPlayerData("OfferGoldCloseState"); }
  static void SetOfferGoldCloseState(int v) { SaveIntPlayerData("OfferGoldCloseState", v); }
  static int OfferDiamondState() { return GetIntPlayerData("OfferDiamondState"); }
  static void SetOfferDiamondState(int v) { SaveIntPlayerData("OfferDiamondState", v); }
  static int OfferDiamondCloseState_1() { return GetIntPlayerData("OfferDiamondCloseState_1"); }
  static void SetOfferDiamondCloseState_1(int v) { SaveIntPlayerData("OfferDiamondCloseState_1", v); }
  // Independent of the state ending in _1; a caller that resets the diamond offer has to write
  // both.
  static int OfferDiamondCloseState_2() { return GetIntPlayerData("OfferDiamondCloseState_2"); }
  static void SetOfferDiamondCloseState_2(int v) { SaveIntPlayerData("OfferDiamondCloseState_2", v); }
  static int OfferSeasonPassDiscount() { return GetIntPlayerData("OfferSeasonPassDiscount"); }
  static void SetOfferSeasonPassDiscount(int v) { SaveIntPlayerData("OfferSeasonPassDiscount", v); }
  static int OfferMegaBoxState() { return GetIntPlayerData("OfferMegaBoxState"); }
  static void SetOfferMegaBoxState(int v) { SaveIntPlayerData("OfferMegaBoxState", v); }
  static int OfferMegaBoxOpenCount() { return GetIntPlayerData("OfferMegaBoxOpenCount"); }
  static void SetOfferMegaBoxOpenCount(int v) { SaveIntPlayerData("OfferMegaBoxOpenCount", v); }
  static int OfferClaimSeasonPassCount() { return GetIntPlayerData("OfferClaimSeasonPassCount"); }
  static void SetOfferClaimSeasonPassCount(int v) { SaveIntPlayerData("OfferClaimSeasonPassCount", v); }
  static int SpinGromWheelPremiumCount() { return GetIntPlayerData("SpinGromWheelPremiumCount"); }
  static void SetSpinGromWheelPremiumCount(int v) { SaveIntPlayerData("SpinGromWheelPremiumCount", v); }
  static int CurrentWalletTutorialState() { return GetIntPlayerData("CurrentWalletTutorialState"); }
  static void SetCurrentWalletTutorialState(int v) { SaveIntPlayerData("CurrentWalletTutorialState", v); }
  static int OfferSeasonPassNonPremiumLastChance() { return GetIntPlayerData("OfferSeasonPassNonPremiumLastChance"); }
  static void SetOfferSeasonPassNonPremiumLastChance(int v) {
    SaveIntPlayerData("OfferSeasonPassNonPremiumLastChance", v);
  }
  static int OfferSeasonPassPremiumClaimOffer() { return GetIntPlayerData("OfferSeasonPassPremiumClaimOffer"); }
  static void SetOfferSeasonPassPremiumClaimOffer(int v) { SaveIntPlayerData("OfferSeasonPassPremiumClaimOffer", v); }

  // Not a preference: the basic record's TotalPlayedMatch; the setter saves the basic record.
  static int TotalPlayedMatchCount();
  // Changes the held cloud record and then starts its save; without the hub or its basic
  // controller the value is dropped.
  static void SetTotalPlayedMatchCount(int v);

  // Bools: stored as 1 or 0, any non-zero reads true.
  static bool IsMusicInActive() { return GetBool("IsMusicActived"); }
  static void SetIsMusicInActive(bool v) { SetBool("IsMusicActived", v); }
  // Follows the music flag: a stored 1 means inactive, whatever the key text suggests.
  static bool IsSFXInActive() { return GetBool("IsSFXActived"); }
  static void SetIsSFXInActive(bool v) { SetBool("IsSFXActived", v); }
  static bool IsHapticInActive() { return GetBool("IsHapticActived"); }
  static void SetIsHapticInActive(bool v) { SetBool("IsHapticActived", v); }
  static bool IsBatterySave() { return GetBool("IsBatterySave"); }
  static void SetIsBatterySave(bool v) { SetBool("IsBatterySave", v); }
  static bool IsPreBountyHuntTutorialPassed() { return GetBool("IsPreBountyHuntTutorialPassed"); }
  static void SetIsPreBountyHuntTutorialPassed(bool v) { SetBool("IsPreBountyHuntTutorialPassed", v); }
  static bool IsPreCoopTutorialPassed() { return GetBool("IsPreCoopTutorialPassed"); }
  static void SetIsPreCoopTutorialPassed(bool v) { SetBool("IsPreCoopTutorialPassed", v); }
  static bool ISRateUs() { return GetBool("ISRateUs"); }
  static void SetISRateUs(bool v) { SetBool("ISRateUs", v); }
  // Reads false until something is stored, so a default of true has to be written by a caller.
  static bool IsQualityMode() { return GetBool("IsQualityMode"); }
  static void SetIsQualityMode(bool v) { SetBool("IsQualityMode", v); }
  static bool IsShowRange() { return GetBool("IsShowRange"); }
  static void SetIsShowRange(bool v) { SetBool("IsShowRange", v); }
  static bool IsGameInvites() { return GetBool("IsGameInvites"); }
  static void SetIsGameInvites(bool v) { SetBool("IsGameInvites", v); }
  static bool IsFastChest() { return GetBool("IsFastChest"); }
  static void SetIsFastChest(bool v) { SetBool("IsFastChest", v); }

  // Presence flags: true stores 1, false deletes the key; the getter answers whether it exists.
  static bool IsPiggyBankDisplayedOnSession() { return HasKey("IsPiggyBankDisplayedOnSession"); }
  // False has to delete the key: the getter tests only existence, so a stored 0 would read as
  // true.
  static void SetIsPiggyBankDisplayedOnSession(bool v) { SetPresence("IsPiggyBankDisplayedOnSession", v); }
  static bool IsPiggyBankSavingGainedLastSession() { return HasKey("IsPiggyBankSavingGainedLastSession"); }
  static void SetIsPiggyBankSavingGainedLastSession(bool v) { SetPresence("IsPiggyBankSavingGainedLastSession", v); }
  // The setter stores 1 whatever the value.
  static bool IsPiggyBankTutorialCompleted() { return HasKey("IsPiggyBankTutorialCompleted"); }
  // Passing false cannot lower the flag; only deleting the key does.
  static void SetIsPiggyBankTutorialCompleted(bool) { SaveIntPlayerData("IsPiggyBankTutorialCompleted", 1); }
  // Read once: the getter deletes the key it found. The setter stores 1 whatever the value.
  static bool UsdGainedOnLastSession();
  // Arms the flag for a single read: setting it twice before that read still gives true only once.
  static void SetUsdGainedOnLastSession(bool) { SaveIntPlayerData("UsdGainedOnLastSession", 1); }
  // First-read flags (no setter): false exactly once per device, true afterwards.
  static bool AnalyticsIsFirstInitEnded() { return FirstRead("IsFirstInitEnded"); }
  // Has its own key, so its first read does not depend on AnalyticsIsFirstInitEnded. DeleteAll
  // removes the key, and the next read then counts as the first again.
  static bool AnalyticsIsFirstTimeOpened() { return FirstRead("IsFirstTimeOpened"); }

  // The keys kept in protected storage.
  static bool IsProtectedKey(const std::string& key);

 private:
  // An absent key comes back as 0 from the int getter and so reads false.
  static bool GetBool(const std::string& key) { return GetIntPlayerData(key) != 0; }
  // Writes 0 for false and keeps the key, so HasKey must not be used to read these flags.
  static void SetBool(const std::string& key, bool v) { SaveIntPlayerData(key, v ? 1 : 0); }
  // Pairs with getters that call HasKey; using SetBool for such a flag would leave it true after
  // setting false.
  static void SetPresence(const std::string& key, bool v);
  // Answers whether the key existed before this call and creates it if it did not, so asking
  // changes the next answer: false, then true.
  static bool FirstRead(const std::string& key);
  // Stores the current UTC time when the key is absent, then returns the stored text, so even a
  // first read leaves a value behind.
  static std::string TimeOrNow(const std::string& key);
};
