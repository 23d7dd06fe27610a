#pragma once
// The server's clock and timers: "whatTimeIsIt", the refresh entries of timed lists
// ("SetRefreshTime", "GetRefreshTime", "BestiaryRefreshControl", "ShopRefreshControl"), the
// welcome offer's period ("SetWelcomeOfferTime", "GetRemainingTime") and the two whole-record
// writes that also keep timers ("SetBestiaryData", "SetShopRefreshData").
//
// Periods are calendar periods in UTC: a daily entry expires at the next midnight after it was
// written, a weekly one at the next Monday 00:00, a monthly one on the first of the next month, a
// yearly one on 1 January, a seasonal one when its season ends. A list without an entry answers the
// no-timer value 999999 seconds, on which the client starts a new period.
#include <optional>

#include "common/Enums.h"
#include "platform/engine/DateTime.h"

#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"
#include "records/PlayerRefreshData.h"

namespace cloud {
class FunctionRegistry;
}
struct SeasonDateData;

class RefreshTimeFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  static cloud::FunctionReply SetBestiaryData(cloud::FunctionContext& ctx, const engine::Json& args);
  static cloud::FunctionReply SetRefreshTimeFunction(cloud::FunctionContext& ctx, const engine::Json& args);

  static constexpr float NoTimerSeconds = 999999;
  // Setting "cloud.welcomeOfferSeconds": the length of the welcome offer (7 days by default).
  static double WelcomeOfferSeconds();
  // When a period that started at `start` ends.
  static engine::DateTime PeriodEnd(Enums::Recurrence recurrence, engine::DateTime start,
                                    const SeasonDateData& seasons);
  // The stored refresh record (a new one when absent); false when the stored one does not read.
  static bool ReadRefresh(cloud::FunctionContext& ctx, PlayerRefreshData& out);
  // The entry of that period in a list; null when none.
  static const CS_RefreshData* FindEntry(const std::vector<CS_RefreshData>& list, Enums::Recurrence recurrence);
  // Whether the entry's period is running by the service's clock (a stamp that does not read is not).
  static bool IsRunning(cloud::FunctionContext& ctx, const CS_RefreshData& entry);
};
