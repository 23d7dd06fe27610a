/*
 * Turns a NaN fill into 0, which clamping alone might keep.
 */
#include "platform/engine/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float f) { _fillAmount = std::isnan(f) ? 0.0f : Mathf::Clamp01(f); }

}  // namespace engine
