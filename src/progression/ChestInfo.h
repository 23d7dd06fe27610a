#pragma once
// The pop-up that tells what a bundle or a box may hold: the bundle's own entries, or for a random box
// the lines of its remote table. It opens at a reward row's info button, stays inside the screen and
// closes on the next touch anywhere.
#include <string>
#include <vector>

#include "common/SingleRewardContent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "remote/RandomlyChestRemoteData.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// One line of the pop-up.
class ChestInfoObject : public engine::Component {
 public:
  void Wire(engine::Transform* animated, engine::Image* rewardImage, engine::Image* characterTokenImage,
            engine::Text* rewardValue);
  void Initialize(const SingleReward& reward, const std::string& randomCharacterSprite);
  void Initialize(const RandomlyRewardData& line, const std::string& randomCharacterSprite);
  void RewardValueUpdate() {}

  engine::Transform* Animated() const { return _animatedTransform; }
  const std::string& Picture() const;
  bool HasTokenBadge() const;
  const std::string& ValueText() const;

 private:
  engine::Transform* _animatedTransform = nullptr;
  engine::Image* _rewardImage = nullptr;
  engine::Image* _characterTokenImage = nullptr;
  engine::Text* _rewardValue = nullptr;
};

class ChestInfo : public engine::Component {
 public:
  static ChestInfo* CreateDefault(engine::Transform* parent = nullptr);
  void Wire(engine::Transform* panelTransform, engine::RectTransform* animatedTransform, engine::Text* chestName,
            engine::Transform* chestsParent);

  void Initialize(const SingleRewardContent& content, const engine::Vector3& position);
  void Close();

  bool IsActive() const { return _isActive; }
  bool IsShown() const;
  const std::string& Title() const;
  // The visible lines, in order.
  std::vector<const ChestInfoObject*> VisibleLines() const;
  engine::Transform* PanelTransform() const { return _panelTransform; }
  engine::Transform* AnimatedTransform() const;

 protected:
  void Update() override;

 private:
  ChestInfoObject* NewLine();
  void Reset();
  engine::Routine Opening();
  void KeepOnScreen();
  // The amount text of a range: "min" or "min-max".
  static std::string RangeText(float min, float max);
  friend class ChestInfoObject;

  engine::Transform* _panelTransform = nullptr;
  engine::RectTransform* _animatedTransform = nullptr;
  engine::Text* _chestName = nullptr;
  engine::Transform* _chestsParent = nullptr;
  std::vector<ChestInfoObject*> _chests;
  size_t _visible = 0;
  std::string _randomCharacterSprite = "reward_random_hero";
  float _rewardCanvasScale = 1;
  engine::Sequence _sequence;
  engine::RoutineHandle _opening;
  bool _isActive = false;
  bool _closing = false;
};
