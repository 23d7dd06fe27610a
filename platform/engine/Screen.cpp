/*
 * Checks a requested size before storing it, so width, height and the full-screen flag change
 * together or not at all.
 */
#include "platform/engine/Screen.h"

namespace engine {

bool Screen::SetResolution(int width, int height, bool fullScreen, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "invalid resolution " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  _width = width;
  _height = height;
  _fullScreen = fullScreen;
  return true;
}

void Screen::Reset() {
  _width = 1080;
  _height = 1920;
  _fullScreen = true;
}

}  // namespace engine
