// A function's tables are made once per connection (`ExecOnce`), yet every rollback that may have
// undone them (a whole transaction's, one to a savepoint, through either way of running SQL) makes
// them again, so the next call never finds a table missing. The background checkpoints keep the
// WAL copied into the database under steady writes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "CloudTestSupport.h"
#include "platform/cloud/CloudDatabase.h"
#include "tests/support/TestNames.h"

namespace cloudtest {
namespace {

using cloud::CloudDatabase;

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS made_once (id INTEGER PRIMARY KEY)";

struct RollbackCase {
  const char* Name;
  std::function<void(CloudDatabase&)> Open;
  std::function<void(CloudDatabase&)> Undo;
};

const RollbackCase kRollbacks[] = {
    {"WholeTransactionByExec", [](CloudDatabase& db) { db.Exec("BEGIN IMMEDIATE"); },
     [](CloudDatabase& db) { db.Exec("ROLLBACK"); }},
    {"WholeTransactionByRun", [](CloudDatabase& db) { db.Run("BEGIN IMMEDIATE"); },
     [](CloudDatabase& db) { db.Run("ROLLBACK"); }},
    {"ToASavepointByRun",
     [](CloudDatabase& db) {
       db.Run("BEGIN IMMEDIATE");
       db.Run("SAVEPOINT handler");
     },
     [](CloudDatabase& db) {
       db.Run("ROLLBACK TO handler");
       db.Run("RELEASE handler");
       db.Run("COMMIT");
     }},
    {"ToASavepointByExec",
     [](CloudDatabase& db) {
       db.Exec("BEGIN IMMEDIATE");
       db.Exec("SAVEPOINT handler");
     },
     [](CloudDatabase& db) {
       db.Exec("ROLLBACK TO handler");
       db.Exec("RELEASE handler");
       db.Exec("COMMIT");
     }},
};

class CloudDatabaseRollbackTest : public ::testing::TestWithParam<RollbackCase> {
 protected:
  void SetUp() override {
    _dir = NewTempDir("cloud-db");
    _db.Open(_dir / "cloud.db");
  }
  void TearDown() override {
    _db.Close();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  bool TableExists() {
    auto st = _db.Prepare("SELECT 1 FROM sqlite_schema WHERE name = 'made_once'");
    return st.Step();
  }
  std::filesystem::path _dir;
  CloudDatabase _db;
};

TEST_P(CloudDatabaseRollbackTest, ATableARollbackUndidIsMadeAgainByTheNextExecOnce) {
  GetParam().Open(_db);
  _db.ExecOnce(kSchema);
  ASSERT_TRUE(TableExists());
  GetParam().Undo(_db);
  ASSERT_FALSE(TableExists()) << "the rollback undid the table";
  _db.ExecOnce(kSchema);
  EXPECT_TRUE(TableExists());
  _db.Prepare("INSERT INTO made_once (id) VALUES (1)").Run();
}

INSTANTIATE_TEST_SUITE_P(Rollbacks, CloudDatabaseRollbackTest, ::testing::ValuesIn(kRollbacks), testsupport::RowName());

TEST(CloudDatabaseTest, ACommittedExecOnceRunsOncePerConnection) {
  const std::filesystem::path dir = NewTempDir("cloud-db");
  {
    CloudDatabase db;
    db.Open(dir / "cloud.db");
    db.Run("BEGIN IMMEDIATE");
    db.ExecOnce(kSchema);
    db.Run("COMMIT");
    // Dropped behind its back: a second ExecOnce on this connection does not run again...
    db.Exec("DROP TABLE made_once");
    db.ExecOnce(kSchema);
    EXPECT_FALSE(db.Prepare("SELECT 1 FROM sqlite_schema WHERE name = 'made_once'").Step());
    // ...but a reopened connection does.
    db.Open(dir / "cloud.db");
    db.ExecOnce(kSchema);
    EXPECT_TRUE(db.Prepare("SELECT 1 FROM sqlite_schema WHERE name = 'made_once'").Step());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The background checkpoints keep up with steady writes: what is committed is copied into the
// database file while the writes go on, and a checkpoint runs once per stretch of writes, not after
// every commit past the mark.
TEST(CloudDatabaseTest, BackgroundCheckpointsCopyTheWalIntoTheDatabaseUnderSteadyWrites) {
  const std::filesystem::path dir = NewTempDir("cloud-wal");
  constexpr int kMark = 64, kCommits = 3000, kRowBytes = 3000;
  {
    CloudDatabase db;
    db.Open(dir / "cloud.db");
    db.CheckpointInBackground(kMark);
    db.Exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, data BLOB NOT NULL)");
    for (int i = 0; i < kCommits; ++i)
      db.Prepare("INSERT INTO rows (data) VALUES (randomblob(?1))").Bind(1, int64_t{kRowBytes}).Run();
    // The copy runs beside the writes, so the file holds most rows before the connection closes
    // (the close would copy the rest itself).
    const auto enough = static_cast<std::uintmax_t>(kCommits) * kRowBytes / 2;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(dir / "cloud.db") < enough && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(std::filesystem::file_size(dir / "cloud.db"), enough) << "the WAL was not copied into the database";
    EXPECT_GT(db.BackgroundCheckpoints(), 0);
    EXPECT_LT(db.BackgroundCheckpoints(), kCommits / 8) << "a checkpoint ran after nearly every commit";
    db.Close();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace cloudtest
