#pragma once
// Stands in for the server-side function client below the records: every call is written down and
// answered at once (saves and dollar credits with the answer the test sets). The real client is
// put back when the spy goes.
#include <optional>
#include <string>
#include <vector>

#include "records/RecordServices.h"

namespace recordstest {

class RecordsServerCallsSpy : public IRecordServerCalls {
 public:
  struct BankCall {
    Enums::RewardType Type;
    int Amount;
    bool operator==(const BankCall&) const = default;
  };

  RecordsServerCallsSpy() : _previous(RecordServices::ServerCalls) { RecordServices::ServerCalls = this; }
  ~RecordsServerCallsSpy() override { RecordServices::ServerCalls = _previous; }
  RecordsServerCallsSpy(const RecordsServerCallsSpy&) = delete;
  RecordsServerCallsSpy& operator=(const RecordsServerCallsSpy&) = delete;

  engine::Task<RecordSaveOutcome> CloudCodeCloudSave(std::string key, engine::Json value, int64_t version) override {
    Saves.push_back({std::move(key), std::move(value)});
    RecordSaveOutcome out;
    out.Saved = SaveSucceeds;
    out.Version = version + 1;
    return engine::Task<RecordSaveOutcome>::FromResult(out);
  }
  engine::Task<void> CloudCodeNewSeason(std::string seasonId) override {
    NewSeasons.push_back(std::move(seasonId));
    return engine::Task<void>::Completed();
  }
  engine::Task<void> CloudCodeUpdateBankData(Enums::RewardType rewardType, int amount) override {
    BankCalls.push_back({rewardType, amount});
    return engine::Task<void>::Completed();
  }
  engine::Task<void> CloudCodeUpdateBankDataBatch(BatchUpdateData batchedUpdateData) override {
    Batches.push_back(std::move(batchedUpdateData));
    return engine::Task<void>::Completed();
  }
  engine::Task<bool> CloudCodeIncreaseUSD(float increaseAmount, std::string matchId) override {
    DollarCredits.push_back(increaseAmount);
    DollarCreditMatchIds.push_back(std::move(matchId));
    return engine::Task<bool>::FromResult(CreditSucceeds);
  }
  // A credit that names its source instead of a match: recorded with the same lists (the source in
  // the match id's place).
  engine::Task<bool> CloudCodeIncreaseUSDFrom(float increaseAmount, std::string source) override {
    DollarCredits.push_back(increaseAmount);
    DollarCreditSources.push_back(std::move(source));
    return engine::Task<bool>::FromResult(CreditSucceeds);
  }
  // The piggy bank's keyed calls: an item use by kind, the Hammer by the bank's start time (its
  // shown amount also in the dollar credits, source "piggy"); both answer CreditSucceeds.
  engine::Task<bool> CloudCodeUsePiggyItem(int kind) override {
    PiggyItemUses.push_back(kind);
    return engine::Task<bool>::FromResult(CreditSucceeds);
  }
  engine::Task<bool> CloudCodeBreakPiggyBank(std::string bankStartTime, float shownAmount) override {
    PiggyBreaks.push_back(std::move(bankStartTime));
    DollarCredits.push_back(shownAmount);
    DollarCreditSources.push_back("piggy");
    return engine::Task<bool>::FromResult(CreditSucceeds);
  }
  engine::Task<bool> CloudCodeResetPiggyBankOnce() override {
    ++PiggyResets;
    return engine::Task<bool>::FromResult(CreditSucceeds);
  }
  engine::Task<bool> SetBestiaryRefreshData(const PlayerBestiaryData& data, Enums::Recurrence recurrenceType,
                                            bool IsSetRefreshTime) override {
    BestiarySaves.push_back({data, recurrenceType, IsSetRefreshTime});
    return engine::Task<bool>::FromResult(SaveSucceeds);
  }

  // Saves of one key, oldest first.
  std::vector<engine::Json> SavesOf(const std::string& key) const {
    std::vector<engine::Json> out;
    for (const auto& [k, v] : Saves)
      if (k == key) out.push_back(v);
    return out;
  }

  struct BestiarySave {
    PlayerBestiaryData Data;
    Enums::Recurrence Recurrence;
    bool IsSetRefreshTime;
  };

  bool SaveSucceeds = true;
  bool CreditSucceeds = true;
  std::vector<std::pair<std::string, engine::Json>> Saves;
  std::vector<std::string> NewSeasons;
  std::vector<BankCall> BankCalls;
  std::vector<BatchUpdateData> Batches;
  std::vector<float> DollarCredits;
  std::vector<std::string> DollarCreditSources;
  std::vector<std::string> DollarCreditMatchIds;
  std::vector<BestiarySave> BestiarySaves;
  std::vector<int> PiggyItemUses;
  std::vector<std::string> PiggyBreaks;
  int PiggyResets = 0;

 private:
  IRecordServerCalls* _previous;
};

}  // namespace recordstest
