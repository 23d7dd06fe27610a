/*
 * Reads the ledger table straight from the local cloud service's database file and prints its
 * rows. A command notes LastLedgerId before it acts and passes it to PrintLedger afterwards, which
 * shows just the rows added in between.
 */
#include "LedgerReport.h"

#include <cstdio>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"

namespace ledgerreport {

// An empty table also gives 0, since COALESCE replaces the null maximum.
int64_t LastLedgerId() {
  if (!cloud::CloudServices::LocalService()) return 0;
  cloud::CloudDatabase db;
  db.Open(engine::Application::DataPath() / cloud::LocalCloudService::DatabaseFileName);
  auto st = db.Prepare("SELECT COALESCE(MAX(id), 0) FROM ledger");
  return st.Step() ? st.Int(0) : 0;
}

std::optional<std::vector<LedgerRow>> ReadLedger(int64_t afterId, const std::string& player,
                                                 const std::string& balance) {
  if (!cloud::CloudServices::LocalService()) {
    std::printf("Ledger: kept by the cloud-server\n");
    return std::nullopt;
  }
  cloud::CloudDatabase db;
  db.Open(engine::Application::DataPath() / cloud::LocalCloudService::DatabaseFileName);
  // An empty player or balance switches its filter off. The amounts are whole millionths, so
  // 2500000 becomes 2.5 below.
  auto st = db.Prepare(
      "SELECT id, balance, delta_micros, balance_after_micros, function, reference FROM ledger "
      "WHERE id > ?1 AND (?2 = '' OR player_id = ?2) AND (?3 = '' OR balance = ?3) ORDER BY id");
  st.Bind(1, afterId).Bind(2, player).Bind(3, balance);
  std::vector<LedgerRow> rows;
  while (st.Step())
    rows.push_back({st.Int(0), st.Text(1), static_cast<double>(st.Int(2)) / 1e6, static_cast<double>(st.Int(3)) / 1e6,
                    st.Text(4), st.Text(5)});
  return rows;
}

void PrintLedger(int64_t afterId, const std::string& player) {
  // No result means ReadLedger has already printed why; an empty list is a real answer and prints
  // "none".
  auto rows = ReadLedger(afterId, player);
  if (!rows) return;
  std::printf("Ledger rows:\n");
  for (const LedgerRow& r : *rows)
    std::printf("  #%lld %s %+g -> %g (%s %s)\n", static_cast<long long>(r.Id), r.Balance.c_str(), r.Delta, r.After,
                r.Function.c_str(), r.Reference.c_str());
  if (rows->empty()) std::printf("  none\n");
}

}  // namespace ledgerreport
