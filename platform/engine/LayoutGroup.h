#pragma once
// Layout data of a UI container (no layout pass runs headless; the values are kept for the code that
// reads them).
#include "platform/engine/Component.h"

namespace engine {

enum class LayoutAxis { Horizontal, Vertical, Grid };
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct RectOffset {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class LayoutGroup : public Component {
 public:
  LayoutAxis Axis = LayoutAxis::Vertical;
  float Spacing = 0;
  RectOffset Padding;
  TextAnchor ChildAlignment = TextAnchor::UpperLeft;
  bool ControlChildWidth = false;
  bool ControlChildHeight = false;
};

}  // namespace engine
