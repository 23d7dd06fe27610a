#pragma once
// A UI image: a sprite by content id, a fill amount in [0, 1], a colour, and whether a parent mask
// clips it (maskable, as images are by default).
#include <string>

#include "platform/engine/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  const std::string& GetSprite() const { return _sprite; }
  void SetSprite(std::string spriteId) { _sprite = std::move(spriteId); }
  float GetFillAmount() const { return _fillAmount; }
  void SetFillAmount(float f);
  bool GetMaskable() const { return _maskable; }
  void SetMaskable(bool maskable) { _maskable = maskable; }

 private:
  std::string _sprite;
  float _fillAmount = 1;
  bool _maskable = true;
};

}  // namespace engine
