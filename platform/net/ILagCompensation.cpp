/*
 * Holds the process-wide lag compensation provider as a plain, unsynchronised pointer, null until
 * set.
 */
#include "platform/net/ILagCompensation.h"

namespace net {
namespace {
ILagCompensation* g_provider = nullptr;
}

void SetLagCompensationProvider(ILagCompensation* provider) { g_provider = provider; }
ILagCompensation* GetLagCompensationProvider() { return g_provider; }

}  // namespace net
