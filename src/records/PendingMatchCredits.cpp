/*
 * Keeps unanswered credits as one JSON list under a single preference key and rewrites the whole
 * list at each change. Keep has to run before a credit goes out, and Settle when its answer
 * arrives, with the same match id, since that id is the only link between them. ResendAll passes
 * each kept entry to Sender and hands the answer to Settle.
 */
#include "records/PendingMatchCredits.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"

std::vector<PendingMatchCredits::Entry> PendingMatchCredits::Pending() {
  std::vector<Entry> out;
  const std::string text = PlayerPrefsManager::GetStringPlayerData(PrefKey);
  if (text.empty()) return out;
  // With exceptions off, text that is not JSON yields a value that is no array, so it takes the
  // same branch as JSON of another shape.
  engine::Json list = engine::Json::parse(text, nullptr, false);
  if (!list.is_array()) {
    engine::Debug::LogError("The kept match credits do not read as a list; they are dropped: {0}", text);
    PlayerPrefsManager::DeletePlayerPrefKey(PrefKey);
    return out;
  }
  for (const engine::Json& item : list) {
    // The types are checked before the reads below, because get throws on a wrong type.
    if (!item.is_object() || !item.contains("MatchId") || !item["MatchId"].is_string() || !item.contains("Amount") ||
        !item["Amount"].is_number()) {
      engine::Debug::LogError("A kept match credit does not read and is skipped: {0}", item.dump());
      continue;
    }
    Entry e{item["MatchId"].get<std::string>(), item["Amount"].get<float>()};
    // Such entries are left out of the result, so the next Store also removes them from the
    // preferences.
    if (e.MatchId.empty() || !std::isfinite(e.Amount) || e.Amount <= 0) continue;
    out.push_back(e);
  }
  return out;
}

void PendingMatchCredits::Store(const std::vector<Entry>& entries) {
  if (entries.empty()) {
    PlayerPrefsManager::DeletePlayerPrefKey(PrefKey);
    return;
  }
  engine::Json list = engine::Json::array();
  for (const Entry& e : entries) list.push_back({{"MatchId", e.MatchId}, {"Amount", e.Amount}});
  PlayerPrefsManager::SetStringPlayerData(PrefKey, list.dump());
}

void PendingMatchCredits::Keep(const std::string& matchId, float amount) {
  if (matchId.empty() || !std::isfinite(amount) || amount <= 0) return;
  std::vector<Entry> entries = Pending();
  for (Entry& e : entries)
    if (e.MatchId == matchId) {
      // A repeated match replaces the amount: 2.5 and then 3 leaves 3, not 5.5.
      e.Amount = amount;
      Store(entries);
      return;
    }
  entries.push_back({matchId, amount});
  Store(entries);
}

void PendingMatchCredits::Settle(const std::string& matchId, Outcome outcome) {
  if (outcome == Outcome::Lost) {
    engine::Debug::LogWarning("The credit of match {0} got no answer; it is kept and sent again at the next load",
                              matchId);
    return;
  }
  if (outcome == Outcome::Refused)
    engine::Debug::LogError("The credit of match {0} was refused by the service; it is not sent again", matchId);
  // The list is read afresh, as Keep may have added a match while the answer was awaited.
  std::vector<Entry> entries = Pending();
  std::erase_if(entries, [&](const Entry& e) { return e.MatchId == matchId; });
  Store(entries);
}

engine::Task<void> PendingMatchCredits::ResendAll() {
  if (!Sender) co_return;
  // The loop walks a snapshot because Settle rewrites the stored list during it; a credit kept
  // meanwhile waits for the next pass.
  const std::vector<Entry> entries = Pending();
  for (const Entry& e : entries) {
    engine::Debug::Log("Sending the kept credit of match {0} again", e.MatchId);
    const Outcome outcome = co_await Sender(e.MatchId, e.Amount);
    Settle(e.MatchId, outcome);
  }
}

void PendingMatchCredits::Install() {
  // Static, so the subscription outlives this call.
  static engine::Subscription onLoaded;
  onLoaded = CloudSaveController::OnCloudSaveDataLoaded.Subscribe([] { ResendAll(); });
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) ResendAll();
}
