#pragma once
// Key-down edges are per frame while input is polled per tick. An edge fed during a frame (the
// runner feeds the engine input's key-downs each frame; scripts and tests may feed more) is handed
// to the next tick's input poll only: the first tick of
// its frame, or of a later frame when its own frame ran no tick. The runner clears the latch after
// each poll, so a second tick in the same frame sees no edge and an unread edge never lingers.
#include <vector>

namespace net {

class InputEdgeLatch {
 public:
  template <class Key>
  void Feed(Key key) {
    FeedCode(ToCode(key));
  }
  // True when the key went down since the previous poll; reading does not clear it within a poll.
  template <class Key>
  bool WentDown(Key key) const {
    return WentDownCode(ToCode(key));
  }
  void Clear() { _down.clear(); }
  bool Empty() const { return _down.empty(); }

 private:
  template <class Key>
  static int ToCode(Key key) {
    return static_cast<int>(key);
  }
  void FeedCode(int code);
  bool WentDownCode(int code) const;
  std::vector<int> _down;
};

}  // namespace net
