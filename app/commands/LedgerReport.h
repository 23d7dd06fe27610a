#pragma once
// The ledger rows the money commands print (embedded cloud only; a cloud-server keeps its own).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ledgerreport {

struct LedgerRow {
  int64_t Id = 0;
  std::string Balance;
  double Delta = 0, After = 0;
  std::string Function, Reference;
};

// The newest row's id (0 for none or a ledger that is not embedded).
int64_t LastLedgerId();
// The rows after `afterId` in order, of one player and one balance (every one when empty). Nothing
// when the cloud is not embedded, after printing "Ledger: kept by the cloud-server".
std::optional<std::vector<LedgerRow>> ReadLedger(int64_t afterId, const std::string& player,
                                                 const std::string& balance = "");
// The player's rows (every player's when empty) after `afterId` under "Ledger rows:", one a line,
// or "  none".
void PrintLedger(int64_t afterId, const std::string& player);

}  // namespace ledgerreport
