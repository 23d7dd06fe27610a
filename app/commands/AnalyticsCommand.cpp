// `game analytics` prints the analytics events recorded in the data directory's sink, one JSON line
// each, oldest first: all of them, those of one event name, or the last N.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/AnalyticsSink.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"

namespace {

const char* const kUsage =
    "  --name NAME          only the events of this name (\"stage_step\", \"cloud_Data_corrupted\", ...)\n"
    "  --last N             only the last N of them\n"
    "  --data-dir PATH      the player's data directory (default ./data or GAME_DATA_DIR)\n";

int RunAnalytics(const std::vector<std::string>& argv) {
  CommandArgs args("analytics", argv);
  std::optional<std::string> name, dataDir;
  std::optional<int> last;
  while (!args.Done()) {
    const std::string a = args.Next();
    if (a == "--name") {
      if (!(name = args.Value(a))) return args.Fail("");
    } else if (a == "--last") {
      if (!(last = args.Int(a))) return args.Fail("");
    } else if (a == "--data-dir") {
      if (!(dataDir = args.Value(a))) return args.Fail("");
    } else {
      return args.Fail("unknown option \"" + a + "\"");
    }
  }
  if (dataDir) engine::Application::SetDataPath(*dataDir);
  const auto path = engine::Application::DataPath() / cloud::LocalCloudService::AnalyticsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::printf("Analytics sink %s: no events recorded yet\n", path.string().c_str());
    return 0;
  }
  const cloud::AnalyticsSinkContents sink = cloud::AnalyticsSink::Read(path);
  std::vector<const engine::Json*> shown;
  for (const engine::Json& line : sink.Lines)
    if (!name || line.value("name", std::string()) == *name) shown.push_back(&line);
  if (last && shown.size() > static_cast<size_t>(*last)) shown.erase(shown.begin(), shown.end() - *last);

  std::printf("Analytics sink %s: %zu events%s, %zu shown\n", path.string().c_str(), sink.Lines.size(),
              sink.SkippedLines > 0 ? fmt::format(" ({} unreadable lines skipped)", sink.SkippedLines).c_str() : "",
              shown.size());
  for (const engine::Json* line : shown)
    std::printf("%s\n", line->dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace

GAME_COMMAND("analytics", kUsage, RunAnalytics);
