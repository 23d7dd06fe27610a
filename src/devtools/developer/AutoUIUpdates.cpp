/*
 * Applies bulk settings to the UI elements below a given parent, such as fonts, raycast targets
 * and culling. Each update passes a callback to the shared walk Visit, which hands it one
 * descendant at a time, and the callback skips objects that lack the component it needs. A null
 * parent leaves everything unchanged.
 */
#include "devtools/developer/AutoUIUpdates.h"

#include <functional>

#include "frontend/GromButton.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace {

// Every descendant of the root, each before its children; not the root.
void Visit(engine::GameObject* root, const std::function<void(engine::GameObject&)>& fn) {
  if (!root) return;
  for (engine::Transform* child : root->GetTransform().Children()) {
    fn(child->GetGameObject());
    Visit(&child->GetGameObject(), fn);
  }
}

}  // namespace

std::string AutoUIUpdates::FontFor(const std::string& objectName) const {
  // The first match wins, so "Title_B_L" gets the bold font. A mark counts anywhere in the name,
  // so "Text_Info" gets the italic one through "_I".
  if (objectName.find("_B") != std::string::npos) return FontBold;
  if (objectName.find("_L") != std::string::npos) return FontLight;
  if (objectName.find("_I") != std::string::npos) return FontItalic;
  return FontMedium;
}

void AutoUIUpdates::Reset() {
  if (!ParentObject) ParentObject = &GetGameObject();
}

void AutoUIUpdates::TextFontUpdate(engine::GameObject* parent) const {
  Visit(parent, [this](engine::GameObject& object) {
    if (auto* text = object.GetComponent<engine::Text>()) {
      text->SetFont(FontFor(object.GetName()));
      text->SetRaycastTarget(false);
    }
  });
}

void AutoUIUpdates::RaycastUpdate(engine::GameObject* parent) const {
  Visit(parent, [](engine::GameObject& object) {
    // An image stays a raycast target only if its own object has a GromButton; one on a child of
    // the button is switched off.
    if (auto* image = object.GetComponent<engine::Image>())
      image->SetRaycastTarget(object.GetComponent<GromButton>() != nullptr);
  });
}

void AutoUIUpdates::SpriteMeshUpdate(engine::GameObject* parent) const {
  Visit(parent, [this](engine::GameObject& object) {
    if (auto* image = object.GetComponent<engine::Image>()) image->SetUseSpriteMesh(IsSpriteMesh);
  });
}

void AutoUIUpdates::ImageNoneSprite(engine::GameObject* parent) const {
  // Without a placeholder sprite the walk would only turn images without a sprite transparent.
  if (None.empty()) return;
  Visit(parent, [this](engine::GameObject& object) {
    auto* image = object.GetComponent<engine::Image>();
    // Images that have a sprite keep it, so a second run changes nothing.
    if (!image || !image->GetSprite().empty()) return;
    image->SetSprite(None);
    image->SetColor({1, 1, 1, 0});  // present, invisible
  });
}

void AutoUIUpdates::CullUpdate(engine::GameObject* parent) const {
  // Every drawable element has its canvas renderer.
  Visit(parent, [](engine::GameObject& object) {
    for (auto* graphic : object.GetComponents<engine::Graphic>()) graphic->SetCullTransparentMesh(true);
  });
}

void AutoUIUpdates::FindBadSprites(engine::GameObject* parent) const {
  Visit(parent, [](engine::GameObject&) {});
}
