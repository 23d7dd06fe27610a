// The interface authoring pass: fonts by name with the texts out of the click targets, click targets
// only where a button is, the images' mesh mode and placeholder sprites, transparent culling, and a
// root that is itself left alone.
#include <gtest/gtest.h>

#include "devtools/developer/AutoUIUpdates.h"
#include "frontend/GromButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

namespace {

// Builds a small screen whose root carries both an image and the tool, then runs the tool's passes
// one at a time. Each test hangs objects under the root, calls a pass with the root as its
// argument and reads the components back. The root's own image serves as the control, because the
// passes are meant for descendants. The engine is reset before and after each test, so no objects
// carry over.
class AutoUIUpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    root = engine::GameObject::Create("Screen");
    root->AddComponent<engine::Image>();
    tool = root->AddComponent<AutoUIUpdates>();
    tool->FontMedium = "Medium";
    tool->FontBold = "Bold";
    tool->FontLight = "Light";
    tool->FontItalic = "Italic";
  }
  void TearDown() override { engine::Engine::Reset(); }
  // A null parent stands for the root, so calls can be nested to build deeper levels.
  engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent ? &parent->GetTransform() : &root->GetTransform());
  }
  engine::GameObject* root = nullptr;
  AutoUIUpdates* tool = nullptr;
};

TEST_F(AutoUIUpdatesTest, FontsFollowTheNamesAndTextsStopTakingClicks) {
  struct Row {
    const char* Name;
    const char* Font;
  };
  // The first row has its mark in the middle of the name, so looking only at the ending would miss
  // it. "Count" has no mark and falls back to the medium font.
  const Row rows[] = {{"Title_B_Shadow", "Bold"}, {"Label_I", "Italic"}, {"Count", "Medium"}, {"Hint_L", "Light"}};
  engine::GameObject* nested = Under(nullptr, "Group");
  std::vector<engine::Text*> texts;
  for (const Row& row : rows) texts.push_back(Under(nested, row.Name)->AddComponent<engine::Text>());
  // The test never sets ParentObject; the component has taken its own object by the time it is
  // read.
  EXPECT_EQ(tool->ParentObject, root);  // none given: its own object
  tool->TextFontUpdate(tool->ParentObject);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    EXPECT_EQ(texts[i]->GetFont(), rows[i].Font);
    EXPECT_FALSE(texts[i]->RaycastTarget());
  }
  tool->TextFontUpdate(nullptr);  // no root: nothing
}

TEST_F(AutoUIUpdatesTest, OnlyAButtonsOwnImageTakesClicks) {
  engine::GameObject* buttonObject = Under(nullptr, "PlayButton");
  auto* buttonImage = buttonObject->AddComponent<engine::Image>();
  buttonObject->AddComponent<GromButton>();
  // The icon is a child of the button's object but has no button itself, so being inside a button
  // does not make an image a click target.
  auto* icon = Under(buttonObject, "Icon")->AddComponent<engine::Image>();
  tool->RaycastUpdate(root);
  EXPECT_TRUE(buttonImage->RaycastTarget());
  EXPECT_FALSE(icon->RaycastTarget());
  EXPECT_TRUE(root->GetComponent<engine::Image>()->RaycastTarget()) << "the root is left as it is";
}

TEST_F(AutoUIUpdatesTest, MeshModePlaceholdersAndCullingReachEveryDescendantButTheRoot) {
  auto* empty = Under(Under(nullptr, "Frame"), "Empty")->AddComponent<engine::Image>();
  auto* drawn = Under(nullptr, "Drawn")->AddComponent<engine::Image>();
  drawn->SetSprite("stripe");
  auto* text = Under(nullptr, "Count")->AddComponent<engine::Text>();
  // With no placeholder name the pass must not touch any image. The empty one would otherwise lose
  // its alpha without gaining a sprite.
  tool->ImageNoneSprite(root);  // no placeholder set: nothing
  EXPECT_EQ(empty->GetSprite(), "");
  tool->None = "none";
  tool->IsSpriteMesh = true;
  tool->ImageNoneSprite(root);
  tool->SpriteMeshUpdate(root);
  tool->CullUpdate(root);
  EXPECT_EQ(empty->GetSprite(), "none");
  // An image that receives the placeholder is also made fully transparent, while the one that
  // already had a sprite keeps both its sprite and its alpha of 1.
  EXPECT_FLOAT_EQ(empty->GetAlpha(), 0);
  EXPECT_EQ(drawn->GetSprite(), "stripe");
  EXPECT_FLOAT_EQ(drawn->GetAlpha(), 1);
  EXPECT_TRUE(empty->UseSpriteMesh() && drawn->UseSpriteMesh());
  // Culling applies to the text as well as to the images, unlike the mesh mode, which is checked
  // on images alone.
  EXPECT_TRUE(empty->CullTransparentMesh() && drawn->CullTransparentMesh() && text->CullTransparentMesh());
  const engine::Image* own = root->GetComponent<engine::Image>();
  EXPECT_FALSE(own->UseSpriteMesh() || own->CullTransparentMesh());
  EXPECT_EQ(own->GetSprite(), "");
}

}  // namespace
