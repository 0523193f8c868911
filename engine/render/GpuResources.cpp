/*
 * Holds the names of GL objects whose owners are gone until a renderer deletes them, and counts
 * live renderers to know whether a context exists to delete them in.
 */
#include "engine/render/GpuResources.h"

#include "engine/platform/GlApi.h"

#include <vector>

namespace engine::gpu {
namespace {
struct Pending {
    Kind kind;
    uint32_t name;
};
int g_renderers = 0;
uint32_t g_generation = 0;
std::vector<Pending> g_pending;
}  // namespace

bool ContextAlive() { return g_renderers > 0; }

void QueueDelete(Kind kind, uint32_t name) {
    if (g_renderers > 0 && name != 0) g_pending.push_back({kind, name});
}

void FlushDeletes() {
    for (const Pending& p : g_pending) {
        GLuint n = p.name;
        switch (p.kind) {
            case Kind::Texture: glDeleteTextures(1, &n); break;
            case Kind::Buffer: glDeleteBuffers(1, &n); break;
            case Kind::VertexArray: glDeleteVertexArrays(1, &n); break;
        }
    }
    g_pending.clear();
}

void SetContextAlive(bool alive) {
    if (alive) {
        // The first start makes the generation 1, a second renderer beside it leaves it at 1, and
        // a start after the last stop makes it 2.
        if (g_renderers++ == 0) ++g_generation;
    } else if (g_renderers > 0 && --g_renderers == 0) {
        g_pending.clear();
    }
}

uint32_t ContextGeneration() { return g_generation; }

}  // namespace engine::gpu
