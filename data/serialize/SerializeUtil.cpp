/*
 * Keeps one decode buffer per thread, reused by later text reads.
 */
#include "data/serialize/SerializeUtil.h"

namespace BaseFramework {

std::vector<std::uint8_t>& SerializeUtil::DecodeBuffer() {
    thread_local std::vector<std::uint8_t> buffer;
    return buffer;
}

}  // namespace BaseFramework
