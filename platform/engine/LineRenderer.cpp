/*
 * Stores a line's points by index with bounds checks, and reports whether the line is shown from
 * its component and object state.
 */
#include "platform/engine/LineRenderer.h"

#include "platform/engine/GameObject.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { _positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
  // Tested before the cast, because -1 as size_t would become a huge index.
  if (index < 0 || index >= PositionCount()) return;
  _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vector3::Zero();
  return _positions[static_cast<size_t>(index)];
}

bool LineRenderer::IsShown() const { return IsEnabled() && GetGameObject().ActiveInHierarchy(); }

}  // namespace engine
