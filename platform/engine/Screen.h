#pragma once
// The screen the game would draw to. Headless, it is just a size that start-up code may change.
#include <string>

namespace engine {

class Screen {
 public:
  static int Width() { return _width; }
  static int Height() { return _height; }
  static bool FullScreen() { return _fullScreen; }
  // False (the size unchanged) for a size that is not positive.
  static bool SetResolution(int width, int height, bool fullScreen, std::string* error = nullptr);
  static void Reset();

 private:
  static inline int _width = 1080;
  static inline int _height = 1920;
  static inline bool _fullScreen = true;
};

}  // namespace engine
