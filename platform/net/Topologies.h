#pragma once

namespace net {

// Who holds state authority: one host for everything, or each peer for its own objects.
enum class Topologies { ClientServer, Shared };

}  // namespace net
