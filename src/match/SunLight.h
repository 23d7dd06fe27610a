#pragma once
// Slowly cycles the scene's sun light through one of two palettes: every `StepTime` seconds the light
// blends to the palette's next colour over `BlendTime` seconds, and keeps the last one. The O key
// starts the cycle again with a palette drawn anew.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Light.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class SunLight : public engine::Component {
 public:
  engine::Ref<engine::Light> LightSource;
  float StepTime = 60;
  float BlendTime = 20;
  std::vector<engine::Color> ColorHot;
  std::vector<engine::Color> ColorNight;

  int Palette() const { return _random; }
  int NextIndex() const { return _index; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Restart();

  int _random = 0;
  int _index = 0;
  double _startTime = 0;
};
