#pragma once
// The records fixture with the real backend-server program on loopback (its own data folder and
// throwaway credentials, testing switches on) and the game's backend settings pointing at it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/engine/Debug.h"
#include "platform/http/HttpClient.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabManager.h"
#include "services/PlayerProof.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/ChildProcess.h"

namespace backendtest {

class BackendFixture : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    const auto program = testsupport::ChildProcess::BuiltProgram("backend-server");
    ASSERT_TRUE(std::filesystem::exists(program)) << "backend-server was not built at " << program;
    const auto data = _root / "backend";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << engine::Json{
        {"backend.client_id", ClientId},
        {"backend.client_secret", ClientSecret},
        {"backend.user_name", UserName},
        {"backend.password", Password},
        {"backend.playerProofKey", ProofKey}}.dump();
    _backendProcess = std::make_unique<testsupport::ChildProcess>(
        std::vector<std::string>{program.string(), "--port", "0", "--data", data.string(), "--testing"});
    ASSERT_TRUE(_backendProcess->Started()) << "backend-server did not start: " << _backendProcess->FirstLine();
    UseBackend(_backendProcess->Url() + "/");
    _sink = engine::Debug::AddSink([this](const engine::LogEntry& e) { Logged.push_back(e.Text); });
  }
  void TearDown() override {
    engine::Debug::RemoveSink(_sink);
    _backendProcess.reset();
    RecordsFixture::TearDown();
  }

  void UseBackend(const std::string& url) {
    engine::Settings::Set("backend.url", url);
    engine::Settings::Set("backend.client_id", ClientId);
    engine::Settings::Set("backend.client_secret", ClientSecret);
    engine::Settings::Set("backend.user_name", UserName);
    engine::Settings::Set("backend.password", Password);
    engine::Settings::Set(OrbelFabManager::TimeoutSettingKey, "5");
    // The embedded cloud service signs the player's proof with the key the backend checks it by.
    engine::Settings::Set("cloud.playerProofKey", ProofKey);
  }

  // mode: none, status (with status), not_json, empty_ids, delay (with seconds); path limits it.
  void Fault(const std::string& mode, const std::string& path = "", int status = 500, double seconds = 0) {
    http::HttpRequest r;
    r.Method = http::HttpMethod::Post;
    r.Url = _backendProcess->Url() + "/testing/fault";
    r.ContentType = "application/x-www-form-urlencoded";
    r.Body = http::FormEncoding::Encode(
        {{"mode", mode}, {"path", path}, {"status", std::to_string(status)}, {"seconds", std::to_string(seconds)}});
    auto reply = http::HttpClient::Perform(r);
    ASSERT_EQ(reply.Status, 200) << reply.Body;
  }

  // A post straight to the backend, for what the game's client never sends.
  http::HttpResponse Post(const std::string& path, const http::FormFields& form, const std::string& bearer) {
    http::HttpRequest r;
    r.Method = http::HttpMethod::Post;
    r.Url = _backendProcess->Url() + path;
    r.ContentType = "application/x-www-form-urlencoded";
    r.Body = http::FormEncoding::Encode(form);
    r.RequestHeaders = {{"Authorization", "Bearer " + bearer}};
    return http::HttpClient::Perform(r);
  }

  // The cloud service's proof that the caller is `player`, as the game gets it for a login.
  static std::string Proof(const std::string& player, int64_t lifetimeSeconds = 300) {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return PlayerProof::Sign(ProofKey, player, now + lifetimeSeconds);
  }

  bool LoggedLine(const std::string& part) const {
    for (const auto& l : Logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  static constexpr const char* ClientId = "test-client";
  static constexpr const char* ProofKey = "test-player-proof-key";
  static constexpr const char* ClientSecret = "test-secret-7f3a9c";
  static constexpr const char* UserName = "service@example.test";
  static constexpr const char* Password = "test-password-51e0b2";

  std::unique_ptr<testsupport::ChildProcess> _backendProcess;
  std::vector<std::string> Logged;
  int _sink = -1;
};

}  // namespace backendtest
