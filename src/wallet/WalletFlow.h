#pragma once
// The wallet's calls, kept out of its panels: the client's transfer checks and the transfer, the
// pay-ID verification, the coin price query, the first-trade check, the re-reads after a result,
// the valid-wallet analytics, the micro-task claims and their results, the welcome offer's time and
// the cash rally's count and claims. One flow serves the app session (`Ensure`; every wallet panel's
// factory makes sure of it). It listens to the panels'
// requests (WalletPanelRequests) and to the server-call results, and tells the panels what changed
// through its events; it writes no text and shows nothing itself.
//
// A transfer clears the balance shown until its result; every result re-reads the balance, hides
// the busy overlay and turns the button back on, and a successful one re-reads the history and the
// bank, also when another page is selected meanwhile (only the result's texts and its analytics wait
// for the page). A re-read that cannot reach the server shows the balance from before the transfer
// rather than 0.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "services/CloudCodeManager.h"
#include "wallet/CloudWalletController.h"
#include "wallet/TransferErrorPanel.h"

class WalletFlow : public engine::Component, public engine::Singleton<WalletFlow> {
 public:
  // The exchange's public price service: base URL setting and its default.
  static constexpr const char* ExchangeApiUrlKey = "wallet.exchange_api_url";
  static constexpr const char* DefaultExchangeApiUrl = "https://api.corvani.example.com";
  static constexpr const char* PricePath = "/api/v3/ticker/price?symbol=ZQVUSDT";

  // What the panels hear.
  static inline engine::Event<TransferErrorPanel::TransferErrorType> OnTransferRefused;
  static inline engine::Event<> OnTransferSent;
  // The balance is read back after a result: the transfer button may come back.
  static inline engine::Event<> OnTransferSettled;
  // A result while the page is shown: the failure text to show, none to leave it as it was.
  static inline engine::Event<const std::optional<std::string>&> OnTransferAnswered;
  static inline engine::Event<> OnHistoryRead;
  // The bank was read back: the currency display starts again.
  static inline engine::Event<> OnCurrencyRefreshed;
  static inline engine::Event<float> OnPriceRead;
  static inline engine::Event<> OnVerificationSent;
  // Status and the message key to show (empty: none).
  static inline engine::Event<int, const std::string&> OnVerificationAnswered;
  // The authentication record was read back after a verification: the transaction tab opens.
  static inline engine::Event<> OnAccountVerified;
  static inline engine::Event<> OnFirstTradeChanged;
  // A micro-task claim's task index (text) and status (0 when the call failed), after the flow
  // marked a paid task claimed in the local record.
  static inline engine::Event<const std::string&, int> OnMicroTaskClaimAnswered;
  // The welcome offer's remaining time (`Failed` when it could not be read).
  static inline engine::Event<const CloudCodeManager::RefreshTime&> OnWelcomeOfferTimeRead;
  // The service's count for its current cash-rally task; none when it could not be read.
  static inline engine::Event<const std::optional<CloudCodeManager::CashRallyProgressReply>&> OnCashRallyProgressRead;
  // A cash-rally claim's status (666 when the call timed out or failed, 0 when it could not be sent).
  static inline engine::Event<int> OnCashRallyClaimAnswered;

  // The app session's flow, made on its own persistent object when there is none.
  static WalletFlow* Ensure();

  // The rules, free of objects.
  // The transfer button after a result: on while there is something to send and the exchange's
  // price has been read (a missing or malformed price keeps the rate 0, and the button off).
  static bool TransferButtonAfterResult(float balance, float rate) { return balance > 0.001f && rate > 0; }
  // A result after which the history is read again: a booked transfer, and one the exchange
  // refused (502, refunded) or left unanswered (500, held), so its row shows.
  static bool RereadsHistory(int status) { return status == 200 || status == 500 || status == 502; }
  static float Rate() { return Instance() ? Instance()->CurrentRate() : 0.0f; }
  // The wallet is open (the verify or transfer panel) rather than the withdrawal-limit panel.
  static bool IsWalletOpen(float balance, float minDisplay, float minTransfer, int historyCount) {
    return balance >= minDisplay || balance >= minTransfer || historyCount != 0;
  }

  float CurrentRate() const { return _currentRate; }
  int PendingPriceQueries() const { return _pendingPriceQueries; }
  bool IsTransferPending() const { return _balanceBeforeTransfer.has_value(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Transfer();
  void Verify(const std::string& typed);
  void TransferResulted(int status, const std::string& message);
  void VerificationResulted(const CloudWalletController::IDVerificationResponse& reply);
  void MicroTaskClaimResulted(const std::string& taskIndex, int status);
  void ValidWalletOpened();
  void CheckFirstTradeStatus();
  void ClaimMicroTask(int index);
  void CheckPayId(const std::string& id);
  void ReadWelcomeOffer();
  void ReadImpact();
  engine::Task<void> ReadWelcomeOfferTime();
  engine::Task<void> ReadCashRallyProgress();
  void ClaimCashRally(int taskId, float price);
  void MarkFirstMatchPlayed();
  void MarkGoogleTaskDone();
  engine::Task<void> RefreshBalanceAfterTransfer();
  engine::Task<void> RereadAfterTransfer();
  engine::Task<void> RereadAuthAndActivate();
  engine::Routine QueryPrice();

  float _currentRate = 0;
  std::string _analyticsTransactionId;
  std::string _typedPayId;
  std::optional<float> _balanceBeforeTransfer;
  int _pendingPriceQueries = 0;
  // Cash-rally claims this flow sent and not yet answered.
  int _rallyClaimsOut = 0;
  // The page's own verification is out (its overlay is up).
  bool _verificationOut = false;
  engine::Subscriptions _subscriptions;
};
