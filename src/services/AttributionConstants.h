/*
 * Names the event tokens as compile-time strings, so that call sites use a readable constant in
 * place of an opaque token. Each value is passed on to the attribution SDK unchanged, and the
 * compiler cannot tell a mistyped token from a right one.
 */
#pragma once
// The attribution service's event token of each milestone the game reports. The tokens are issued by
// the attribution service for this build of the app.
struct AttributionConstants {
  static constexpr const char* tutorialgame1_start = "t1s0qa";
  static constexpr const char* tutorialgame1_step1 = "t1a1mv";
  static constexpr const char* tutorialgame1_step2 = "t1a2at";
  static constexpr const char* tutorialgame1_step3 = "t1a3ab";
  static constexpr const char* tutorialgame1_step4 = "t1a4bs";
  static constexpr const char* tutorialgame1_step5 = "t1a5hl";
  static constexpr const char* tutorialgame2_step1 = "t2a1in";
  static constexpr const char* tutorialgame2_step2 = "t2a2bs";
  static constexpr const char* tutorialgame2_step3 = "t2a3bd";
  static constexpr const char* tutorialgame2_end = "t2e0rs";
  static constexpr const char* tutorialgame3_start = "t3s0in";
  static constexpr const char* tutorialgame3_end = "t3e0rs";
  // The constants are plain pointers to literals, so they need no initialization at run time and
  // can be used from static code. A new milestone needs a token of its own, as two names with one
  // token could not be told apart in the reports.
  static constexpr const char* coopmode_start = "cm0s1t";
  static constexpr const char* coopmode_end = "cm0e1d";
  static constexpr const char* events_mode1_start = "ev1s0t";
  static constexpr const char* events_mode1_end = "ev1e0d";
  static constexpr const char* monsbook_achieved = "mb0ach";
  static constexpr const char* trophyroad_achieved = "tr0ach";
  static constexpr const char* seasonpass_achieved = "sp0ach";
  static constexpr const char* quests_achieved = "qs0ach";
  static constexpr const char* hero_tutorial_upgrade = "ht0upg";
  static constexpr const char* coopmode_achieved = "cm0ach";
  static constexpr const char* events_achieved = "ev0ach";
  static constexpr const char* events_mode1_achieved = "ev1ach";
  static constexpr const char* free_spin_achieved = "fs0ach";
  static constexpr const char* google_sign_in_achieved = "gs0ach";
  static constexpr const char* valid_wallet_achieved = "vw0ach";
  // AttributionController sends this token and the next with TrackRevenue, together with an amount
  // in USD, not as plain events.
  static constexpr const char* Attribution_FirstTrade = "ft0rev";
  static constexpr const char* Attribution_TransferUSD = "tu0rev";
};
