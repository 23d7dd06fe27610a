#pragma once
// The interface authoring pass, run by hand on a hierarchy while its screens are built (a debug
// action starts it), never during play: fonts by the objects' names, click targets only on buttons,
// the images' mesh mode, placeholder sprites and transparent culling. Each operation visits every
// descendant of the root it is given, depth first, each object before its children; the root
// itself is left as it is, and no root changes nothing.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class AutoUIUpdates : public engine::Component {
 public:
  engine::GameObject* ParentObject = nullptr;  // the hierarchy treated; the component's own object when none
  std::string None;                            // placeholder sprite; empty: ImageNoneSprite does nothing
  std::string FontMedium, FontBold, FontLight, FontItalic;
  bool IsSpriteMesh = false;
  std::vector<engine::GameObject*> BadSprites;  // nothing fills it

  // "_B" bold, else "_L" light, else "_I" italic, else medium.
  std::string FontFor(const std::string& objectName) const;

  // As the authoring tool's reset does: an empty ParentObject becomes the own object.
  void Reset();
  void TextFontUpdate(engine::GameObject* parent) const;
  void RaycastUpdate(engine::GameObject* parent) const;
  void SpriteMeshUpdate(engine::GameObject* parent) const;
  void ImageNoneSprite(engine::GameObject* parent) const;
  void CullUpdate(engine::GameObject* parent) const;
  // Walks the hierarchy; changes nothing.
  void FindBadSprites(engine::GameObject* parent) const;

 protected:
  void Awake() override { Reset(); }
};
