/*
 * Decides which edge notice shows for the player's row and scrolls the list offset towards that
 * row. SetList, Drag, a notice press and Update change _view, then call Refresh, which works out
 * the notices again and switches the buttons.
 */
#include "frontend/LeaderboardNotif.h"

#include <algorithm>

#include "frontend/GromButton.h"
#include "platform/engine/Time.h"

LeaderboardNotif::Notice LeaderboardNotif::NoticeFor(int position, float offset, float rowHeight, float viewport) {
  if (position < 0) return Notice::None;
  // The row's top edge relative to the view. With rows of 120 and a view of 960, position 2 at
  // offset 300 gives -60, so Upper; position 7 at offset 0 ends exactly at 960 and still counts as
  // visible.
  const float top = static_cast<float>(position) * rowHeight - offset;
  if (top < 0) return Notice::Upper;
  if (top + rowHeight > viewport) return Notice::Lower;
  return Notice::None;
}

float LeaderboardNotif::MaxOffset(int rows, float rowHeight, float viewport) {
  return std::max(0.0f, static_cast<float>(std::max(rows, 0)) * rowHeight - viewport);
}

float LeaderboardNotif::OffsetToShow(int position, int rows, float rowHeight, float viewport) {
  // Twenty rows allow at most 2400 - 960 = 1440, so position 18 stops there instead of at 2160.
  // MaxOffset is at least 0, which keeps the clamp bounds in order.
  return std::clamp(static_cast<float>(std::max(position, 0)) * rowHeight, 0.0f, MaxOffset(rows, rowHeight, viewport));
}

void LeaderboardNotif::Wire(const Parts& parts) {
  _parts = parts;
  _controls.Clear();
  for (GromButton* notice : {_parts.Upper, _parts.Lower})
    if (notice) _controls += notice->OnClick.Subscribe(this, [this] { FindPlayerStats(); });
  Refresh();
}

void LeaderboardNotif::SetList(int rows, int ownPosition, bool allowed) {
  _view.Rows = std::max(rows, 0);
  _view.OwnPosition = ownPosition < _view.Rows ? ownPosition : -1;
  _allowed = allowed;
  if (!allowed || _view.OwnPosition < 0) _view.Moving = false;
  // A shorter list may end above the old offset, so the offset is pulled back into range.
  _view.Offset = std::clamp(_view.Offset, 0.0f, MaxOffset(_view.Rows, RowHeight, ViewportHeight));
  Refresh();
}

void LeaderboardNotif::Drag(float dy) {
  _view.Moving = false;
  _view.Offset = std::clamp(_view.Offset + dy, 0.0f, MaxOffset(_view.Rows, RowHeight, ViewportHeight));
  Refresh();
}

void LeaderboardNotif::FindPlayerStats() {
  if (_view.OwnPosition < 0) return;
  // A second press replaces the running move.
  _moveFrom = _view.Offset;
  _moveTo = OffsetToShow(_view.OwnPosition, _view.Rows, RowHeight, ViewportHeight);
  _moveElapsed = 0;
  _view.Moving = true;
  Refresh();
}

void LeaderboardNotif::Update() {
  if (!_view.Moving) return;
  _moveElapsed += engine::Time::DeltaTime();
  // Capped at 1 so a long frame cannot overshoot the target.
  const float t = std::min(1.0f, _moveElapsed / MoveSeconds);
  _view.Offset = _moveFrom + (_moveTo - _moveFrom) * t;
  if (t >= 1) _view.Moving = false;
  Refresh();
}

void LeaderboardNotif::Refresh() {
  const Notice n = _allowed ? NoticeFor(_view.OwnPosition, _view.Offset, RowHeight, ViewportHeight) : Notice::None;
  _view.UpperShown = n == Notice::Upper;
  _view.LowerShown = n == Notice::Lower;
  if (_parts.Upper) _parts.Upper->GetGameObject().SetActive(_view.UpperShown);
  if (_parts.Lower) _parts.Lower->GetGameObject().SetActive(_view.LowerShown);
}
