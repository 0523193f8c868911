#include "engine/math/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
    thread_local std::mt19937 generator(Random::SystemSeed());
    return generator;
}
}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

uint32_t Random::SystemSeed() {
    std::random_device device;
    return device();
}

float Random::Value() {
    // Closed range on purpose: both ends are reachable, as content authors expect of a range.
    return std::uniform_int_distribution<uint32_t>(0, 1u << 24)(Generator()) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

Vec3 Random::OnUnitSphere() {
    // Uniform on the sphere: z uniform in [-1, 1] and a uniform longitude.
    float z = Range(-1.0f, 1.0f);
    float phi = Range(0.0f, 2 * PI);
    float r = std::sqrt(std::fmax(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace engine
