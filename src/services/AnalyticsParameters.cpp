/*
 * Builds the key/value map of one analytics event through chained setters that each return the
 * same object, until Take moves the JSON object out. The typed setters write one key; the group
 * setters read the save-data hub, the local preferences or the analytics controller and pass the
 * values on to the typed ones. Where the hub or the controller asked for does not exist, an empty
 * record or zero stands in, so an event can still be built then.
 */
#include "services/AnalyticsParameters.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Numbers.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudAnalyticsController.h"
#include "services/PlayerAuthCloudSaveController.h"

namespace {
// The empty record is static because a reference is returned: it has to outlive the call when
// there is no hub or bank controller.
const PlayerBankData& Bank() {
  static const PlayerBankData none;
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController ? hub->BankDataController->BankData.Data : none;
}
const PlayerAuthenticationData& Auth() {
  static const PlayerAuthenticationData none;
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->PlayerAuthDataController ? hub->PlayerAuthDataController->GetPlayerBasicData() : none;
}
}  // namespace

AnalyticsParameters& AnalyticsParameters::Int(const char* key, int value) {
  _map[key] = value;
  return *this;
}

AnalyticsParameters& AnalyticsParameters::Float(const char* key, float value) {
  // JSON has no form for NaN or infinity. The throw comes before the map is touched, and its
  // message names the key.
  if (!std::isfinite(value)) throw std::domain_error(std::string(key) + " is not a finite number");
  // The float's own shortest text, read back as the double the JSON line carries.
  double shortest = 0;
  // A plain widening would carry the float's rounding along: 0.1f becomes 0.10000000149. Read back
  // from the text "0.1", the value is the double nearest to 0.1 and prints as 0.1 again.
  engine::TryParseDouble(engine::ShortestText(value), shortest);
  _map[key] = shortest;
  return *this;
}

AnalyticsParameters& AnalyticsParameters::Bool(const char* key, bool value) {
  _map[key] = value;
  return *this;
}

AnalyticsParameters& AnalyticsParameters::Text(const char* key, std::string value) {
  _map[key] = std::move(value);
  return *this;
}

AnalyticsParameters& AnalyticsParameters::CloudPlayerId(const char* key) {
  return Text(key, PlayerPrefsManager::PlayerCloudID());
}

AnalyticsParameters& AnalyticsParameters::PlayerState() {
  const PlayerBankData& bank = Bank();
  Int("player_battle_token", bank.BattleTokens);
  Int("player_trophy", bank.PlayerTrophies);
  // The cash comes from the dollar record, not the bank, and passes the finite check of Float.
  Float("player_cash", DollarBalance());
  Int("player_gems", bank.PlayerDiamond);
  return Int("player_gold", bank.PlayerGold);
}

AnalyticsParameters& AnalyticsParameters::MegaWheelActive() {
  // A flag, not the count: 3 goes out as 1, zero or less as 0.
  return Int("mega_wheel_active", Bank().MegaCashWheel > 0 ? 1 : 0);
}

AnalyticsParameters& AnalyticsParameters::CashMultiplier() {
  return Int("cash_multiplier", PlayerPrefsManager::USDMultiply());
}

AnalyticsParameters& AnalyticsParameters::MatchId() {
  return Text("match_id", CloudAnalyticsController::CurrentMatchId());
}

AnalyticsParameters& AnalyticsParameters::PlayerMail() { return Text("player_mail", Auth().PlayerEmail); }

float AnalyticsParameters::DollarBalance() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->USDDataController ? hub->USDDataController->USDData.Data : 0.0f;
}

int AnalyticsParameters::HuntPlayCount() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->PlayerStatsController) return 0;
  const auto& stats = hub->PlayerStatsController->PlayerStatsData.Data.PlayerStats;
  // The list is optional, and a record without one counts as zero plays, like a list with no Hunt
  // entry. The first Hunt entry decides; later ones are not added up.
  if (stats)
    for (const auto& entry : *stats)
      if (entry.Mode == CashRally::CashRallyTaskMode::Hunt) return entry.Play;
  return 0;
}

std::string AnalyticsParameters::WalletId() { return Auth().CorvaniID; }

std::string AnalyticsParameters::AmountText(float amount) { return fmt::format("{:.7G}", amount); }
