/*
 * Helps prepare content: it copies records to the clipboard as JSON, reads a reward path back from
 * JSON, and changes sizes or materials of the objects below a parent. The record copies all go
 * through CopyJson. The two scene tools share the recursive walk ForEachBelow and hand it a
 * callback that counts its changes. QMirror registers its newest instance in a file-level pointer,
 * through which other code reaches it.
 */
#include "devtools/developer/AuthoringTools.h"

#include <functional>

#include "common/ClipboardExtension.h"
#include "common/Utilities.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace AuthoringTools {

namespace {

template <class T>
std::string CopyJson(const T& record) {
  // The text is returned as well as copied, so a caller can use it without reading the clipboard.
  std::string text = Utilities::GetConvertJson(record);
  ClipboardExtension::CopyToClipboard(text);
  return text;
}

// Every object below `parent` (not itself), depth first.
void ForEachBelow(engine::Transform& parent, const std::function<void(engine::GameObject&)>& visit) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    if (!child) continue;
    visit(child->GetGameObject());
    ForEachBelow(*child, visit);
  }
}

QMirror* g_instance = nullptr;

}  // namespace

std::string CreatePathReward::CopyToClipboard() const { return _rewardPath.CopyShopContentJSON(); }

bool CreatePathReward::ConvertJson() {
  // Read into a separate record first, so that a failed read cannot leave _rewardPath half filled.
  RewardPath parsed;
  if (!engine::json::FromJsonText(_rewardJson, parsed, "Reward path")) {
    engine::Debug::LogWarning("CreatePathReward: the text is not a reward path; the path is kept");
    return false;
  }
  _rewardPath = std::move(parsed);
  return true;
}

QMirror::QMirror() { g_instance = this; }
QMirror::~QMirror() {
  // An older instance destroyed after a newer one was made must not clear the newer one's pointer.
  if (g_instance == this) g_instance = nullptr;
}
QMirror* QMirror::Instance() { return g_instance; }

void QMirror::Random() {
  for (engine::MaterialProperties& m : materials) {
    m.SetFloat("Horizontal", engine::Random::Range(-1.0f, 3.0f));
    m.SetFloat("Vertical", engine::Random::Range(-1.0f, 3.0f));
    // The channels are drawn into variables first because C++ does not fix the order in which
    // function arguments are evaluated. This way a given seed yields the same colour everywhere.
    float r = engine::Random::Range(0.0f, 1.0f), g = engine::Random::Range(0.0f, 1.0f);
    float b = engine::Random::Range(0.0f, 1.0f), a = engine::Random::Range(0.0f, 1.0f);
    m.SetColor("_Color", engine::Color(r, g, b, a));
  }
}

int AutoScaleUIMaterialUpdate(float scale, engine::GameObject& parent) {
  int changed = 0;
  ForEachBelow(parent.GetTransform(), [&](engine::GameObject& go) {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vector2 s = rect->GetSizeDelta();
    // The factor applies to the current size, so repeated runs compound: a width of 100 at scale
    // 0.5 becomes 50, then 25.
    rect->SetSizeDelta({s.x * scale, s.y * scale});
    ++changed;
  });
  return changed;
}

int AutoMaterialUpdate::MaterialUpdate() {
  if (!ParentObject) return 0;
  int changed = 0;
  ForEachBelow(ParentObject->GetTransform(), [&](engine::GameObject& go) {
    for (engine::Renderer* r : go.GetComponents<engine::Renderer>()) {
      if (!dynamic_cast<engine::MeshRenderer*>(r) && !dynamic_cast<engine::SkinnedMeshRenderer*>(r)) continue;
      // The match is case-sensitive and looks at the object's own name, not its parent's.
      r->SetMaterial(go.GetName().find("Face") != std::string::npos ? _eyeMaterial : _material);
      ++changed;
    }
  });
  return changed;
}

void AutoMaterialUpdate::Reset(engine::GameObject& own) {
  if (!ParentObject) ParentObject = &own;
}

}  // namespace AuthoringTools

std::string WheelData::CopyShopContentJSON() const { return AuthoringTools::CopyJson(*this); }
std::string PiggyWheelData::CopyShopContentJSON() const { return AuthoringTools::CopyJson(*this); }
std::string RewardPath::CopyShopContentJSON() const { return AuthoringTools::CopyJson(*this); }
