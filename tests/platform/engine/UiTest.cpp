/*
 * Checks the UI components through their public calls: when a button accepts a click, how value
 * controls clamp and report changes, how a rectangle follows its anchors, which camera counts as
 * the main one, and how group alpha reaches a label. Most checks read the result straight after a
 * setter, without a frame in between; only the billboard needs an engine step to take up the
 * camera's rotation.
 */
#include "EngineTest.h"
#include "platform/engine/Billboard.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class UiTestF : public EngineTest {};

TEST_F(UiTestF, ButtonsReactOnlyWhenInteractableActiveAndNotBlockedByAGroup) {
  auto* panel = GameObject::Create("UIPanel");
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* go = GameObject::Create("PlayButton", &panel->GetTransform());
  auto* b = go->AddComponent<Button>();
  int clicks = 0;
  auto sub = b->OnClick.Subscribe([&] { ++clicks; });
  // Set blocks the button in one way and Undo lifts it again, so each case starts from a button
  // that works and a failure points to that one cause.
  struct Case {
    const char* Name;
    std::function<void()> Set, Undo;
  } cases[] = {
      {"not interactable", [&] { b->SetInteractable(false); }, [&] { b->SetInteractable(true); }},
      {"object inactive", [&] { go->SetActive(false); }, [&] { go->SetActive(true); }},
      {"parent inactive", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }},
      {"component disabled", [&] { b->SetEnabled(false); }, [&] { b->SetEnabled(true); }},
      {"group off", [&] { group->SetInteractable(false); }, [&] { group->SetInteractable(true); }},
  };
  EXPECT_TRUE(b->Click());
  for (auto& c : cases) {
    c.Set();
    EXPECT_FALSE(b->Click()) << c.Name;
    c.Undo();
    EXPECT_TRUE(b->Click()) << c.Name;
  }
  // One click before the loop and one after each of the five Undo calls; the blocked clicks must
  // not reach the subscriber.
  EXPECT_EQ(clicks, 6);
  // A group that ignores its parents shields its subtree from theirs.
  group->SetInteractable(false);
  auto* inner = go->AddComponent<CanvasGroup>();
  inner->SetIgnoreParentGroups(true);
  EXPECT_TRUE(b->Click());
}

TEST_F(UiTestF, ValueControlsClampAndNotifyOnlyOnChange) {
  auto* go = GameObject::Create("Settings");
  auto* slider = go->AddComponent<Slider>();
  std::vector<float> values;
  auto s1 = slider->OnValueChanged.Subscribe([&](float v) { values.push_back(v); });
  slider->SetRange(0, 10);
  slider->SetValue(4);
  slider->SetValue(4);
  slider->SetValue(25);
  slider->SetWholeNumbers(true);
  slider->SetValue(2.6f);
  // The second 4 changes nothing and is not reported, 25 is clamped to 10, and 2.6 is rounded to
  // 3. Switching to whole numbers reports nothing, as 10 is whole already.
  EXPECT_EQ(values, (std::vector<float>{4, 10, 3}));
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.3f);

  auto* toggle = go->AddComponent<Toggle>();
  std::vector<bool> flips;
  auto s2 = toggle->OnValueChanged.Subscribe([&](bool v) { flips.push_back(v); });
  toggle->Click();
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  toggle->Click();
  // The toggle starts off. The first click turns it on, setting it on again is no change, and the
  // silent call turns it off unreported, so the second click reports true once more.
  EXPECT_EQ(flips, (std::vector<bool>{true, true}));

  auto* field = go->AddComponent<InputField>();
  field->SetCharacterLimit(4);
  std::vector<std::string> ended;
  auto s3 = field->OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
  EXPECT_TRUE(field->Submit("h\xC3\xA9llo"));  // "héllo": 4 characters, not 4 bytes
  // The accented letter takes two bytes, so the four characters kept are five bytes long. A limit
  // counted in bytes would have dropped one more letter.
  EXPECT_EQ(field->GetText(), "h\xC3\xA9ll");
  field->SetInteractable(false);
  EXPECT_FALSE(field->Submit("x"));
  EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9ll"});

  auto* scroll = go->AddComponent<ScrollRect>();
  scroll->SetVerticalNormalizedPosition(1.7f);
  EXPECT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_EQ(scroll->GetNormalizedPosition(), (Vector2{0, 0.25f}));

  auto* image = go->AddComponent<Image>();
  image->SetFillAmount(1.4f);
  EXPECT_EQ(image->GetFillAmount(), 1.0f);
}

TEST_F(UiTestF, RectAnchorsPivotAndSizes) {
  auto* root = GameObject::Create("Canvas");
  auto* rootRect = root->AddComponent<RectTransform>();
  rootRect->SetSizeDelta({1080, 1920});
  auto* child = GameObject::Create("Bar", &root->GetTransform());
  auto* rect = child->AddComponent<RectTransform>();
  // Stretched across the top edge, 20 units shorter than the parent, 100 high.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetSizeDelta({-20, 100});
  rect->SetAnchoredPosition({0, -10});
  // The size is the parent's size times the anchor span, plus the size delta: 1080 * 1 - 20 = 1060
  // wide and 1920 * 0 + 100 = 100 high.
  EXPECT_EQ(rect->GetSize(), (Vector2{1060, 100}));
  // The pivot sits 10 below the parent's top edge (parent pivot at its centre).
  EXPECT_EQ(child->GetTransform().GetLocalPosition(), (Vector3{0, 950, 0}));
  rect->SetWidth(500);
  // The anchors still span the parent's full width, so the wanted width is stored as a difference:
  // 500 - 1080 = -580.
  EXPECT_EQ(rect->GetSizeDelta().x, 500 - 1080);
  EXPECT_EQ(rect->Width(), 500);
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{0, -10}));  // kept through anchor changes
}

TEST_F(UiTestF, MainCameraBillboardsAndScreenPoints) {
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  auto* other = GameObject::Create("PlayerCamera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_EQ(Camera::AllCameras().size(), 2u);
  cam->SetEnabled(false);
  // With the tagged camera disabled there is no main camera; the untagged one does not take its
  // place.
  EXPECT_EQ(Camera::Main(), nullptr);
  cam->SetEnabled(true);
  other->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::AllCameras().size(), 1u);

  camGo->GetTransform().SetPosition({0, 10, -10});
  camGo->GetTransform().SetEulerAngles({45, 0, 0});
  auto* bar = GameObject::Create("HealthBar");
  bar->AddComponent<Billboard>();
  Engine::Step();
  EXPECT_LT(Quaternion::Angle(bar->GetTransform().GetRotation(), camGo->GetTransform().GetRotation()), 1e-3f);

  Screen::SetResolution(1000, 2000, true);
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5);
  // A point straight ahead of the camera lands in the middle of the 1000 by 2000 screen, and its z
  // is the distance along the view direction, here 3.
  Vector3 centre = cam->WorldToScreenPoint(camGo->GetTransform().GetPosition() + camGo->GetTransform().Forward() * 3);
  EXPECT_NEAR(centre.x, 500, 1e-3f);
  EXPECT_NEAR(centre.y, 1000, 1e-3f);
  EXPECT_NEAR(centre.z, 3, 1e-4f);
  Vector3 top = cam->WorldToScreenPoint(camGo->GetTransform().GetPosition() + camGo->GetTransform().Forward() * 3 +
                                        camGo->GetTransform().Up() * 5);
  // The orthographic size is half the height of the view, so 5 units up from the centre is the top
  // edge, at 2000.
  EXPECT_NEAR(top.y, 2000, 1e-2f);
  EXPECT_FALSE(Screen::SetResolution(0, 10, true));
  // A width of 0 is refused and the earlier resolution stays in force.
  EXPECT_EQ(Screen::Width(), 1000);
}

TEST_F(UiTestF, TextAndImageAlphaUnderGroups) {
  auto* panel = GameObject::Create("Panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* label = GameObject::Create("Label", &panel->GetTransform())->AddComponent<Text>();
  label->SetText("<color=#F8CF8B>5</color>");
  label->SetColor({1, 1, 1, 0.5f});
  group->SetAlpha(0.5f);
  // The label's own alpha and the group's multiply: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(label->VisibleAlpha(), 0.25f);
  EXPECT_EQ(label->GetText(), "<color=#F8CF8B>5</color>");
  group->SetAlpha(3);
  EXPECT_EQ(group->GetAlpha(), 1.0f);
}

}  // namespace
