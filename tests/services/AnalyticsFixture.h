#pragma once
// The records fixture with the analytics objects of the first scene: the start-up controller and its
// two builders. Lines are read back from the real sink of the service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/AnalyticsSink.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

namespace recordstest {

class AnalyticsFixture : public RecordsFixture {
 protected:
  void BuildAnalytics() {
    BuildServices();
    _objects->AddComponent<GromvarAnalyticsController>();
    _objects->AddComponent<PlayerSessionAnalyticsData>();
    _objects->AddComponent<CloudAnalyticsController>();
  }
  // Start-up to records loaded, with analytics started.
  void StartAll() {
    BuildAnalytics();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
    ASSERT_TRUE(DrainSaves());
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
  }
  GromvarAnalyticsController& Product() { return *CloudAnalyticsController::Product(); }
  PlayerSessionAnalyticsData& Session() { return *CloudAnalyticsController::Session(); }

  std::filesystem::path SinkPath() { return Service().Options().DataDirectory / "analytics.jsonl"; }
  // The lines written since StartAll (all of them before it), once nothing is on its way.
  std::vector<engine::Json> Lines() {
    EXPECT_TRUE(PumpUntil([] { return !cloud::Analytics::IsSending(); }));
    return cloud::AnalyticsSink::Read(SinkPath(), SinkStart).Lines;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& l : Lines()) names.push_back(l["name"]);
    return names;
  }
  engine::Json LastParams() {
    auto lines = Lines();
    EXPECT_FALSE(lines.empty());
    return lines.empty() ? engine::Json::object() : lines.back()["params"];
  }

  uint64_t SinkStart = 0;
};

}  // namespace recordstest
