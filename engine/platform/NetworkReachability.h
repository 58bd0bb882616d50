#pragma once

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// Whether the machine could reach the internet. The desktop check looks at the network
// interfaces: one that is up, not a loopback, with an IPv4 address or a global IPv6 address
// counts; mobile-broadband interfaces (wwan, ppp) count as the carrier's network. --offline (or
// the "offline" setting) forces "not reachable".
class Network {
public:
    static NetworkReachability GetReachability();
    static void SetForcedOffline(bool offline);
    static bool IsForcedOffline();
};

}  // namespace engine
