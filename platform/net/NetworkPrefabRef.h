#pragma once
// A networked template: an engine template (Templates) registered in the NetworkPrefabTable. The
// template id is the network identity that every instance shares with its template.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace net {

class NetworkObject;

struct NetworkPrefabRef {
  uint32_t Id = 0;  // 0: none

  constexpr bool IsValid() const { return Id != 0; }
  constexpr explicit operator bool() const { return IsValid(); }
  constexpr bool operator==(const NetworkPrefabRef&) const = default;

  // Registers the engine template name when it is new.
  static NetworkPrefabRef FromName(const std::string& templateName);
  // The engine template name; "" for none or an unknown id.
  const std::string& Name() const;
  // A fresh instance of the template, its NetworkObject stamped with this identity; null (and an
  // error) when the template is unknown or carries no NetworkObject.
  NetworkObject* Instantiate(engine::Transform* parent = nullptr) const;
};

}  // namespace net

template <>
struct std::hash<net::NetworkPrefabRef> {
  size_t operator()(const net::NetworkPrefabRef& p) const noexcept { return std::hash<uint32_t>()(p.Id); }
};
