/*
 * Works out the combined effect of canvas groups by walking from an object up through its parents.
 * The three queries share one walk and differ in their callback, which returns false to end it
 * early.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { _alpha = Mathf::Clamp01(a); }

namespace {
// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
  for (const Transform* t = &go.GetTransform(); t; t = t->GetParent()) {
    for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
      // A disabled group is skipped entirely, so its ignore-parents flag does not stop the walk
      // either.
      if (!g->IsEnabled()) continue;
      if (!f(*g) || g->IgnoreParentGroups()) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
  float a = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // Alphas of 0.5 on the object and 0.5 on its parent give 0.25.
    a *= g.GetAlpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    if (!g.IsInteractable()) ok = false;
    // One refusal settles the answer, so the walk ends there.
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    if (!g.BlocksRaycasts()) ok = false;
    return ok;
  });
  return ok;
}

}  // namespace engine
