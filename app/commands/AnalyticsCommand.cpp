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

struct Options {
  std::optional<std::string> Name;
  std::optional<int> Last;
  BootSpec Boot;
};

// The handlers write through the reference they capture, so the Options passed in must outlive the
// table's Parse.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Text("--name", "NAME", "only the events of this name (\"stage_step\", \"cloud_Data_corrupted\", ...)",
         [&o](const std::string& v) {
           o.Name = v;
           return "";
         });
  t.Int("--last", "N", "only the last N of them", [&o](int n) {
    o.Last = n;
    return "";
  });
  t.DataDir(o.Boot.DataDir);
  return t;
}

int RunAnalytics(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("analytics", argv);
  // Bad options end with exit code 2 before anything boots.
  if (!Table(o).Parse(args)) return 2;
  // Only the sink is read: nothing boots past the data directory.
  o.Boot.Until = BootSpec::Stage::DataDir;
  std::string error;
  GameApp::Boot(o.Boot, error);
  const std::optional<std::string>& name = o.Name;
  const std::optional<int>& last = o.Last;
  const auto path = engine::Application::DataPath() / cloud::LocalCloudService::AnalyticsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::printf("Analytics sink %s: no events recorded yet\n", path.string().c_str());
    return 0;
  }
  const cloud::AnalyticsSinkContents sink = cloud::AnalyticsSink::Read(path);
  std::vector<const engine::Json*> shown;
  // The vector holds pointers into sink.Lines, so the sink must stay alive and unchanged until the
  // printing is done. An event without a "name" counts as the empty string, so --name with a real
  // name drops it.
  for (const engine::Json& line : sink.Lines)
    if (!name || line.value("name", std::string()) == *name) shown.push_back(&line);
  // Runs after the name filter, so --last counts matching events. Dropping from the front keeps
  // the newest: 10 matches with --last 3 lose the first 7. The size test keeps the iterator from
  // going before begin when fewer than N matched.
  if (last && shown.size() > static_cast<size_t>(*last)) shown.erase(shown.begin(), shown.end() - *last);

  std::printf("Analytics sink %s: %zu events%s, %zu shown\n", path.string().c_str(), sink.Lines.size(),
              sink.SkippedLines > 0 ? fmt::format(" ({} unreadable lines skipped)", sink.SkippedLines).c_str() : "",
              shown.size());
  // An indent of -1 keeps an event on one line, and the replace handler substitutes invalid UTF-8
  // where dump would otherwise throw.
  for (const engine::Json* line : shown)
    std::printf("%s\n", line->dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace

GAME_COMMAND("analytics", (UsageOf<Options, Table>), RunAnalytics);
