#pragma once
// Templates (prefabs): named factories that build a configured object tree.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Templates {
 public:
  using Factory = std::function<GameObject*(Transform* parent)>;
  static void Register(const std::string& name, Factory factory);
  static bool Has(const std::string& name);
  // Builds the template under parent; null (and an error) for an unknown name.
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
  static GameObject* Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
