#pragma once
// A material's float ("Horizontal") and colour ("_Color") properties by name, as state: what a
// shader would read. Kept apart from Material's name, colour and textures.
#include <map>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

struct MaterialProperties {
  std::string Name;
  std::map<std::string, float> Floats;
  std::map<std::string, Color> Colors;

  void SetFloat(const std::string& property, float value) { Floats[property] = value; }
  // 0 when the property has no float.
  float GetFloat(const std::string& property) const {
    auto it = Floats.find(property);
    return it == Floats.end() ? 0.0f : it->second;
  }
  void SetColor(const std::string& property, const Color& value) { Colors[property] = value; }
  // White when the property has no colour.
  Color GetColor(const std::string& property) const {
    auto it = Colors.find(property);
    return it == Colors.end() ? Color::White() : it->second;
  }
  bool operator==(const MaterialProperties&) const = default;
};

}  // namespace engine
