/*
 * Builds two tutorial speech boxes out of engine objects and shows, fills and hides them on
 * request. Build has to run first, because it sets the references that the later methods test for
 * null before use. A display call sets visibility and text and starts a short scale tween that
 * pops the parts in, while the hide calls only switch objects off. Both boxes share one tween
 * sequence, so a new pop-in stops the one before it, whichever box that was in. The text and
 * visibility getters read the live objects, not a separate copy.
 */
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"
#include "platform/sdk/LocalizedText.h"
#include "services/TextLocalizationManager.h"

namespace {
engine::GameObject* Child(engine::Transform& parent, const char* name) {
  return engine::GameObject::Create(name, &parent);
}
void Show(engine::Transform* t, bool shown) {
  if (t) t->GetGameObject().SetActive(shown);
}
// Reads the object's own active flag, whatever its parents' state, and counts a missing object as
// hidden.
bool Shown(const engine::Transform* t) { return t && t->GetGameObject().ActiveSelf(); }
}  // namespace

// A name's position is the numeric value of its face: entry 1, CashBoss, belongs to
// TutorialDialogBoxFaces::CashBoss. Reordering one without the other would play the wrong
// animation.
const std::array<const char*, 6>& GameplayTutorialDialogBoxController::AnimNames() {
  static const std::array<const char*, 6> names{"DragToMove", "CashBoss", "ChooseOne",
                                                "PickName",   "SignIn",   "StopMoving"};
  return names;
}

int GameplayTutorialDialogBoxController::AnimIndex(TutorialDialogBoxFaces face) {
  const int value = static_cast<int>(face);
  // 5 is the last index of AnimNames and has to grow with that array. Default is -1 and becomes 0,
  // while StopMoving stays 5.
  return value < 0 || value > 5 ? 0 : value;
}

// Meant to run once per component: objects are created unconditionally and presets are appended,
// so a second call would add another set of objects behind the old presets.
void GameplayTutorialDialogBoxController::Build(const std::vector<engine::Vector2>& infoPresets) {
  engine::Transform& root = GetTransform();
  // The dialog box: background, balloon with its text (the balloon's second child is the face
  // pointer), a second balloon, the avatar holder with its frame and skeleton.
  engine::GameObject* content = Child(root, "DialogBox");
  _panelContent = &content->GetTransform();
  _panelBG = content->AddComponent<engine::Image>();
  engine::GameObject* balloon = Child(content->GetTransform(), "DialogBalloon");
  _dialogBoxParent = &balloon->GetTransform();
  _dialogInfoText = Child(balloon->GetTransform(), "DialogText")->AddComponent<engine::Text>();
  // Has to stay the second child, after the text, because DisplayBox fetches the pointer as
  // GetChild(1) to hide it when no face is wanted.
  Child(balloon->GetTransform(), "BalloonPointer");
  _secondDialogBoxParent = &Child(content->GetTransform(), "SecondDialogBalloon")->GetTransform();
  engine::GameObject* avatar = Child(content->GetTransform(), "Avatar");
  _avatarParent = &avatar->GetTransform();
  _dialogBoxAvatarImage = Child(avatar->GetTransform(), "AvatarFrame")->AddComponent<engine::Image>();
  _avatarSpine = Child(avatar->GetTransform(), "AvatarSkeleton")->AddComponent<engine::SkeletonAnimation>();

  // The info box: root, movable rectangle with balloon, text and a second balloon, avatar holder.
  engine::GameObject* info = Child(root, "InfoBox");
  _infoBoxContent = &info->GetTransform();
  _panelInfoBG = Child(info->GetTransform(), "InfoBackground")->AddComponent<engine::Image>();
  engine::GameObject* dialog = Child(info->GetTransform(), "InfoDialog");
  // The balloons and the avatar hang under this rectangle, so changing its anchored position moves
  // them together. The background and the presets are its siblings and stay put.
  _infoBoxDialog = dialog->AddComponent<engine::RectTransform>();
  engine::GameObject* infoBalloon = Child(dialog->GetTransform(), "InfoBalloon");
  _infoBoxParent = &infoBalloon->GetTransform();
  _infoBoxText = Child(infoBalloon->GetTransform(), "InfoText")->AddComponent<engine::Text>();
  Child(infoBalloon->GetTransform(), "BalloonPointer");
  engine::GameObject* second = Child(dialog->GetTransform(), "SecondInfoBalloon");
  _secondInfoBoxParent = &second->GetTransform();
  _secondDialogInfoText = Child(second->GetTransform(), "SecondInfoText")->AddComponent<engine::Text>();
  engine::GameObject* infoAvatar = Child(dialog->GetTransform(), "InfoAvatar");
  _infoAvatarParent = &infoAvatar->GetTransform();
  _infoBoxAvatarImage = Child(infoAvatar->GetTransform(), "AvatarFrame")->AddComponent<engine::Image>();
  _modesTutorialCharacterSpine =
      Child(infoAvatar->GetTransform(), "CharacterSkeleton")->AddComponent<engine::SkeletonAnimation>();
  // A preset's place in the vector is the posIndex that DisplayInfoBox takes.
  for (size_t i = 0; i < infoPresets.size(); ++i) {
    auto* preset =
        Child(info->GetTransform(), ("InfoPreset" + std::to_string(i)).c_str())->AddComponent<engine::RectTransform>();
    preset->SetAnchoredPosition(infoPresets[i]);
    _infoDialogBoxTransforms.emplace_back(preset);
  }
  // Both skeletons carry the six start and loop pairs.
  for (engine::SkeletonAnimation* skeleton : {_avatarSpine.Get(), _modesTutorialCharacterSpine.Get()})
    for (const char* name : AnimNames()) {
      skeleton->DefineAnimation(std::string(name) + StartAnimNameEnd, 0.5f);
      skeleton->DefineAnimation(std::string(name) + LoopAnimNameEnd, 1.0f);
    }
  content->SetActive(false);
  info->SetActive(false);
  // The second balloons need their own flag cleared, or they would appear as soon as the box
  // around them is activated.
  second->SetActive(false);
  _secondDialogBoxParent->GetGameObject().SetActive(false);
}

void GameplayTutorialDialogBoxController::Start() {
  // Gives DisplayInfoBox a height to fall back on when it gets posIndex -1 before a preset has
  // been used.
  if (_infoBoxDialog) _infoBoxInitialYPos = _infoBoxDialog->GetAnchoredPosition().y;
}

// Plays the face's start animation once and queues its loop behind it on the same track, so SignIn
// gives SignInStart and then SignInLoop. The index is stored before the null test, so
// CurrentAnimIndex follows the request even without a skeleton.
void GameplayTutorialDialogBoxController::SetAvatarAnimation(engine::SkeletonAnimation* skeleton,
                                                             TutorialDialogBoxFaces face) {
  _currentAnimIndex = AnimIndex(face);
  if (!skeleton) return;
  const std::string name = AnimNames()[static_cast<size_t>(_currentAnimIndex)];
  skeleton->SetAnimation(0, name + StartAnimNameEnd, false);
  skeleton->AddAnimation(0, name + LoopAnimNameEnd, true, 0);
}

// Works in two stages: balloon and avatar holder grow together for 0.1, then text and avatar frame
// for 0.05. The text hangs under the balloon and gets the same scale, so on the left side -1 times
// -1 makes it readable again, whereas the frame ends at 1 and keeps its holder's mirroring.
void GameplayTutorialDialogBoxController::PopIn(engine::Transform* balloon, engine::Transform* text,
                                                engine::Transform* avatarHolder, engine::Transform* avatarFrame,
                                                const engine::Vector3& scale) {
  for (engine::Transform* t : {balloon, text, avatarHolder, avatarFrame})
    if (t) t->SetLocalScale({0, 0, 0});
  // The old sequence has to stop before a new one starts, or both would write to the same scales.
  _sequence.Kill();
  _sequence = engine::Sequence::Create();
  if (balloon) _sequence.Append(engine::tween::Scale(*balloon, scale, 0.1f));
  if (avatarHolder) _sequence.Join(engine::tween::Scale(*avatarHolder, scale, 0.1f));
  if (text) _sequence.Append(engine::tween::Scale(*text, scale, 0.05f));
  if (avatarFrame) _sequence.Join(engine::tween::Scale(*avatarFrame, engine::Vector3{1, 1, 1}, 0.05f));
}

// With localize set, infoText is a key: the label is bound to it and shows its translation.
// Without a localization manager the call falls through and shows the key itself as plain text.
void GameplayTutorialDialogBoxController::SetText(engine::Text* text, const std::string& infoText, bool localize) {
  if (!text) return;
  if (localize) {
    if (TextLocalizationManager* i18n = TextLocalizationManager::Instance()) {
      i18n->SetKeyTranslation(&text->GetTransform(), infoText);
      text->SetText(i18n->GetKeyTranslation(infoText));
      return;
    }
  }
  // A plain text must not stay bound to the key the box showed before.
  if (auto* bound = text->GetGameObject().GetComponent<sdk::LocalizedText>()) bound->SetTerm("");
  text->SetText(infoText);
}

// Opens the dialog box. The content is switched on after the parts have been scaled to zero and
// the text replaced, so the box doesn't appear with its previous text at full size.
void GameplayTutorialDialogBoxController::DisplayBox(const std::string& infoText, bool localizeText, float hideAfter,
                                                     TutorialDialogBoxFaces currentFace, bool isRight, bool noFace) {
  if (_dialogInfoText) {
    engine::Transform* textParent = _dialogInfoText->GetTransform().GetParent();
    if (textParent && textParent->ChildCount() > 1) Show(textParent->GetChild(1), !noFace);
  }
  Show(_avatarParent.Get(), !noFace);
  SetAvatarAnimation(_avatarSpine.Get(), currentFace);
  // On the left side the pop-in mirrors the holder to x = -1. The half turn of the skeleton below
  // it flips x once more, so the figure itself doesn't end up mirrored.
  if (_avatarSpine) _avatarSpine->GetTransform().SetLocalEulerAngles({0, isRight ? 0.0f : 180.0f, 0});
  // A timer left from an earlier timed box would otherwise close this one too early.
  StopCoroutine(_hideRoutine);
  Show(_secondDialogBoxParent.Get(), false);
  const engine::Vector3 scale = isRight ? engine::Vector3{1, 1, 1} : engine::Vector3{-1, 1, 1};
  PopIn(_dialogBoxParent.Get(), _dialogInfoText ? &_dialogInfoText->GetTransform() : nullptr, _avatarParent.Get(),
        _dialogBoxAvatarImage ? &_dialogBoxAvatarImage->GetTransform() : nullptr, scale);
  SetText(_dialogInfoText.Get(), infoText, localizeText);
  Show(_panelContent.Get(), true);
  // A timed box dims the background to 0.5 and closes itself; with 0 or less it dims to 0.75 and
  // stays until HideBox is called.
  if (hideAfter > 0) {
    if (_panelBG) _panelBG->SetColor({0, 0, 0, 0.5f});
    _hideRoutine = StartCoroutine(HideAfter(hideAfter));
  } else if (_panelBG) {
    _panelBG->SetColor({0, 0, 0, 0.75f});
  }
}

engine::Routine GameplayTutorialDialogBoxController::HideAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  HideBox();
}

// A pending HideAfter isn't stopped here: it would merely hide the box a second time, and
// DisplayBox stops it before opening again.
void GameplayTutorialDialogBoxController::HideBox() {
  Show(_secondDialogBoxParent.Get(), false);
  Show(_panelContent.Get(), false);
}

void GameplayTutorialDialogBoxController::DisplayInfoBox(const std::string& infoText, int posIndex, bool localizeText,
                                                         bool isRight, bool flipImage,
                                                         TutorialDialogBoxFaces currentFace, bool twoBallon,
                                                         bool noFace) {
  Show(_infoAvatarParent.Get(), !noFace);
  if (_infoBoxText) {
    engine::Transform* textParent = _infoBoxText->GetTransform().GetParent();
    if (textParent && textParent->ChildCount() > 1) Show(textParent->GetChild(1), !noFace);
  }
  if (_panelInfoBG) _panelInfoBG->GetGameObject().SetActive(!noFace);

  if (_infoBoxDialog) {
    const engine::Vector2 current = _infoBoxDialog->GetAnchoredPosition();
    // The sign is tested before the cast, since -1 as size_t would become a huge index. -1 keeps
    // the last height without a message, while 7 with four presets keeps it and logs a warning.
    if (posIndex >= 0 && static_cast<size_t>(posIndex) < _infoDialogBoxTransforms.size() &&
        _infoDialogBoxTransforms[static_cast<size_t>(posIndex)]) {
      _infoBoxInitialYPos = _infoDialogBoxTransforms[static_cast<size_t>(posIndex)]->GetAnchoredPosition().y;
    } else if (posIndex >= 0) {
      engine::Debug::LogWarning("No info box position {0}; the box keeps its height", posIndex);
    }
    // A tween still moving the rectangle would overwrite the position set next. Only y comes from
    // the preset; x stays as it was.
    engine::tween::Kill(_infoBoxDialog.Get());
    _infoBoxDialog->SetAnchoredPosition({current.x, _infoBoxInitialYPos});
  }
  Show(_infoBoxContent.Get(), true);

  // The old text must be read before SetText below replaces it: with "A" in the box and "B" passed
  // in, the second balloon shows A and the first one B. This branch leaves the avatar's animation
  // and rotation alone, so currentFace and flipImage have no effect.
  if (twoBallon) {
    PopInSecondInfoBalloon(_infoBoxText ? _infoBoxText->GetText() : std::string(), isRight);
  } else {
    Show(_secondInfoBoxParent.Get(), false);
    const engine::Vector3 scale = isRight ? engine::Vector3{1, 1, 1} : engine::Vector3{-1, 1, 1};
    PopIn(_infoBoxParent.Get(), _infoBoxText ? &_infoBoxText->GetTransform() : nullptr, _infoAvatarParent.Get(),
          _infoBoxAvatarImage ? &_infoBoxAvatarImage->GetTransform() : nullptr, scale);
    SetAvatarAnimation(_modesTutorialCharacterSpine.Get(), currentFace);
    if (_modesTutorialCharacterSpine)
      _modesTutorialCharacterSpine->GetTransform().SetLocalEulerAngles({0, flipImage ? 180.0f : 0.0f, 0});
    // The pop-in scales the holder to the box's side; it ends mirrored the same way.
  }
  SetText(_infoBoxText.Get(), infoText, localizeText);
}

// Takes text that is already final and sets it directly, without a key lookup. It replaces the
// shared sequence, which ends a pop-in of the first balloon that is still running.
void GameplayTutorialDialogBoxController::PopInSecondInfoBalloon(const std::string& text, bool boxOnRight) {
  Show(_secondInfoBoxParent.Get(), true);
  if (_secondDialogInfoText) _secondDialogInfoText->SetText(text);
  engine::Transform* balloon = _secondInfoBoxParent.Get();
  engine::Transform* label = _secondDialogInfoText ? &_secondDialogInfoText->GetTransform() : nullptr;
  for (engine::Transform* t : {balloon, label})
    if (t) t->SetLocalScale({0, 0, 0});
  const engine::Vector3 balloonScale = boxOnRight ? engine::Vector3{-1, 1, 1} : engine::Vector3{1, 1, 1};
  const engine::Vector3 textScale = {-balloonScale.x, 1, 1};
  _sequence.Kill();
  _sequence = engine::Sequence::Create();
  if (balloon) _sequence.Append(engine::tween::Scale(*balloon, balloonScale, 0.1f));
  if (label) _sequence.Append(engine::tween::Scale(*label, textScale, 0.05f));
}

void GameplayTutorialDialogBoxController::HideInfoBox() {
  // Cleared separately because IsSecondInfoBalloonShown looks at this flag alone and would
  // otherwise still report true inside a hidden box.
  Show(_secondInfoBoxParent.Get(), false);
  Show(_infoBoxContent.Get(), false);
}

bool GameplayTutorialDialogBoxController::IsBoxShown() const { return Shown(_panelContent.Get()); }
std::string GameplayTutorialDialogBoxController::BoxText() const {
  return _dialogInfoText ? _dialogInfoText->GetText() : std::string();
}
bool GameplayTutorialDialogBoxController::IsInfoBoxShown() const { return Shown(_infoBoxContent.Get()); }
std::string GameplayTutorialDialogBoxController::InfoBoxText() const {
  return _infoBoxText ? _infoBoxText->GetText() : std::string();
}
bool GameplayTutorialDialogBoxController::IsSecondInfoBalloonShown() const { return Shown(_secondInfoBoxParent.Get()); }
std::string GameplayTutorialDialogBoxController::SecondInfoBalloonText() const {
  return _secondDialogInfoText ? _secondDialogInfoText->GetText() : std::string();
}
engine::Vector2 GameplayTutorialDialogBoxController::InfoBoxPosition() const {
  return _infoBoxDialog ? _infoBoxDialog->GetAnchoredPosition() : engine::Vector2{};
}
float GameplayTutorialDialogBoxController::BoxBackgroundAlpha() const {
  return _panelBG ? _panelBG->GetColor().a : 0.0f;
}
// Uses just the sign of the balloon's current x scale: -0.4 in the middle of a left-hand pop-in
// gives -1, but the 0 it starts from gives 1.
float GameplayTutorialDialogBoxController::BoxSideScale() const {
  // The pop-in's end scale; read from the running tween's goal once it has finished.
  return _dialogBoxParent ? (_dialogBoxParent->GetLocalScale().x < 0 ? -1.0f : 1.0f) : 1.0f;
}
std::string GameplayTutorialDialogBoxController::DialogAvatarAnimation() const {
  return _avatarSpine ? _avatarSpine->CurrentAnimation(0) : std::string();
}
std::string GameplayTutorialDialogBoxController::InfoAvatarAnimation() const {
  return _modesTutorialCharacterSpine ? _modesTutorialCharacterSpine->CurrentAnimation(0) : std::string();
}
bool GameplayTutorialDialogBoxController::IsDialogAvatarShown() const { return Shown(_avatarParent.Get()); }
