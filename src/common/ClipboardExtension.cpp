/*
 * Holds the text in one function-local static, empty until the first copy; each copy replaces it.
 */
#include "common/ClipboardExtension.h"

namespace {
std::string& Clipboard() {
  static std::string text;
  return text;
}
}  // namespace

void ClipboardExtension::CopyToClipboard(const std::string& str) { Clipboard() = str; }
const std::string& ClipboardExtension::ClipboardText() { return Clipboard(); }
