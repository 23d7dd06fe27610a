#pragma once
// What the cloud benchmarks share: the local cloud service served over loopback HTTP, as
// cloud-server serves it, and the median and tail of a run's call times. Platform code only, so the
// cloud layer's own benchmark uses it too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"

namespace benchsupport {

// The service on its own data directory with the functions `install` gives it, on a free loopback
// port; "cloud.url" points the client at it.
class LoopbackCloud {
 public:
  LoopbackCloud(const std::filesystem::path& dataDir, const std::function<void(cloud::FunctionRegistry&)>& install,
                const std::optional<std::filesystem::path>& remoteConfig = std::nullopt) {
    cloud::LocalServiceOptions options;
    options.DataDirectory = dataDir;
    if (remoteConfig) options.RemoteConfigDirectory = *remoteConfig;
    _service = std::make_unique<cloud::LocalCloudService>(options);
    if (!_service->Open()) return;
    install(_service->Functions());
    _server = std::make_unique<cloud::CloudHttpServer>(*_service);
    if (_server->Start(0) <= 0) return;
    engine::Settings::Set("cloud.url", _server->Url());
    _ok = true;
  }
  ~LoopbackCloud() {
    if (_server) _server->Stop();
  }
  LoopbackCloud(const LoopbackCloud&) = delete;
  LoopbackCloud& operator=(const LoopbackCloud&) = delete;

  bool Ok() const { return _ok; }
  int Port() const { return _server ? _server->Port() : -1; }
  cloud::LocalCloudService* Service() { return _service.get(); }

 private:
  std::unique_ptr<cloud::LocalCloudService> _service;
  std::unique_ptr<cloud::CloudHttpServer> _server;
  bool _ok = false;
};

// "median_ms" and "p99_ms" of the times (and "max_ms" when asked), sorted in place.
inline void Percentiles(benchmark::State& state, std::vector<double>& ms, bool withMax = false) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(std::llround(q * static_cast<double>(ms.size() - 1))))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  if (withMax) state.counters["max_ms"] = ms.back();
}

}  // namespace benchsupport
