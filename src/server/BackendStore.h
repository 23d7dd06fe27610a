#pragma once
// The backend's own SQLite file (backend.db in its data folder): users, the tokens it issued (kept
// hashed; expired ones are deleted as new ones are issued) and the leaderboard scores, in a 0700
// folder as 0600 files. Every statement binds its values. Thread-safe.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.h"

class BackendStore {
 public:
  enum class TokenKind { Server, User };

  struct User {
    std::string QxId;
    std::string Email;
    std::string PayId;
    std::string DisplayName;
    bool IsGuest = true;
    bool IsLinked = false;  // a Google identity is linked
  };
  struct Token {
    TokenKind Kind = TokenKind::Server;
    std::string QxId;  // the player it is bound to; empty for a server token nobody used yet
  };
  struct Row {
    std::string QxId;
    int64_t MaxScore = 0;
    std::string DisplayName;
    bool IsVerified = false;
  };

  bool Open(const std::filesystem::path& folder, std::string* error);

  // A fresh random token, stored hashed with its lifetime.
  std::string IssueToken(TokenKind kind, const std::string& qxId, int64_t lifetimeSeconds);
  std::optional<Token> FindToken(const std::string& token);
  void BindToken(const std::string& token, const std::string& qxId);

  std::optional<User> FindUser(const std::string& qxId);
  std::optional<User> FindUserByGoogle(const std::string& subject);
  // Creates the user when absent; true when it was created.
  bool EnsureUser(const std::string& qxId, bool isGuest);
  void UpdateUser(const std::string& qxId, const std::string& email, const std::string& payId);
  void LinkGoogle(const std::string& qxId, const std::string& subject);

  // Keeps the higher of the stored and the posted score; the score now held.
  int64_t PostScore(const std::string& qxId, const std::string& tournament, const std::string& heroId, int64_t score);
  // One page, best first (equal scores: the earlier first); a tournament without hero id takes each
  // player's best over every hero.
  std::vector<Row> Page(const std::string& tournament, const std::optional<std::string>& heroId, int page, int pageSize,
                        int64_t& totalItems);

 private:
  std::mutex _mutex;
  cloud::CloudDatabase _db;
};
