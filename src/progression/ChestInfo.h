#pragma once
// The pop-up that tells what a bundle or a box may hold: the bundle's own entries, or for a random box
// the lines of its remote table. It opens at a reward row's info button, stays inside the screen and
// closes on the next touch anywhere.
#include <string>
#include <vector>

#include "common/SingleRewardContent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "remote/RandomlyChestRemoteData.h"

// One line of the pop-up.
class ChestInfoObject : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::Transform> Animated;
    engine::Ref<engine::Image> RewardImage;
    engine::Ref<engine::Image> CharacterTokenImage;
    engine::Ref<engine::Text> RewardValue;
  };
  // What a line shows.
  struct View {
    std::string Picture;
    bool TokenBadge = false;
    std::string Value;
    bool operator==(const View&) const = default;
  };

  static ChestInfoObject* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // A bundle's entry: a hero token shows the badge and the random hero picture.
  static View Compose(const SingleReward& reward, const std::string& typePicture,
                      const std::string& randomCharacterSprite);
  // A random box's line: a token that unlocks a hero says so instead of its amount, without the badge.
  static View Compose(const RandomlyRewardData& line, const std::string& typePicture,
                      const std::string& randomCharacterSprite, const std::string& newHeroText);
  // The amount text of a range: "min" or "min-max".
  static std::string RangeText(float min, float max);

  void Apply(const View& view);
  const View& State() const { return _view; }
  engine::Transform* Animated() const { return _parts.Animated.Get(); }

 private:
  Parts _parts;
  View _view;
};

class ChestInfo : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::Transform> Panel;
    engine::Ref<engine::RectTransform> Animated;
    engine::Ref<engine::Text> ChestName;
    engine::Ref<engine::Transform> ChestsParent;
  };
  struct View {
    bool Active = false;  // from Initialize until the closing animation ended
    bool Shown = false;
    std::string Title;
    std::vector<ChestInfoObject::View> Lines;  // the visible lines, in order
    bool operator==(const View&) const = default;
  };

  static ChestInfo* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  void Initialize(const SingleRewardContent& content, const engine::Vector3& position);
  void Close();

  const View& State() const { return _view; }
  engine::Transform* PanelTransform() const { return _parts.Panel.Get(); }
  engine::Transform* AnimatedTransform() const;

 protected:
  void Update() override;

 private:
  void Reset();
  engine::Routine Opening();
  void KeepOnScreen();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  std::vector<engine::Ref<ChestInfoObject>> _chests;
  std::string _randomCharacterSprite = "reward_random_hero";
  float _rewardCanvasScale = 1;
  engine::Sequence _sequence;
  engine::RoutineHandle _opening;
  bool _closing = false;
};
