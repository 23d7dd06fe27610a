#pragma once
// The authoring tools developers run on records and scene objects while preparing content; the
// game itself runs only QMirror::Random (the QMirrorq debug option). The records' own copies
// (WheelData, PiggyWheelData and RewardPath::CopyShopContentJSON) are defined here too.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MaterialProperties.h"
#include "remote/PiggyWheelData.h"
#include "remote/RewardPath.h"
#include "remote/WheelData.h"

namespace AuthoringTools {

// A reward path being authored: copied out as JSON, or read back from JSON text.
struct CreatePathReward {
  RewardPath _rewardPath;
  std::string _rewardJson;
  std::string CopyToClipboard() const;
  // _rewardPath := the path read from _rewardJson; text that is not a path keeps the old one
  // (logged) and answers false.
  bool ConvertJson();
};

// Random mirror settings for a set of materials, on the game's seeded random numbers.
class QMirror {
 public:
  std::vector<engine::MaterialProperties> materials;
  // "Horizontal" and "Vertical" each in [-1, 3]; "_Color" with every channel in [0, 1].
  void Random();
  static QMirror* Instance();
  QMirror();
  ~QMirror();
  QMirror(const QMirror&) = delete;
  QMirror& operator=(const QMirror&) = delete;
};

// Every object below the parent, at every depth, has its UI rectangle's width and height scaled.
// Returns how many rectangles changed.
int AutoScaleUIMaterialUpdate(float scale, engine::GameObject& parent);

// Every object below the parent, at every depth, with a mesh or skinned-mesh renderer gets the eye
// material when its name holds "Face", else the material. Returns how many renderers changed.
struct AutoMaterialUpdate {
  engine::GameObject* ParentObject = nullptr;
  engine::Material _material;
  engine::Material _eyeMaterial;
  bool isEnemy = true;  // kept for the authored data; not read
  int MaterialUpdate();
  // When the tool is added or reset: its own object when no parent is set.
  void Reset(engine::GameObject& own);
};

}  // namespace AuthoringTools
