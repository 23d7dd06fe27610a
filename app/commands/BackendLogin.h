#pragma once
// Watches the backend login that the records' load starts, for the commands that print its outcome.
#include <memory>
#include <string>
#include <vector>

class BackendLoginWatch {
 public:
  // Before GameApp::Boot, so the whole chain is heard.
  BackendLoginWatch();
  ~BackendLoginWatch();
  // Pumps until the chain ends (or gives up after the backend's time-out, three requests long) and
  // says how it went, in a line for the player.
  std::string Outcome();
  bool SignedIn() const;
  // The backend client's warnings so far, without colour tags.
  std::vector<std::string> Problems() const;
  // The text without "<color=...>" and "</color>" tags.
  static std::string Untagged(const std::string& text);

 private:
  struct State;
  std::unique_ptr<State> _state;
};
