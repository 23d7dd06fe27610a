#pragma once
// Scrolls an image's texture endlessly (moving backgrounds and stripes): every frame while enabled
// the offset of its material's "_MainTex" grows by the direction x speed x the frame's seconds. The
// offset is never wrapped; the texture repeats.
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"

class TextureMove : public engine::Component {
 public:
  static constexpr const char* TextureProperty = "_MainTex";

  float Speed = 1;
  engine::Vector2 Direction;  // texture units a second at speed 1

  engine::Vector2 Offset() const { return _nowVector; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Image> _renderer;
  engine::Vector2 _nowVector;
};
