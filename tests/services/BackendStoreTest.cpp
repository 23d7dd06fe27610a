// The backend's token rows: a token past its lifetime is never found, and its row goes when the
// next token is issued, so the table holds only tokens still alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.h"
#include "server/BackendStore.h"

namespace {

// Issues tokens with chosen lifetimes, then checks both what the store answers and how many rows
// remain. The rows are counted through a second connection to the same database file, because
// FindToken gives the same answer for an expired row and a deleted one. SetUp opens the store in a
// randomly named folder that TearDown removes.
class BackendStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = std::filesystem::temp_directory_path() / ("backend-store-" + std::to_string(std::random_device{}()));
    std::string error;
    ASSERT_TRUE(_store.Open(_folder, &error)) << error;
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
  }
  int64_t TokenRows() {
    cloud::CloudDatabase db;
    db.Open(_folder / "backend.db");
    auto st = db.Prepare("SELECT COUNT(*) FROM tokens");
    return st.Step() ? st.Int(0) : -1;
  }

  std::filesystem::path _folder;
  BackendStore _store;
};

TEST_F(BackendStoreTest, ExpiredTokensAreNotFoundAndTheirRowsGoWithTheNextIssue) {
  struct Issued {
    int64_t Lifetime;
    bool Alive;
  };
  // The boundary is zero: a lifetime of 0 is already expired.
  const Issued issued[] = {{-3600, false}, {-1, false}, {0, false}, {300, true}, {3600, true}};
  std::vector<std::string> tokens;
  for (const Issued& i : issued)
    tokens.push_back(_store.IssueToken(BackendStore::TokenKind::User, "player-1", i.Lifetime));
  for (size_t i = 0; i < tokens.size(); ++i)
    EXPECT_EQ(_store.FindToken(tokens[i]).has_value(), issued[i].Alive) << "lifetime " << issued[i].Lifetime;

  const std::string next = _store.IssueToken(BackendStore::TokenKind::Server, "", 300);
  // Five rows, less three expired, plus this one.
  EXPECT_EQ(TokenRows(), 3) << "the two live tokens and the new one";
  EXPECT_TRUE(_store.FindToken(next).has_value());
  for (size_t i = 0; i < tokens.size(); ++i)
    EXPECT_EQ(_store.FindToken(tokens[i]).has_value(), issued[i].Alive) << "lifetime " << issued[i].Lifetime;
}

}  // namespace
