#include "platform/cloud/CloudSave.h"

#include "platform/cloud/CloudClient.h"

namespace cloud {
namespace {
engine::Task<CloudSaveResult> LoadRequest(engine::Json body) {
  auto& c = CloudClient::Get();
  auto request = c.Request("save/load", std::move(body), true);
  auto reply = co_await request;
  CloudSaveResult result;
  if (!reply.Ok()) {
    result.Error = reply.Describe();
    co_return result;
  }
  auto values = reply.Body.find("values");
  if (values == reply.Body.end() || !values->is_object()) {
    result.Error = "Malformed cloud-save reply";
    co_return result;
  }
  for (auto it = values->begin(); it != values->end(); ++it)
    if (it.value().is_string()) result.Data[it.key()] = it.value().get<std::string>();
  if (auto versions = reply.Body.find("versions"); versions != reply.Body.end() && versions->is_object())
    for (auto it = versions->begin(); it != versions->end(); ++it)
      if (it.value().is_number_integer()) result.Versions[it.key()] = it.value().get<int64_t>();
  result.Ok = true;
  co_return result;
}
}  // namespace

engine::Task<CloudSaveResult> CloudSave::LoadAll() { return LoadRequest(engine::Json::object()); }

engine::Task<CloudSaveResult> CloudSave::Load(std::vector<std::string> keys) {
  engine::Json list = engine::Json::array();
  for (auto& k : keys) list.push_back(k);
  return LoadRequest({{"keys", list}});
}

}  // namespace cloud
