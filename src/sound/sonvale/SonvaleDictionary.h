#pragma once
// The name catalog: sound names (enumeration texts) to the sub-groups that play them. A value that
// does not name a sub-group is kept as null.
#include <memory>
#include <string>

#include "sound/sonvale/SerializedDictionary.h"
#include "sound/sonvale/SonvaleSubGroup.h"

namespace Orbelwick::Sonvale {

class SonvaleCatalog : public SerializedDictionary<std::string, std::shared_ptr<SonvaleSubGroup>> {};

class SonvaleDictionary {
 public:
  std::shared_ptr<SonvaleCatalog> Catalog;
};

}  // namespace Orbelwick::Sonvale
