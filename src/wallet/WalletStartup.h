#pragma once
// The wallet's app-level objects, made before the records first load: the server-call client
// (which registers the player after every load), the dollar reset notice (which the reset rule opens
// while the records start up), the transfer error pop-up and the wallet's flow (the panels' calls).
// Each is a singleton kept across scene loads; making them again changes nothing.
namespace engine {
class Transform;
}

class WalletStartup {
 public:
  static void CreateAppObjects();
  // The object the wallet's pop-ups live under, kept across scene loads; made on first use.
  static engine::Transform& PopupRoot();
};
