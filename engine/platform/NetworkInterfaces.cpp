#include "engine/platform/NetworkInterfaces.h"

#ifndef __EMSCRIPTEN__
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace engine {

std::vector<NetworkInterface> ListNetworkInterfaces() {
    std::vector<NetworkInterface> result;
#ifdef __EMSCRIPTEN__
    // A page is never shown the machine's interfaces.
    return result;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    // Each interface appears once per address family; its packet entry carries the hardware address.
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        NetworkInterface item;
        item.name = entry->ifa_name;
        item.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        const size_t length = link->sll_halen <= sizeof link->sll_addr ? link->sll_halen : sizeof link->sll_addr;
        item.hardwareAddress.assign(link->sll_addr, link->sll_addr + length);
        result.push_back(std::move(item));
    }
    freeifaddrs(list);
    return result;
#endif
}

}  // namespace engine
