#pragma once
// The leaderboard's pinned own-row notices: while the ranking list is shown and the player's row is
// scrolled out of view, a copy of it is pinned at the edge it left by (upper or lower); pressing a
// notice moves the list in 2 s so that the row comes to the top of the view. The list is laid out in
// rows of equal height from the top of its content, scrolled by a downward offset within its length.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

class GromButton;

class LeaderboardNotif : public engine::Component {
 public:
  static constexpr float RowHeight = 120;
  static constexpr float ViewportHeight = 960;
  static constexpr float MoveSeconds = 2;

  enum class Notice { None, Upper, Lower };
  struct View {
    bool UpperShown = false;
    bool LowerShown = false;
    float Offset = 0;  // how far the list is scrolled down
    bool Moving = false;
    int OwnPosition = -1;  // the own row's place in the list; -1 none
    int Rows = 0;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    GromButton* Upper = nullptr;
    GromButton* Lower = nullptr;
  };

  // Where the own row at `position` stands against a view `viewport` high over a list scrolled
  // `offset` down: inside (its whole height in view) none, above it Upper, below it Lower.
  static Notice NoticeFor(int position, float offset, float rowHeight, float viewport);
  // The offset that brings the row at `position` to the top of the view, within the list's scroll.
  static float OffsetToShow(int position, int rows, float rowHeight, float viewport);
  static float MaxOffset(int rows, float rowHeight, float viewport);

  void Wire(const Parts& parts);
  // The list as the panel now holds it; `allowed`: the ranking list is shown and notices may show.
  void SetList(int rows, int ownPosition, bool allowed);
  // A finger's drag: the list moves by `dy` (positive scrolls down), within its length. A running
  // move stops.
  void Drag(float dy);
  void FindPlayerStats();
  const View& GetView() const { return _view; }

 protected:
  void Update() override;

 private:
  void Refresh();

  Parts _parts;
  View _view;
  bool _allowed = false;
  float _moveFrom = 0, _moveTo = 0, _moveElapsed = 0;
  engine::Subscriptions _controls;
};
