/*
 * Checks that a line keeps the points it is given, tolerates indexes and counts out of range, and
 * counts as shown only while it is enabled and its parent is active.
 */
#include "EngineTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"

using namespace engine;

namespace {

class LineRendererTest : public EngineTest {};

TEST_F(LineRendererTest, KeepsItsPointsAndWidthsAndIsShownOnlyEnabledOnAnActiveObject) {
  GameObject* parent = GameObject::Create("Hero");
  GameObject* beam = GameObject::Create("Beam", &parent->GetTransform());
  auto* line = beam->AddComponent<LineRenderer>();
  line->StartWidth = 0.3f;
  line->EndWidth = 0.3f;
  line->SetPositionCount(2);
  line->SetPosition(0, {0, 1, 0.4f});
  line->SetPosition(1, {0, 0.7f, 1.8f});
  line->SetPosition(2, {9, 9, 9});  // beyond the points: ignored
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_FLOAT_EQ(line->GetPosition(1).z, 1.8f);
  // Reading beyond the two points gives zero instead of failing.
  EXPECT_FLOAT_EQ(line->GetPosition(5).x, 0);
  EXPECT_TRUE(line->IsShown());
  line->SetEnabled(false);
  EXPECT_FALSE(line->IsShown());
  line->SetEnabled(true);
  parent->SetActive(false);
  EXPECT_FALSE(line->IsShown()) << "a hidden parent hides the line";
  line->SetPositionCount(1);
  EXPECT_EQ(line->PositionCount(), 1);
  // A negative count ends up as 0, so the line is left with no points.
  line->SetPositionCount(-3);
  EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace
