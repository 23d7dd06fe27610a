#pragma once
// The menu tutorial's three overlays, each a panel whose whole state is its `View`:
// - `TutorialMaskController` darkens the menu but for one target (a cut-out fitted to it) and may
//   point at it with the animated hand;
// - `TutorialDialogBoxManager` shows one speech box with the tutorial avatar at one of seven
//   places, mirrored for a left-hand box with its text still readable;
// - `TutorialGoogleSignInPanel` asks the player to sign in with Google.
#include <string>

#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "platform/engine/Component.h"
#include "platform/engine/CutoutMask.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/Text.h"

namespace cloud {
struct PlayerInfo;
}

class TutorialMaskController : public engine::Component {
 public:
  // Targets, set by the menu's assembly.
  engine::Ref<engine::RectTransform> TrophyRoadMask, FirstGameStateMask, BeastiaryStateMask, TrophyStateMask,
      PiggyBankStateMask, SelectHeroBottomBarMask, SelectEventBottomBarMask, UpgradeHeroStateMask,
      SelectHunterButtonMask, SeasonPassStateButtonMask, SelectModeMask, PiggyBankOfferMask, PiggyBankSpinMask;

  struct Parts {
    engine::Ref<engine::GameObject> MaskPanel;
    engine::Ref<engine::CutoutMask> UnMaskObject;
    engine::Ref<engine::Image> FadedBg;
    engine::Ref<engine::RectTransform> TutorialHand;
  };
  struct View {
    bool OverlayShown = false;
    float OverlayAlpha = 0;
    std::string Target;  // the highlighted object's name
    bool HandShown = false;
    bool HandMirrored = false;  // the hand points from the target's left
    bool operator==(const View&) const = default;
  };
  static TutorialMaskController* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }
  // The object the overlay leaves uncovered while it is shown; none once it is gone.
  engine::RectTransform* HighlightedTarget() const { return _view.OverlayShown ? _target.Get() : nullptr; }

  // An empty target changes nothing.
  void ActivateMask(engine::RectTransform* maskObject, bool amimateTutorialHand, bool handRot, float bgFadeamount);
  // After `delay` game seconds, highlights the target with the hand, unless it is gone by then.
  void ActivateNextMaskDelayed(engine::RectTransform* nextMask, float delay);
  void StopTutorialAnimation();

 private:
  void AnimateTutorialHand(engine::RectTransform& target, bool handRot);
  engine::Routine MaskDelayed(engine::Ref<engine::RectTransform> nextMask, float delay);
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Ref<engine::RectTransform> _target;
};

class TutorialDialogBoxManager : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> InfoBoxPanel;
    engine::Ref<engine::RectTransform> PanelRect;
    engine::Ref<engine::Transform> InfoBoxParent;
    engine::Ref<engine::RectTransform> InfoBox;
    engine::Ref<engine::Transform> InfoAvatarParent;
    engine::Ref<engine::Image> InfoBoxAvatarImage;
    engine::Ref<engine::Text> InfoBoxText;
    engine::Ref<engine::SkeletonAnimation> AvatarSpine;
  };
  struct View {
    bool Shown = false;
    std::string Text;  // as the player reads it
    std::string Key;   // the localisation term, when the text is one
    engine::Vector2 Panel{};
    engine::Vector2 Bubble{};
    bool FrameMirrored = false;
    bool AvatarFlipped = false;
    std::string AvatarAnimation;  // the looping one that follows "Start"
    bool operator==(const View&) const = default;
  };
  // Where a box at `pos` stands; the bubble keeps `bubble` where the position does not move it.
  static void Place(int pos, engine::Vector2& panel, engine::Vector2& bubble);

  static TutorialDialogBoxManager* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  const View& State() const { return _view; }

  void DisplayInfoBox(const std::string& infoText, int pos, bool localizeText, bool isRight, bool flipImage,
                      TutorialDialogBoxFaces currentFace);
  void HideInfoBox();

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Sequence _sequence;
};

class TutorialGoogleSignInPanel : public engine::Component {
 public:
  // The prompt's close button asks for the tutorial to begin again.
  static inline engine::Event<> OnSignInPanelClosed;
  struct Parts {
    engine::Ref<engine::GameObject> SigninGooglePanel;
  };
  struct View {
    bool Shown = false;
    bool operator==(const View&) const = default;
  };
  static TutorialGoogleSignInPanel* Create(engine::Transform& parent);
  const View& State() const { return _view; }

  void ActivateSignInGooglePanel();
  void GoogleSignInButtonPressed();
  void DisableSignInGooglePanel();
#if GAME_DEVELOPER_BUILD
  // Developer builds, testing environment only: signs in through the ordinary Google sign-in with the
  // identity of the developer file named by the setting "tutorial.debugGoogleUserFile" (JSON with
  // UserId, Email, DisplayName, IdToken), kept outside the source tree. False, with a log line, when
  // refused.
  bool SetDebugAuthForEditor();
#endif

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};
