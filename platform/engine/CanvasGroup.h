#pragma once
// Alpha and interaction switches for a whole UI subtree. Groups multiply down the tree until one
// ignores its parents.
#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float GetAlpha() const { return _alpha; }
  void SetAlpha(float a);
  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

  // The product of the enabled groups' alphas at and above an object.
  static float AlphaAt(const GameObject& go);
  // False when an enabled group at or above the object turns interaction off.
  static bool InteractableAt(const GameObject& go);
  static bool BlocksRaycastsAt(const GameObject& go);

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
