#pragma once
#include <string>

namespace engine {
// A random version-4 GUID as lower-case text with dashes ("d" format).
std::string NewGuid();
}  // namespace engine
