// `game tools NAME` runs one authoring tool and prints what it changed (developer build only; a
// release build says the tools are not in it, exit 2):
//   wheel-json, piggy-wheel-json   the testing remote record's JSON, put on the clipboard
//   path-json                      the testing trophy road's JSON, put on the clipboard
//   path-from-json --json TEXT     a reward path read back from TEXT (bad text keeps the old path)
//   qmirror                        random mirror settings for two materials (on --seed)
//   auto-scale-ui --scale S        a small UI tree's rectangles scaled
//   auto-material                  a hero's meshes given the material, "Face" meshes the eye material
//   auto-ui                        a small screen brought into line by AutoUIUpdates (fonts, click
//                                  targets, mesh mode, placeholder sprites, culling)
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"

#if GAME_DEVELOPER_BUILD
#include <fstream>
#include <functional>
#include <iterator>

#include "common/ClipboardExtension.h"
#include "devtools/developer/AuthoringTools.h"
#include "devtools/developer/AutoUIUpdates.h"
#include "frontend/GromButton.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Json.h"
#include "platform/engine/MaterialProperties.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#endif

namespace {

// Takes the tool's name from the first word and the options from the rest, boots the game as far
// as its content, runs the one matching branch and shuts down. The JSON tools get their input
// through TestingRecord, from the content folder, while the interface and material tools build a
// small object tree in code, run the tool on it and print the outcome. The options and their table
// are compiled in both builds because the registration at the end names them; outside a developer
// build a stub takes the place of RunTools.
struct Options {
  std::string Tool;
  std::string Json;
  float Scale = 2;
  int Seed = 1;
  BootSpec Boot;
};

// One table serves every tool, so an option that a tool has no use for is accepted and ignored, as
// --scale is with qmirror.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Line(
      "  wheel-json | piggy-wheel-json | path-json | path-from-json | qmirror | auto-scale-ui | auto-material | "
      "auto-ui");
  t.Text("--json", "TEXT", "the reward path's JSON (path-from-json)",
         [&o](const std::string& v) -> std::string {
           o.Json = v;
           return "";
         })
      .Text("--scale", "S", "the factor of auto-scale-ui (2)",
            [&o](const std::string& v) -> std::string {
              double d = 0;
              // The number is parsed into a local first, so a bad text leaves the default factor
              // of 2 untouched. Only the format is checked here, not the range.
              if (!engine::TryParseDouble(v, d)) return "--scale takes a number";
              o.Scale = static_cast<float>(d);
              return "";
            })
      .Int("--seed", "N", "the random numbers' seed (1)", [&o](int n) {
        o.Seed = n;
        return "";
      });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

#if GAME_DEVELOPER_BUILD

// A file that cannot be opened reads as empty text instead of throwing. Text that does not parse,
// a root that is not an object and an absent key all end as nullopt, so callers need only one
// check.
std::optional<engine::Json> TestingRecord(const char* key) {
  std::ifstream in(engine::Application::ContentPath() / "remote_config" / "testing.json", std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them C++ reads this line
  // as the declaration of a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto all = engine::json::Parse(text);
  if (!all || !all->is_object() || !all->contains(key)) return std::nullopt;
  return (*all)[key];
}

// T must be readable by ReadValue and have a CopyShopContentJSON that returns the text it copied.
template <class T>
int CopyRecord(const char* key) {
  auto j = TestingRecord(key);
  T record;
  // The order of the test matters: j is dereferenced only once it is known to hold a value.
  if (!j || !engine::json::ReadValue(*j, record)) {
    std::fprintf(stderr, "game tools: the testing remote configuration has no readable \"%s\"\n", key);
    return 1;
  }
  std::string text = record.CopyShopContentJSON();
  // The size comes from the returned text but the content is read back from the clipboard, so the
  // output shows what really arrived there.
  std::printf("Clipboard (%zu bytes): %s\n", text.size(), ClipboardExtension::ClipboardText().c_str());
  return 0;
}

void PrintMaterial(const engine::MaterialProperties& m) {
  engine::Color c = m.GetColor("_Color");
  std::printf("  %s: Horizontal %s, Vertical %s, _Color (%s, %s, %s, %s)\n", m.Name.c_str(),
              engine::ShortestText(m.GetFloat("Horizontal")).c_str(),
              engine::ShortestText(m.GetFloat("Vertical")).c_str(), engine::ShortestText(c.r).c_str(),
              engine::ShortestText(c.g).c_str(), engine::ShortestText(c.b).c_str(), engine::ShortestText(c.a).c_str());
}

// One object's interface state, as the pass may change it.
std::string UiState(engine::GameObject& go) {
  // The text doubles as a snapshot: RunAutoUi compares two of them to decide whether an object
  // changed. A property not written here can change without being counted, and an object with
  // neither component gives empty text both times.
  std::string out;
  auto flag = [](bool on) { return on ? "yes" : "no"; };
  if (auto* text = go.GetComponent<engine::Text>())
    out += "text font \"" + text->GetFont() + "\", clicks " + flag(text->RaycastTarget()) + ", cull " +
           flag(text->CullTransparentMesh());
  if (auto* image = go.GetComponent<engine::Image>())
    out += "image sprite \"" + image->GetSprite() + "\", clicks " + flag(image->RaycastTarget()) + ", mesh " +
           flag(image->UseSpriteMesh()) + ", cull " + flag(image->CullTransparentMesh());
  return out;
}

// Visits a parent before its children, depth first. RunAutoUi relies on two walks of the same tree
// giving the same order.
void Walk(engine::GameObject& root, const std::function<void(engine::GameObject&, int)>& fn, int depth = 0) {
  fn(root, depth);
  for (engine::Transform* child : root.GetTransform().Children()) Walk(child->GetGameObject(), fn, depth + 1);
}

int RunAutoUi() {
  engine::GameObject* screen = engine::GameObject::Create("ShopScreen");
  screen->AddComponent<engine::Image>()->SetSprite("Frame");
  auto* tool = screen->AddComponent<AutoUIUpdates>();
  // Each font slot gets a different name, so the printed state tells which slot a text was given.
  tool->FontMedium = "Font_Medium";
  tool->FontBold = "Font_Bold";
  tool->FontLight = "Font_Light";
  tool->FontItalic = "Font_Italic";
  tool->None = "None";
  tool->IsSpriteMesh = true;
  auto add = [](engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, &parent->GetTransform());
  };
  add(screen, "Title_B")->AddComponent<engine::Text>();
  add(screen, "Hint_I")->AddComponent<engine::Text>();
  engine::GameObject* buy = add(screen, "BuyButton");
  buy->AddComponent<engine::Image>()->SetSprite("ButtonGreen");
  buy->AddComponent<GromButton>();
  add(buy, "Price_L")->AddComponent<engine::Text>();
  // No sprite is set here, unlike on the frame and the button, so the tree holds images both with
  // and without an assigned one.
  add(screen, "Icon")->AddComponent<engine::Image>();

  // The state is captured before the first pass runs, one entry per object in walk order.
  std::vector<std::string> before;
  Walk(*screen, [&](engine::GameObject& go, int) { before.push_back(UiState(go)); });
  tool->TextFontUpdate(tool->ParentObject);
  tool->RaycastUpdate(tool->ParentObject);
  tool->SpriteMeshUpdate(tool->ParentObject);
  tool->ImageNoneSprite(tool->ParentObject);
  tool->CullUpdate(tool->ParentObject);
  tool->FindBadSprites(tool->ParentObject);
  size_t i = 0;
  int changed = 0;
  std::printf("AutoUIUpdates on \"%s\":\n", screen->GetName().c_str());
  Walk(*screen, [&](engine::GameObject& go, int depth) {
    const std::string now = UiState(go);
    // Snapshots are matched by position, not by name, so the passes must leave the number and
    // order of objects as they were. For example, entry 0 is the screen itself, which Walk visits
    // first.
    const std::string& was = before[i++];
    // Two spaces per level plus two for the heading: the price text at depth 2 is indented by six.
    std::string indent(static_cast<size_t>(2 * depth + 2), ' ');
    if (now == was) {
      std::printf("%s%s: %s (unchanged)\n", indent.c_str(), go.GetName().c_str(), now.c_str());
    } else {
      ++changed;
      std::printf("%s%s: %s -> %s\n", indent.c_str(), go.GetName().c_str(), was.c_str(), now.c_str());
    }
  });
  std::printf("Objects changed: %d\n", changed);
  return 0;
}

int RunTools(const std::vector<std::string>& args) {
  Options o;
  CommandArgs in("tools", args);
  // The name is a plain word, not an option, so it is taken off before the table parses what is
  // left.
  if (in.Done()) {
    in.Fail("say which tool");
    return 2;
  }
  o.Tool = in.Next();
  if (!Table(o).Parse(in)) return 2;
  o.Boot.Until = BootSpec::Stage::Content;
  // The conversion to unsigned wraps, so a seed of -1 becomes 18446744073709551615, which is still
  // a repeatable seed.
  o.Boot.Seed = static_cast<uint64_t>(o.Seed);
  std::string error;
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game tools: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  if (o.Tool == "wheel-json") {
    code = CopyRecord<WheelData>("WheelDatas");
  } else if (o.Tool == "piggy-wheel-json") {
    code = CopyRecord<PiggyWheelData>("PiggyWheelData");
  } else if (o.Tool == "path-json" || o.Tool == "path-from-json") {
    AuthoringTools::CreatePathReward tool;
    // A missing record is no error here, unlike in CopyRecord: the path keeps its default content
    // and the tool carries on.
    if (auto j = TestingRecord("TrophyPassData")) engine::json::ReadValue(*j, tool._rewardPath);
    if (o.Tool == "path-json") {
      std::printf("Clipboard: %s\n", tool.CopyToClipboard().c_str());
    } else {
      tool._rewardJson = o.Json;
      // The count is taken first because ConvertJson may replace the path. When the text is
      // refused, both counts describe the old path and the exit code is 1.
      int before = tool._rewardPath.GetStepCount();
      bool read = tool.ConvertJson();
      std::printf("%s: %d steps before, %d after\n", read ? "Read" : "Not a reward path, kept", before,
                  tool._rewardPath.GetStepCount());
      code = read ? 0 : 1;
    }
  } else if (o.Tool == "qmirror") {
    AuthoringTools::QMirror mirror;
    mirror.materials = {engine::MaterialProperties{"MirrorA", {}, {}}, engine::MaterialProperties{"MirrorB", {}, {}}};
    mirror.Random();
    std::printf("Materials:\n");
    for (const engine::MaterialProperties& m : mirror.materials) PrintMaterial(m);
  } else if (o.Tool == "auto-scale-ui") {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    // Only the three children are given a rectangle here. The sizes in the message are computed
    // from the factor, not read back from the objects, so the default of 2 prints 200 x 200.
    for (const char* name : {"Panel", "Button", "Label"}) {
      engine::GameObject* go = engine::GameObject::Create(name, &root->GetTransform());
      go->AddComponent<engine::RectTransform>();
    }
    int n = AuthoringTools::AutoScaleUIMaterialUpdate(o.Scale, *root);
    std::printf("Rectangles scaled by %s: %d (100 x 100 each became %s x %s)\n", engine::ShortestText(o.Scale).c_str(),
                n, engine::ShortestText(100 * o.Scale).c_str(), engine::ShortestText(100 * o.Scale).c_str());
  } else if (o.Tool == "auto-material") {
    // The three children carry three kinds of renderer, skinned, mesh and plain, so the listing
    // shows how the tool treats each.
    engine::GameObject* hero = engine::GameObject::Create("Hero");
    engine::GameObject::Create("Body", &hero->GetTransform())->AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject::Create("Face_L", &hero->GetTransform())->AddComponent<engine::MeshRenderer>();
    engine::GameObject::Create("Shadow", &hero->GetTransform())->AddComponent<engine::Renderer>();
    AuthoringTools::AutoMaterialUpdate tool;
    tool.Reset(*hero);
    tool._material.Name = "HeroMaterial";
    tool._eyeMaterial.Name = "EyeMaterial";
    int n = tool.MaterialUpdate();
    std::printf("Renderers changed: %d\n", n);
    for (int i = 0; i < hero->GetTransform().ChildCount(); ++i) {
      engine::GameObject& go = hero->GetTransform().GetChild(i)->GetGameObject();
      // The renderer is used without a null check because every child was given one above, and the
      // lookup by the base type has to find the derived kinds too. No material name is set on them
      // here, so an empty name is taken to mean that the tool passed the object over.
      std::printf("  %s: %s\n", go.GetName().c_str(),
                  go.GetComponent<engine::Renderer>()->GetMaterial().Name.empty()
                      ? "(unchanged)"
                      : go.GetComponent<engine::Renderer>()->GetMaterial().Name.c_str());
    }
  } else if (o.Tool == "auto-ui") {
    code = RunAutoUi();
  } else {
    // An unknown name is noticed only after the boot, so it falls through to the shared Shutdown
    // below instead of returning at once.
    std::fprintf(stderr, "game tools: \"%s\" is not a tool\n", o.Tool.c_str());
    code = 2;
  }
  GameApp::Shutdown();
  return code;
}

#else

// Keeps the same signature as the developer version, so the registration below works in both
// builds. It returns before booting anything and ignores its arguments.
int RunTools(const std::vector<std::string>&) {
  std::fprintf(stderr,
               "game tools: the authoring tools are not in this build (a developer build, -DGAME_DEVELOPER_BUILD=ON, "
               "has them)\n");
  return 2;
}

#endif

}  // namespace

GAME_COMMAND("tools", (UsageOf<Options, Table>), RunTools);
