/*
 * Judges the network from the system's list of interfaces, without sending anything.
 * GetReachability() skips entries that are down, loopback or without a usable address, and keeps
 * the best kind among the rest. A process-wide flag overrides the result and is cleared by the
 * process state reset.
 */
#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string_view>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

bool g_forcedOffline = false;

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { g_forcedOffline = false; });

bool IsGlobalAddress(const sockaddr* address) {
    // getifaddrs lists interfaces without an address too, with a null pointer here.
    if (address == nullptr) {
        return false;
    }
    if (address->sa_family == AF_INET) {
        return true;
    }
    if (address->sa_family == AF_INET6) {
        const auto* a6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
    }
    return false;
}

// Goes by the start of the name, so "wwan0" and "rmnet_data1" both match.
bool IsCarrierInterface(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet") ||
           name.starts_with("usb");
}

}  // namespace

void Network::SetForcedOffline(bool offline) {
    g_forcedOffline = offline;
}
bool Network::IsForcedOffline() {
    return g_forcedOffline;
}

NetworkReachability Network::GetReachability() {
    if (g_forcedOffline) {
        return NetworkReachability::NotReachable;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return NetworkReachability::NotReachable;
    }
    NetworkReachability best = NetworkReachability::NotReachable;
    // An interface has one entry per address and may come up several times.
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0 ||
            !IsGlobalAddress(i->ifa_addr)) {
            continue;
        }
        if (IsCarrierInterface(i->ifa_name != nullptr ? i->ifa_name : "")) {
            // A carrier interface only replaces "not reachable", while a local one replaces
            // either, so the order of the list doesn't matter.
            if (best == NetworkReachability::NotReachable) {
                best = NetworkReachability::ReachableViaCarrierDataNetwork;
            }
        } else {
            best = NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    // The names and addresses belong to the list, so it is freed only after the loop.
    freeifaddrs(list);
    return best;
}

}  // namespace engine
