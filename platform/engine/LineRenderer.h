#pragma once
// A drawn line as state: its points (local to the object unless UseWorldSpace), its widths at both
// ends and whether it is shown (the component's enabled flag, with its object active).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  float StartWidth = 1;
  float EndWidth = 1;
  bool UseWorldSpace = false;

  int PositionCount() const { return static_cast<int>(_positions.size()); }
  // Points beyond the new count are dropped; new ones start at the origin.
  void SetPositionCount(int count);
  // An index outside the points is ignored (and reads as the origin).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  const std::vector<Vector3>& Positions() const { return _positions; }
  // Shown: enabled and on an active object.
  bool IsShown() const;

 private:
  std::vector<Vector3> _positions;
};

}  // namespace engine
