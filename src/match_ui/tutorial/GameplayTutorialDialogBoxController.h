#pragma once
// The tutorial's two speech boxes with their animated avatars: the dialog box of the intro
// tutorial's steps and the info box of the mode introductions, whose second balloon can keep the
// previous text beside the new one. What they show is state the HUD readers (and tests) look at.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

enum class TutorialDialogBoxFaces {
  Default = -1,
  DragToMove = 0,
  CashBoss = 1,
  ChooseOne = 2,
  PickName = 3,
  SignIn = 4,
  StopMoving = 5
};

class GameplayTutorialDialogBoxController : public engine::Component {
 public:
  static constexpr const char* StartAnimNameEnd = "Start";
  static constexpr const char* LoopAnimNameEnd = "Loop";
  static const std::array<const char*, 6>& AnimNames();
  // The avatar animation of a face: Default and DragToMove share 0, a face outside -1..5 takes 0.
  static int AnimIndex(TutorialDialogBoxFaces face);

  // Builds the boxes' objects under this component's object (all hidden); presets are the info
  // box's anchored positions 0, 1, 2, 3.
  void Build(const std::vector<engine::Vector2>& infoPresets);

  void DisplayBox(const std::string& infoText, bool localizeText, float hideAfter, TutorialDialogBoxFaces currentFace,
                  bool isRight, bool noFace);
  void HideBox();
  void DisplayInfoBox(const std::string& infoText, int posIndex, bool localizeText, bool isRight, bool flipImage,
                      TutorialDialogBoxFaces currentFace, bool twoBallon, bool noFace);
  void HideInfoBox();

  // What the boxes show.
  bool IsBoxShown() const;
  std::string BoxText() const;
  bool IsInfoBoxShown() const;
  std::string InfoBoxText() const;
  bool IsSecondInfoBalloonShown() const;
  std::string SecondInfoBalloonText() const;
  engine::Vector2 InfoBoxPosition() const;
  float BoxBackgroundAlpha() const;
  float BoxSideScale() const;  // 1 on the right, -1 on the left
  std::string DialogAvatarAnimation() const;
  std::string InfoAvatarAnimation() const;
  bool IsDialogAvatarShown() const;
  int CurrentAnimIndex() const { return _currentAnimIndex; }

 protected:
  void Start() override;

 private:
  void SetAvatarAnimation(engine::SkeletonAnimation* skeleton, TutorialDialogBoxFaces face);
  void PopIn(engine::Transform* balloon, engine::Transform* text, engine::Transform* avatarHolder,
             engine::Transform* avatarFrame, const engine::Vector3& scale);
  void PopInSecondInfoBalloon(const std::string& text, bool boxOnRight);
  void SetText(engine::Text* text, const std::string& infoText, bool localize);
  engine::Routine HideAfter(float seconds);

  engine::Ref<engine::Transform> _panelContent, _dialogBoxParent, _secondDialogBoxParent, _infoBoxParent;
  engine::Ref<engine::Text> _dialogInfoText;
  engine::Ref<engine::Transform> _secondInfoBoxParent;
  engine::Ref<engine::Text> _secondDialogInfoText;
  engine::Ref<engine::Image> _panelBG, _panelInfoBG, _dialogBoxAvatarImage, _infoBoxAvatarImage;
  engine::Ref<engine::Transform> _infoBoxContent;
  engine::Ref<engine::RectTransform> _infoBoxDialog;
  engine::Ref<engine::Transform> _avatarParent, _infoAvatarParent;
  engine::Ref<engine::Text> _infoBoxText;
  std::vector<engine::Ref<engine::RectTransform>> _infoDialogBoxTransforms;
  float _infoBoxInitialYPos = 0;
  engine::RoutineHandle _hideRoutine;
  engine::Sequence _sequence;
  engine::Ref<engine::SkeletonAnimation> _avatarSpine, _modesTutorialCharacterSpine;
  int _currentAnimIndex = 0;
};
