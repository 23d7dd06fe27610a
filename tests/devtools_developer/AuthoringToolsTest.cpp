// The authoring tools: a reward path copied out and read back is the same path, bad text keeps the
// old one; the material rule by renderer kind and name; the mirror's random ranges.
#include <gtest/gtest.h>

#include <string>

#include "common/ClipboardExtension.h"
#include "common/Utilities.h"
#include "devtools/developer/AuthoringTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "remote/PiggyWheelData.h"
#include "remote/WheelData.h"

namespace {

// Builds the reward path that the copy tests share, with a filled step between two default ones.
// The tests send records out as JSON and read them back, comparing the JSON text of both sides
// instead of each field. The material test works on a small object tree and the mirror test on a
// fixed seed. Neither uses a fixture, so what they need from the engine they set up themselves.
RewardPath SamplePath() {
  RewardPath path;
  path.SeasonId = 4;
  path.RoadValues = {0, 30, 75};
  SingleRewardContent step;
  step.Name = "Step 2";
  step.Reward = {SingleReward{Enums::RewardType::Gold, 100, 100, 0},
                 SingleReward{Enums::RewardType::CharacterToken, 5, 5, 7}};
  path.PathRewards = {SingleRewardContent{}, step, SingleRewardContent{}};
  return path;
}

TEST(AuthoringToolsTest, ARewardPathCopiedAndReadBackIsTheSamePathAndBadTextKeepsTheOldOne) {
  AuthoringTools::CreatePathReward tool;
  tool._rewardPath = SamplePath();
  const std::string copied = tool.CopyToClipboard();
  EXPECT_EQ(ClipboardExtension::ClipboardText(), copied);
  AuthoringTools::CreatePathReward back;
  back._rewardJson = copied;
  ASSERT_TRUE(back.ConvertJson());
  // Turning the path that was read back into JSON again must give the very same text, which covers
  // every field the JSON carries. The checks after it confirm that the text really holds the three
  // steps and the reward with id 7.
  EXPECT_EQ(Utilities::GetConvertJson(back._rewardPath), copied);
  EXPECT_EQ(back._rewardPath.GetStepCount(), 3);
  ASSERT_NE(back._rewardPath.GetPathReward(1), nullptr);
  EXPECT_EQ(back._rewardPath.GetPathReward(1)->Reward[1].RewardID, 7);
  // The texts fail in different ways: nothing at all, an array left open, a complete array and a
  // complete string where an object is needed, and an object cut off in the middle. All go through
  // the same tool in turn, so the good path has to survive every one of them.
  for (const char* bad : {"", "[1", "[1, 2]", "\"text\"", "{\"RoadValues\": [1,"}) {
    SCOPED_TRACE(bad);
    back._rewardJson = bad;
    EXPECT_FALSE(back.ConvertJson());
    EXPECT_EQ(Utilities::GetConvertJson(back._rewardPath), copied) << "the old path is kept";
  }
}

// Each record's copy is the text the remote configuration reader reads back as the same record.
template <class T>
void ExpectCopiedAndReadBack(const T& record, const std::string& mark) {
  // A known text goes into the clipboard first, so the comparison below cannot pass on something
  // left there by an earlier copy.
  ClipboardExtension::CopyToClipboard("before");
  const std::string copied = record.CopyShopContentJSON();
  EXPECT_EQ(ClipboardExtension::ClipboardText(), copied);
  // The mark is a value set only in the sample, such as 57 among the wheel rewards. Finding it
  // shows that the copy holds this record's data and not a default record.
  EXPECT_NE(copied.find(mark), std::string::npos) << copied;
  auto parsed = engine::json::Parse(copied);
  ASSERT_TRUE(parsed.has_value()) << copied;
  T back;
  ASSERT_TRUE(engine::json::ReadValue(*parsed, back)) << copied;
  EXPECT_EQ(Utilities::GetConvertJson(back), copied);
}

TEST(AuthoringToolsTest, WheelRecordsAndPathsCopyTheirOwnJson) {
  WheelData wheels;
  SingleWheelData grom;
  grom.WheelType = Enums::WheelType::MegaUltimate;
  grom.WheelRewards = {2, 3, 57};
  grom.Probabilities = {0.5f, 0.25f, 0.25f};
  grom.ManuelGainRewardIndexes = {2};
  wheels.Data = {SingleWheelData{}, grom};
  PiggyWheelData piggy;
  piggy.WheelRewards = {PiggyBankInventoryType::Hammer, PiggyBankInventoryType::Flash};
  piggy.RotateCount = 913;
  {
    SCOPED_TRACE("WheelData");
    ExpectCopiedAndReadBack(wheels, "57");
  }
  {
    SCOPED_TRACE("PiggyWheelData");
    ExpectCopiedAndReadBack(piggy, "913");
  }
  {
    SCOPED_TRACE("RewardPath");
    ExpectCopiedAndReadBack(SamplePath(), "75");
  }
}

TEST(AuthoringToolsTest, MeshesTakeTheMaterialAndFacesTheEyeMaterial) {
  engine::Engine::Reset();
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  engine::GameObject* body = engine::GameObject::Create("Body", &hero->GetTransform());
  engine::GameObject* face = engine::GameObject::Create("Face_L", &body->GetTransform());
  engine::GameObject* glow = engine::GameObject::Create("FaceGlow", &hero->GetTransform());
  auto* bodyMesh = body->AddComponent<engine::SkinnedMeshRenderer>();
  auto* faceMesh = face->AddComponent<engine::MeshRenderer>();
  // A plain Renderer is neither of the two mesh kinds. Its object is named "FaceGlow", so it also
  // shows that a matching name is not enough to get the eye material.
  auto* glowSprite = glow->AddComponent<engine::Renderer>();
  AuthoringTools::AutoMaterialUpdate tool;
  tool.Reset(*hero);
  EXPECT_EQ(tool.ParentObject, hero);
  tool._material.Name = "Skin";
  tool._eyeMaterial.Name = "Eye";
  // The result counts the renderers that were given a material: the body and the face, but not the
  // glow.
  EXPECT_EQ(tool.MaterialUpdate(), 2);
  EXPECT_EQ(bodyMesh->GetMaterial().Name, "Skin");
  EXPECT_EQ(faceMesh->GetMaterial().Name, "Eye") << "a \"Face\" mesh at any depth";
  EXPECT_EQ(glowSprite->GetMaterial().Name, "") << "not a mesh: left alone";
  engine::Engine::Reset();
}

TEST(AuthoringToolsTest, TheMirrorDrawsItsValuesWithinTheirRangesOnTheSeededRandom) {
  auto draw = [] {
    // Seeding inside the lambda starts both draws from the same state, which the equality check at
    // the end relies on.
    engine::Random::InitState(7);
    AuthoringTools::QMirror mirror;
    mirror.materials.resize(20);
    mirror.Random();
    return mirror.materials;
  };
  auto first = draw();
  for (const engine::MaterialProperties& m : first) {
    EXPECT_GE(m.GetFloat("Horizontal"), -1.0f);
    EXPECT_LE(m.GetFloat("Horizontal"), 3.0f);
    EXPECT_GE(m.GetFloat("Vertical"), -1.0f);
    EXPECT_LE(m.GetFloat("Vertical"), 3.0f);
    engine::Color c = m.GetColor("_Color");
    for (float v : {c.r, c.g, c.b, c.a}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  EXPECT_EQ(draw(), first) << "the same seed draws the same values";
  // Two neighbouring entries must differ, so one set of values drawn once and copied to all 20
  // would fail here.
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
