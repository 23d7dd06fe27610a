#pragma once
// A material as state: its name, colour and the textures it holds by property name ("_MainTex").
// Materials are values; a renderer keeps its own copy, so changing one object's material never
// changes another's.
#include <map>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

struct Material {
  std::string Name;
  Color MaterialColor = Color::White();
  std::map<std::string, std::string> Textures;

  void SetTexture(const std::string& property, const std::string& texture) { Textures[property] = texture; }
  // The texture of a property, empty when it has none.
  std::string GetTexture(const std::string& property) const {
    auto it = Textures.find(property);
    return it == Textures.end() ? std::string() : it->second;
  }
  bool operator==(const Material&) const = default;
};

}  // namespace engine
