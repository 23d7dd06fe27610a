/*
 * Builds and drives three overlays of the tutorial: a dimming mask with a cut-out and a pointing
 * hand, a speech box with an animated avatar, and a Google sign-in prompt. Each Create keeps its
 * root off until the parts are stored, then switches it on. Each overlay holds its state in a
 * View: a method prepares a changed View and hands it to Apply, which writes it to the objects and
 * keeps it as the current one.
 */
#include "frontend/tutorial/TutorialOverlays.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Tweening.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/GoogleSignInManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/TextLocalizationManager.h"
#include "wallet/WalletPanelRequests.h"
#if GAME_DEVELOPER_BUILD
#include <fstream>

#include "frontend/InitializeManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Json.h"
#include "platform/sdk/GoogleSignIn.h"
#endif

namespace {
engine::GameObject* Child(engine::Transform& parent, const char* name) {
  return engine::GameObject::Create(name, &parent);
}
// Can be null, so each use tests it before reporting.
GromvarAnalyticsController* Product() { return CloudAnalyticsController::Product(); }
}  // namespace

// ---- Mask --------------------------------------------------------------------------------------

TutorialMaskController* TutorialMaskController::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TutorialMasks", &parent);
  // Kept off until _parts is filled, so the mask first becomes active with its parts in place.
  root->SetActive(false);
  auto* mask = root->AddComponent<TutorialMaskController>();
  mask->_parts = BuildParts(*root);
  root->SetActive(true);
  return mask;
}

TutorialMaskController::Parts TutorialMaskController::BuildParts(engine::GameObject& root) {
  Parts p;
  engine::GameObject* panel = Child(root.GetTransform(), "MaskPanel");
  p.MaskPanel = panel;
  p.FadedBg = panel->AddComponent<engine::Image>();
  // The dimming image and the cut-out share one object, so switching MaskPanel shows or hides both
  // together.
  p.UnMaskObject = panel->AddComponent<engine::CutoutMask>();
  // A sibling of the panel, not its child, so Apply can show the dimming without the hand.
  engine::GameObject* hand = Child(root.GetTransform(), "TutorialHand");
  p.TutorialHand = hand->AddComponent<engine::RectTransform>();
  // The width also sets the hand's distance from its target in AnimateTutorialHand.
  p.TutorialHand->SetSizeDelta({120, 120});
  panel->SetActive(false);
  hand->SetActive(false);
  return p;
}

void TutorialMaskController::ActivateMask(engine::RectTransform* maskObject, bool amimateTutorialHand, bool handRot,
                                          float bgFadeamount) {
  // A target the menu could not supply changes nothing: a mask already on screen stays as it is.
  if (!maskObject) return;
  View v = _view;
  v.OverlayShown = true;
  v.OverlayAlpha = _parts.FadedBg ? bgFadeamount : v.OverlayAlpha;
  v.Target = maskObject->GetGameObject().GetName();
  _target = maskObject;
  if (_parts.UnMaskObject) {
    auto* image = maskObject->GetGameObject().GetComponent<engine::Image>();
    // The hole is fitted to the target and, where the target has an Image, is given its sprite as
    // well.
    _parts.UnMaskObject->FitTo(maskObject->GetTransform(), image ? image->GetSprite() : std::string());
  }
  // With the flag off the hand's fields keep their earlier values, so a hand already shown stays
  // where it was.
  if (amimateTutorialHand) {
    v.HandShown = true;
    v.HandMirrored = handRot;
    AnimateTutorialHand(*maskObject, handRot);
  }
  Apply(v);
}

void TutorialMaskController::AnimateTutorialHand(engine::RectTransform& target, bool handRot) {
  engine::RectTransform* hand = _parts.TutorialHand.Get();
  if (!hand) return;
  engine::Transform& t = hand->GetTransform();
  // The swing of the last target never ends by itself; left running, it would work against the new
  // one on the same transform.
  engine::tween::Kill(&t);
  t.SetLocalScale({1, 1, 1});
  // Beside the target, one hand's width to its right (or, turned round, to its left).
  t.SetParent(&target.GetTransform(), false);
  // While the hand is the target's child, its anchored position counts from the target. With a
  // width of 120 it lands at x = 120, or at x = -120 and turned 180 degrees about y when handRot
  // is set.
  const float w = hand->Width();
  t.SetLocalEulerAngles({0, handRot ? 180.0f : 0.0f, 0});
  hand->SetAnchoredPosition({handRot ? -w : w, 0});
  // Passing true keeps the world position, so the hand stays beside the target but belongs to the
  // overlay again; otherwise hiding the target would hide the hand too.
  t.SetParent(&GetTransform(), true);
  // Swings z between 0 and 10 degrees, half a second each way, and keeps the y turn made above.
  // The -1 means endless, so it runs until it is killed.
  engine::tween::LocalRotate(t, {0, t.GetLocalEulerAngles().y, 10}, 0.5f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void TutorialMaskController::ActivateNextMaskDelayed(engine::RectTransform* nextMask, float delay) {
  // The target travels as a Ref, which can be tested after the wait, since the menu may have
  // removed the object by then.
  StartCoroutine(MaskDelayed(engine::Ref<engine::RectTransform>(nextMask), delay));
}

engine::Routine TutorialMaskController::MaskDelayed(engine::Ref<engine::RectTransform> nextMask, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (nextMask) ActivateMask(nextMask.Get(), true, false, 0.5f);
}

void TutorialMaskController::StopTutorialAnimation() {
  if (_parts.TutorialHand) {
    engine::Transform& t = _parts.TutorialHand->GetTransform();
    engine::tween::Kill(&t);
    // Killing the tween leaves the hand at whatever angle it had reached, so the rotation is put
    // straight here.
    t.SetLocalEulerAngles({0, 0, 0});
  }
  // Only the visibility fields and the mirroring are cleared; the alpha and the target's name stay
  // in the View.
  View v = _view;
  v.HandShown = false;
  v.HandMirrored = false;
  v.OverlayShown = false;
  Apply(v);
}

void TutorialMaskController::Apply(const View& view) {
  if (_parts.FadedBg) {
    // The colour is read back and only its alpha replaced, so the image's tint is kept.
    engine::Color c = _parts.FadedBg->GetColor();
    c.a = view.OverlayAlpha;
    _parts.FadedBg->SetColor(c);
  }
  if (_parts.MaskPanel) _parts.MaskPanel->SetActive(view.OverlayShown);
  if (_parts.TutorialHand) _parts.TutorialHand->GetGameObject().SetActive(view.HandShown);
  _view = view;
}

// ---- Speech box --------------------------------------------------------------------------------

void TutorialDialogBoxManager::Place(int pos, engine::Vector2& panel, engine::Vector2& bubble) {
  // Positions 4, 5 and the default set only the panel and leave `bubble` as the caller passed it.
  // After a box at 2, one at 4 moves the panel to {-15, 75} while the bubble stays at {191, -227}.
  switch (pos) {
    case 2:
      panel = {-277, -63}, bubble = {191, -227};
      break;
    case 3:
      panel = {2, 719}, bubble = {-28, -477};
      break;
    case 4:
      panel = {-15, 75};
      break;
    case 5:
      panel = {-15, 600};
      break;
    case 6:
      panel = {-277, -500}, bubble = {191, -227};
      break;
    default:
      panel = {-15, 150};
      break;
  }
}

TutorialDialogBoxManager* TutorialDialogBoxManager::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TutorialDialogBox", &parent);
  root->SetActive(false);
  auto* box = root->AddComponent<TutorialDialogBoxManager>();
  box->_parts = BuildParts(*root);
  root->SetActive(true);
  return box;
}

TutorialDialogBoxManager::Parts TutorialDialogBoxManager::BuildParts(engine::GameObject& root) {
  Parts p;
  engine::GameObject* panel = Child(root.GetTransform(), "InfoBoxPanel");
  p.InfoBoxPanel = panel;
  p.PanelRect = panel->AddComponent<engine::RectTransform>();
  engine::GameObject* frame = Child(panel->GetTransform(), "InfoBoxFrame");
  p.InfoBoxParent = &frame->GetTransform();
  engine::GameObject* bubble = Child(frame->GetTransform(), "InfoBox");
  p.InfoBox = bubble->AddComponent<engine::RectTransform>();
  p.InfoBoxText = Child(bubble->GetTransform(), "InfoText")->AddComponent<engine::Text>();
  // The avatar hangs beside the frame, not inside it, so mirroring the frame leaves the avatar
  // unmirrored.
  engine::GameObject* avatar = Child(panel->GetTransform(), "InfoAvatar");
  p.InfoAvatarParent = &avatar->GetTransform();
  p.InfoBoxAvatarImage = Child(avatar->GetTransform(), "AvatarFrame")->AddComponent<engine::Image>();
  p.AvatarSpine = Child(avatar->GetTransform(), "AvatarSkeleton")->AddComponent<engine::SkeletonAnimation>();
  // The same avatar as the match tutorial's, with its start and loop pairs.
  for (const char* name : GameplayTutorialDialogBoxController::AnimNames()) {
    // DisplayInfoBox builds its animation names from the same list and suffixes, so each pair it
    // can ask for is defined here.
    p.AvatarSpine->DefineAnimation(std::string(name) + GameplayTutorialDialogBoxController::StartAnimNameEnd, 0.5f);
    p.AvatarSpine->DefineAnimation(std::string(name) + GameplayTutorialDialogBoxController::LoopAnimNameEnd, 1.0f);
  }
  panel->SetActive(false);
  return p;
}

void TutorialDialogBoxManager::DisplayInfoBox(const std::string& infoText, int pos, bool localizeText, bool isRight,
                                              bool flipImage, TutorialDialogBoxFaces currentFace) {
  // Starts from an empty View, not from a copy of _view, so a plain text does not inherit the key
  // of the message before it.
  View v;
  v.Shown = true;
  const std::string anim = GameplayTutorialDialogBoxController::AnimNames()[static_cast<size_t>(
      GameplayTutorialDialogBoxController::AnimIndex(currentFace))];
  v.AvatarAnimation = anim + GameplayTutorialDialogBoxController::LoopAnimNameEnd;
  v.AvatarFlipped = flipImage;
  if (_parts.AvatarSpine) {
    _parts.AvatarSpine->GetTransform().SetLocalEulerAngles({0, flipImage ? 180.0f : 0.0f, 0});
    // The start animation plays once on track 0 and the loop is queued behind it on the same
    // track, so the avatar goes on moving while the box is open.
    _parts.AvatarSpine->SetAnimation(0, anim + GameplayTutorialDialogBoxController::StartAnimNameEnd, false);
    _parts.AvatarSpine->AddAnimation(0, v.AvatarAnimation, true, 0);
  }
  engine::Debug::Log("Displaying Box: {0}", infoText);
  if (localizeText) {
    v.Key = infoText;
    TextLocalizationManager* i18n = TextLocalizationManager::Instance();
    // Without a localization manager the key itself is shown as the text.
    v.Text = i18n ? i18n->GetKeyTranslation(infoText) : infoText;
    if (i18n && _parts.InfoBoxText) i18n->SetKeyTranslation(&_parts.InfoBoxText->GetTransform(), infoText);
  } else {
    v.Text = infoText;
  }
  v.FrameMirrored = !isRight;
  // The present positions are read first because Place may leave the bubble alone; without this,
  // such a box would jump to {0, 0}.
  v.Bubble = _parts.InfoBox ? _parts.InfoBox->GetAnchoredPosition() : engine::Vector2{};
  v.Panel = _parts.PanelRect ? _parts.PanelRect->GetAnchoredPosition() : engine::Vector2{};
  if (_parts.PanelRect) Place(pos, v.Panel, v.Bubble);

  // Pop-in: the frame to its side with the avatar holder, then the text turned back to read forward.
  const engine::Vector3 side = isRight ? engine::Vector3{1, 1, 1} : engine::Vector3{-1, 1, 1};
  engine::Transform* frame = _parts.InfoBoxParent.Get();
  engine::Transform* text = _parts.InfoBoxText ? &_parts.InfoBoxText->GetTransform() : nullptr;
  engine::Transform* holder = _parts.InfoAvatarParent.Get();
  engine::Transform* avatarFrame = _parts.InfoBoxAvatarImage ? &_parts.InfoBoxAvatarImage->GetTransform() : nullptr;
  // The parts start from zero scale, so the pop-in also plays when a box is already open.
  for (engine::Transform* t : {frame, text, holder, avatarFrame})
    if (t) t->SetLocalScale({0, 0, 0});
  // Stops the pop-in of an earlier message, which would otherwise scale the same objects at the
  // same time.
  _sequence.Kill();
  _sequence = engine::Sequence::Create();
  // The frame and the avatar holder grow together for 0.1 s, then the text and the avatar's frame
  // for 0.05 s, 0.15 s in all. The text sits inside the frame, so on the left side both have x =
  // -1 and the product is 1: the box is mirrored, the words are not.
  if (frame) _sequence.Append(engine::tween::Scale(*frame, side, 0.1f));
  if (holder) _sequence.Join(engine::tween::Scale(*holder, engine::Vector3{1, 1, 1}, 0.1f));
  if (text) _sequence.Append(engine::tween::Scale(*text, side, 0.05f));
  if (avatarFrame) _sequence.Join(engine::tween::Scale(*avatarFrame, engine::Vector3{1, 1, 1}, 0.05f));
  // Shown only now, after the scales were set to zero, so a hidden box does not appear at full
  // size first.
  Apply(v);
}

void TutorialDialogBoxManager::HideInfoBox() {
  // Copies the current View, so the text and positions remain and only the visibility changes.
  View v = _view;
  v.Shown = false;
  Apply(v);
}

void TutorialDialogBoxManager::Apply(const View& view) {
  if (_parts.InfoBoxText) _parts.InfoBoxText->SetText(view.Text);
  if (_parts.PanelRect) _parts.PanelRect->SetAnchoredPosition(view.Panel);
  if (_parts.InfoBox) _parts.InfoBox->SetAnchoredPosition(view.Bubble);
  // Switched after the text and positions are written, so the panel comes on with the new message
  // in place.
  if (_parts.InfoBoxPanel) _parts.InfoBoxPanel->SetActive(view.Shown);
  _view = view;
}

// ---- Google sign-in prompt ---------------------------------------------------------------------

TutorialGoogleSignInPanel* TutorialGoogleSignInPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TutorialGoogleSignIn", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<TutorialGoogleSignInPanel>();
  engine::GameObject* prompt = Child(root->GetTransform(), "SigninGooglePanel");
  // Only this child is hidden. The root that carries the component stays active, which keeps the
  // subscriptions of OnEnable alive so that a request can open the prompt.
  prompt->SetActive(false);
  panel->_parts.SigninGooglePanel = prompt;
  root->SetActive(true);
  return panel;
}

void TutorialGoogleSignInPanel::OnEnable() {
  // The wallet's pay-ID screens and the micro task's Google check ask for the prompt.
  _subscriptions +=
      WalletPanelRequests::OnGoogleSignInPromptRequested.Subscribe(this, [this] { ActivateSignInGooglePanel(); });
  // A successful sign-in hides the prompt through Apply alone; OnSignInPanelClosed is not raised,
  // so its listeners hear only of a prompt closed without one.
  _subscriptions +=
      CloudAuthManager::OnCloudAuthenticated.Subscribe(this, [this](const cloud::PlayerInfo&) { Apply(View{false}); });
}

// Matches OnEnable, so switching the object off and on does not leave two handlers for one
// request.
void TutorialGoogleSignInPanel::OnDisable() { _subscriptions.Clear(); }

void TutorialGoogleSignInPanel::ActivateSignInGooglePanel() {
  Apply(View{true});
  if (GromvarAnalyticsController* p = Product()) p->GoogleSignInPanelOpen();
}

void TutorialGoogleSignInPanel::GoogleSignInButtonPressed() {
  // The prompt is not hidden by the press; it goes when the authentication event arrives.
  if (GoogleSignInManager* google = GoogleSignInManager::Instance()) google->SignInGoogle();
}

void TutorialGoogleSignInPanel::DisableSignInGooglePanel() {
  Apply(View{false});
  // Raised after the prompt is hidden, so a listener that opens something else does not find it
  // still up.
  OnSignInPanelClosed.Raise();
  if (GromvarAnalyticsController* p = Product()) p->GooglesignInClick(0);
}

void TutorialGoogleSignInPanel::Apply(const View& view) {
  if (_parts.SigninGooglePanel) _parts.SigninGooglePanel->SetActive(view.Shown);
  _view = view;
}

#if GAME_DEVELOPER_BUILD
bool TutorialGoogleSignInPanel::SetDebugAuthForEditor() {
  InitializeManager* init = InitializeManager::Instance();
  // A missing InitializeManager counts as the wrong environment, so nothing is read or changed
  // before the testing environment is confirmed.
  if (!init || init->CurrentEnvironment() != InitializeManager::GromvarEnvironment::Testing) {
    engine::Debug::LogWarning("The developer Google sign-in works only in the testing environment");
    return false;
  }
  const std::string file = engine::Settings::GetString("tutorial.debugGoogleUserFile", "");
  std::ifstream in(file);
  // The last argument turns parse exceptions off: malformed text gives a value that is not an
  // object. It is then refused below with the same warning as a file that could not be opened.
  engine::Json j = in ? engine::Json::parse(in, nullptr, false) : engine::Json();
  if (file.empty() || !j.is_object() || !j.contains("UserId") || !j["UserId"].is_string()) {
    engine::Debug::LogWarning(
        "The developer Google sign-in needs a developer file (setting tutorial.debugGoogleUserFile)");
    return false;
  }
  engine::Debug::Log("Setting Debug google Data on google sign in from editor");
  sdk::GoogleUser user;
  // UserId has been checked above; the other three fields may be left out of the file.
  user.UserId = j.value("UserId", "");
  user.Email = j.value("Email", "");
  user.DisplayName = j.value("DisplayName", "");
  user.IdToken = j.value("IdToken", "");
  // The identity has to be in place before the button's path runs, since that sign-in is meant to
  // find this user.
  sdk::GoogleSignIn::SetIdentities({user});
  // The ordinary sign-in: the records, the link and the welcome offer follow its own path.
  GoogleSignInButtonPressed();
  Apply(View{false});
  // True says that the sign-in was started with the file's user, not that it has succeeded.
  return true;
}
#endif
