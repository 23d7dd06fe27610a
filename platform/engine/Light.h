#pragma once
// A light: kind, colour and intensity (switched on and off with the component or its object).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType GetType() const { return _type; }
  void SetType(LightType t) { _type = t; }
  Color GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float GetIntensity() const { return _intensity; }
  void SetIntensity(float i) { _intensity = i; }

 private:
  LightType _type = LightType::Directional;
  Color _color = Color::White();
  float _intensity = 1;
};

}  // namespace engine
