/*
 * Adds each frame's movement to an offset kept in the component and writes the sum to the image
 * looked up in Start.
 */
#include "frontend/TextureMove.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void TextureMove::Start() { _renderer = GetGameObject().GetComponent<engine::Image>(); }

void TextureMove::Update() {
  engine::Image* image = _renderer.Get();
  if (!image) return;
  const float step = Speed * engine::Time::DeltaTime();
  _nowVector = _nowVector + engine::Vector2{Direction.x * step, Direction.y * step};
  image->SetTextureOffset(TextureProperty, _nowVector);
}
