/*
 * Runs the analytics start-up and hands out the event builders found on the same game object. The
 * ready event of the cloud services leads to an asynchronous consent check, guarded by two flags:
 * one while it runs, one after it succeeded. The static accessors return null without a live
 * instance, so callers have to test the result.
 */
#include "services/CloudAnalyticsController.h"

#include "platform/cloud/Analytics.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudServicesManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

void CloudAnalyticsController::Awake() {
  if (!ClaimInstance(this, true)) return;
  GromvarAnalyticsDataController = GetComponent<GromvarAnalyticsController>();
  currentSessionDatas = GetComponent<PlayerSessionAnalyticsData>();
}

void CloudAnalyticsController::OnEnable() {
  _subscriptions += CloudServicesManager::OnCloudServicesReady.Subscribe(this, [this] { CloudServicesInited(); });
}

void CloudAnalyticsController::OnDisable() { _subscriptions.Clear(); }

void CloudAnalyticsController::OnDestroy() { ReleaseInstance(this); }

GromvarAnalyticsController* CloudAnalyticsController::Product() {
  CloudAnalyticsController* c = Instance();
  return c ? c->GromvarAnalyticsDataController : nullptr;
}

GromvarAnalyticsController* CloudAnalyticsController::ProductOnceInited() {
  CloudAnalyticsController* c = Instance();
  return c && c->IsInited() ? c->GromvarAnalyticsDataController : nullptr;
}

PlayerSessionAnalyticsData* CloudAnalyticsController::Session() {
  CloudAnalyticsController* c = Instance();
  return c ? c->currentSessionDatas : nullptr;
}

void CloudAnalyticsController::CloudServicesInited() {
  if (_isInited || _isChecking) return;
  CheckForRequiredConsents();
}

engine::Task<void> CloudAnalyticsController::CheckForRequiredConsents() {
  // Set before the first suspension, because control then returns to the caller and another ready
  // event may arrive while the check is pending.
  _isChecking = true;
  auto check = cloud::Analytics::CheckForRequiredConsents();
  cloud::ConsentResult result = co_await check.Guard(this);
  _isChecking = false;
  if (!result.Ok) {
    engine::Debug::LogWarning("Analytics could not be initialized. Error: {0}", result.Error);
    co_return;
  }
  // Set before the events below, so a handler of OnAnalyticsInited already gets the builder from
  // ProductOnceInited.
  _isInited = true;
  // Read-and-set: the flag is consumed only by a check that succeeded.
  if (!PlayerPrefsManager::AnalyticsIsFirstTimeOpened() && currentSessionDatas)
    currentSessionDatas->SendNoParamAnalyticsData("first_time_entered");
  engine::Debug::Log("Analytics initialized. Analytics user id: {0}",
                     MaskedUserId(cloud::Analytics::AnalyticsUserId()));
  OnAnalyticsInited.Raise();
}

std::string CloudAnalyticsController::MaskedUserId(const std::string& id) {
  // An id of up to four characters is masked completely, as its last four would be the whole id. A
  // longer one keeps its length: "abcdefgh" becomes "****efgh".
  if (id.size() <= 4) return std::string(id.size(), '*');
  return std::string(id.size() - 4, '*') + id.substr(id.size() - 4);
}
