#pragma once
// The system clipboard as the authoring tools use it. Headless, it is the process's own clipboard.
#include <string>

class ClipboardExtension {
 public:
  static void CopyToClipboard(const std::string& str);
  static const std::string& ClipboardText();
};
