/*
 * Turns the section list into JSON text and shares it through the clipboard.
 */
#include "common/ShopContentUIDatas.h"

#include "common/ClipboardExtension.h"
#include "common/Utilities.h"

std::string ShopContentUIDatas::CopyJson() const {
  std::string text = Utilities::GetConvertJson(*this);
  ClipboardExtension::CopyToClipboard(text);
  return text;
}
