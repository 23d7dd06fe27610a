#pragma once
// Size wishes of one UI element inside a layout group (-1: no wish).
#include "platform/engine/Component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  float MinWidth = -1, MinHeight = -1;
  float PreferredWidth = -1, PreferredHeight = -1;
  float FlexibleWidth = -1, FlexibleHeight = -1;
  bool IgnoreLayout = false;
};

}  // namespace engine
