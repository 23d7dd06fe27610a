/*
 * Turns name and value pairs into a form body, escaping both sides before joining them so that a
 * "&" or "=" inside a value cannot pass for a separator.
 */
#include "platform/http/FormEncoding.h"

namespace http {
namespace {
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}
std::string EncodeText(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High then low four bits: the byte 0x2F ("/") gives "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string FormEncoding::EncodeComponent(std::string_view text) { return EncodeText(text); }

std::string FormEncoding::Encode(const FormFields& fields) {
  std::string body;
  for (auto& [name, value] : fields) {
    // Even a field with empty name and value adds "=", so the body is empty only before the first
    // field.
    if (!body.empty()) body += '&';
    body += EncodeComponent(name);
    body += '=';
    body += EncodeComponent(value);
  }
  return body;
}

}  // namespace http
