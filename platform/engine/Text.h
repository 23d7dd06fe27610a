#pragma once
// A UI text: the string (colour markup kept as written), colour and font size.
#include <string>

#include "platform/engine/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  float GetFontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  const std::string& GetFont() const { return _font; }
  void SetFont(std::string font) { _font = std::move(font); }

 private:
  std::string _text;
  float _fontSize = 36;
  std::string _font;
};

}  // namespace engine
