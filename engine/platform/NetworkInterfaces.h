#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One network interface of the device, in the order the system lists them.
struct NetworkInterface {
    std::string name;                       ///< the system's name ("eth0", "wlan0", "lo")
    std::vector<std::uint8_t> hardwareAddress;  ///< empty when the interface has none
    bool loopback = false;
};

/// The device's network interfaces with their hardware addresses.
std::vector<NetworkInterface> ListNetworkInterfaces();

}  // namespace engine
