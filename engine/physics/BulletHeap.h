#pragma once

namespace engine {

/// Sends Bullet's allocations to BlockPool, so that bodies, broadphase entries and tree nodes
/// that come and go in play reuse blocks instead of reaching the heap. Done once, before main,
/// wherever the physics system is linked in; later calls do nothing.
void UseBlockPoolForBullet();

}  // namespace engine
