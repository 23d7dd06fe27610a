#pragma once
// The rating dialog (UI state "RateUs"): one to five stars, and the rate button, which sends only
// the top rating to the app's store page; either way the dialog then closes back to the settings.
// Opened by name ("RateUs"), and once by itself: on the first menu visit after a match that brings
// the player to four or more played matches, unless a menu tutorial is running then (it asks on a
// later visit). Its whole state is one View; the rating lives as long as the dialog.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

class GromButton;

class RateUs : public engine::Component, public engine::Singleton<RateUs> {
 public:
  static constexpr const char* UIStateName = "RateUs";
  static constexpr int StarCount = 5;
  static constexpr int ReqStarValue = 4;  // the star index the store page needs: the fifth star

  struct View {
    bool IsOpen = false;
    int ActiveStar = -1;  // the rating as a star index; -1 none yet
    std::array<bool, StarCount> Lit{};
    bool RateShown = false;
    bool Animating = false;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    engine::GameObject* Panel = nullptr;
    engine::Transform* Animated = nullptr;
    std::array<GromButton*, StarCount> Stars{};
    std::array<engine::Image*, StarCount> StarImages{};
    GromButton* Rate = nullptr;
  };

  static constexpr int AskAfterMatches = 4;
  static constexpr const char* AskedKey = "RateUsAsked";              // 1 once the dialog opened by itself
  static constexpr const char* SeenMatchesKey = "RateUsSeenMatches";  // played matches at the last visit

  // Whether a rating sends the player to the store page.
  static bool OpensStorePage(int activeStar) { return activeStar >= ReqStarValue; }
  // Whether a menu visit asks by itself: not asked before, a match played since the last visit
  // (`seen` < 0: no visit recorded, so none), and at least AskAfterMatches played.
  static bool AsksByItself(int played, int seen, bool asked) {
    return !asked && seen >= 0 && played > seen && played >= AskAfterMatches;
  }

  void Wire(const Parts& parts);
  void Open(GromButton* button);
  void Close(GromButton* button);
  void StarButtonClicked(int starIndex);
  void RateButton();
  const View& GetView() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StarsShown(int starIndex);
  engine::Routine OpenAnimation();
  engine::Routine CloseAnimation();
  engine::Routine AskAfterMatch();
  void Apply();

  Parts _parts;
  View _view;
  engine::Subscriptions _controls;
};
