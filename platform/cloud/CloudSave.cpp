/*
 * Reads save records: the public overloads only build the request body, and LoadRequest sends it
 * with the session and checks the reply. Ok is set last, so every early return is a failed read
 * with Error filled in.
 */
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
  // A value that is not a string is skipped, so its key looks absent and the read still succeeds.
  for (auto it = values->begin(); it != values->end(); ++it)
    if (it.value().is_string()) result.Data[it.key()] = it.value().get<std::string>();
  if (auto versions = reply.Body.find("versions"); versions != reply.Body.end() && versions->is_object())
    for (auto it = versions->begin(); it != versions->end(); ++it)
      if (it.value().is_number_integer()) result.Versions[it.key()] = it.value().get<int64_t>();
  // A key counts as unchanged only if the reply also gives its version and no text. With "gold" in
  // unchanged and versions but not in values, it lands in Unchanged; without a version it is
  // dropped, and Has("gold") is false.
  if (auto unchanged = reply.Body.find("unchanged"); unchanged != reply.Body.end() && unchanged->is_array())
    for (const auto& key : *unchanged)
      if (key.is_string() && result.Versions.count(key.get<std::string>()) &&
          !result.Data.count(key.get<std::string>()))
        result.Unchanged.insert(key.get<std::string>());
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

engine::Task<CloudSaveResult> CloudSave::Load(std::vector<std::string> keys, std::map<std::string, int64_t> held) {
  engine::Json list = engine::Json::array();
  for (auto& k : keys) list.push_back(k);
  engine::Json versions = engine::Json::object();
  // The held versions go as an object from key to number, such as {"gold": 7}, beside the list of
  // keys to read.
  for (auto& [key, version] : held) versions[key] = version;
  return LoadRequest({{"keys", list}, {"held", versions}});
}

}  // namespace cloud
