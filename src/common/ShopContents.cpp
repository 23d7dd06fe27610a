/*
 * Turns the shop catalogue into JSON text and shares it through the clipboard.
 */
#include "common/ShopContents.h"

#include "common/ClipboardExtension.h"
#include "common/Utilities.h"

std::string ShopContents::CopyShopContentJSON() const {
  std::string text = Utilities::GetConvertJson(*this);
  ClipboardExtension::CopyToClipboard(text);
  return text;
}
