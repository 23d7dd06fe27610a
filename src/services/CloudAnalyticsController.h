#pragma once
// Starts analytics once the cloud services are ready: the consent check, then IsInited, the first-run
// event (once per installation), a log line with the masked analytics user id and OnAnalyticsInited.
// A failed check is logged and waits for the next ready event. Every caller reaches the two event
// builders through here: product events with built-in names and session events named by the caller.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class GromvarAnalyticsController;
class PlayerSessionAnalyticsData;

class CloudAnalyticsController : public engine::Component, public engine::Singleton<CloudAnalyticsController> {
 public:
  static inline engine::Event<> OnAnalyticsInited;
  // The current match id ("" before the first match of the run, the last match's id after it); the
  // match runner fills it in.
  static inline std::function<std::string()> CurrentMatchIdReader;
  static std::string CurrentMatchId() { return CurrentMatchIdReader ? CurrentMatchIdReader() : std::string(); }

  // The builders on the controller's object (found when it wakes).
  GromvarAnalyticsController* GromvarAnalyticsDataController = nullptr;
  PlayerSessionAnalyticsData* currentSessionDatas = nullptr;
  // Call sites: the builders of the live controller; null without one.
  static GromvarAnalyticsController* Product();
  static PlayerSessionAnalyticsData* Session();
  // The product builder only once start-up has completed (the match-making wait panel sends then only).
  static GromvarAnalyticsController* ProductOnceInited();

  bool IsInited() const { return _isInited; }
  // Handler of CloudServicesManager::OnCloudServicesReady.
  void CloudServicesInited();
  engine::Task<void> CheckForRequiredConsents();

  // The analytics user id as the log shows it: its last four characters.
  static std::string MaskedUserId(const std::string& id);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool _isInited = false;
  bool _isChecking = false;
  engine::Subscriptions _subscriptions;
};
