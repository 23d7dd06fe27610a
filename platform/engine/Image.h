#pragma once
// A UI image: a sprite by content id, a fill amount in [0, 1], a colour, its own copy of a material
// with the offset each of its textures is drawn at (never wrapped: the texture repeats; a scrolling
// texture moves it), whether its sprite is drawn as the sprite's own mesh, and whether a parent mask
// clips it (maskable, as images are by default).
#include <map>
#include <string>

#include "platform/engine/Graphic.h"
#include "platform/engine/Material.h"

namespace engine {

class Image : public Graphic {
 public:
  const std::string& GetSprite() const { return _sprite; }
  void SetSprite(std::string spriteId) { _sprite = std::move(spriteId); }
  float GetFillAmount() const { return _fillAmount; }
  void SetFillAmount(float f);
  bool GetMaskable() const { return _maskable; }
  void SetMaskable(bool maskable) { _maskable = maskable; }
  Material& GetMaterial() { return _material; }
  const Material& GetMaterial() const { return _material; }
  void SetTextureOffset(const std::string& property, const Vector2& offset) { _textureOffsets[property] = offset; }
  // The offset of a texture property, (0, 0) when none was set.
  Vector2 GetTextureOffset(const std::string& property) const {
    auto it = _textureOffsets.find(property);
    return it == _textureOffsets.end() ? Vector2{} : it->second;
  }
  bool UseSpriteMesh() const { return _useSpriteMesh; }
  void SetUseSpriteMesh(bool v) { _useSpriteMesh = v; }

 private:
  std::string _sprite;
  float _fillAmount = 1;
  bool _maskable = true;
  Material _material;
  std::map<std::string, Vector2> _textureOffsets;
  bool _useSpriteMesh = false;
};

}  // namespace engine
