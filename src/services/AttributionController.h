#pragma once
// Reports the game's milestones and revenue to the attribution SDK: plain events by token, the
// first-trade revenue once per device, and one revenue event per completed transfer not yet reported.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "records/TransectionHistoryData.h"

class AttributionController : public engine::Component, public engine::Singleton<AttributionController> {
 public:
  static constexpr const char* FirstTradeSentPref = "IsFirstTradeIapDataSent";
  static constexpr double FirstTradeRevenue = 15;

  void SendAttributionEvent(const std::string& eventToken);

  // Handler of CloudSaveController::OnCloudSaveDataLoaded.
  void CloudSaveDataReady();
  void CheckFirstTradeData();
  bool CheckIfFirstTradeDataSent() const;
  void FirstTradeCompleted();
  void CheckAttributionUnsentTransfers();
  void TransferCompleteEvent(const CS_PlayerTransectionsData& row);
  // Handler of the wallet's transfer result: reads the amount and sends nothing (transfers are
  // reported from the history once they complete).
  void CorvaniTransferResulted(int status, const std::string& message, const std::string& withdrawAmount);

  // The app token: a setting of the build.
  static std::string AttributionAppToken();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void InitializeAttribution();
  engine::Routine SendFirstTradeDelayed();
  engine::Routine SendTransferCompleteEvent(CS_PlayerTransectionsData row);

  engine::Subscriptions _subscriptions;
};
