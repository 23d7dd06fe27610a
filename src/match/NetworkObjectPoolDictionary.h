#pragma once
// Template -> first-in-first-out queue of its inactive pooled instances.
#include <deque>

#include "common/SerializedDictionary.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabRef.h"

using NetworkObjectQueue = std::deque<engine::Ref<net::NetworkObject>>;

class NetworkObjectPoolDictionary : public SerializedDictionary<net::NetworkPrefabRef, NetworkObjectQueue> {};
