#pragma once
#include <cstdint>

namespace engine::gpu {

// GL objects belong to the context that made them. Assets (textures, meshes) may outlive the
// renderer or die on a path where no context is current, so they hand their names here and the
// renderer deletes them at the start of its next frame; with no renderer alive the context is
// gone and so are the objects.

enum class Kind : uint8_t { Texture, Buffer, VertexArray };

/// True while a Renderer exists; GL names are only made then.
bool ContextAlive();
/// Queues a GL name for deletion on the render thread.
void QueueDelete(Kind kind, uint32_t name);
/// Runs the queued deletions (renderer only, with its context current).
void FlushDeletes();
/// Called by each renderer as it starts and stops. Renderers alive at the same time share one
/// context (the process has one); when the last stops, queued names are forgotten.
void SetContextAlive(bool alive);
/// Bumped when a renderer starts with none alive, so assets know their GL names are from an
/// older context.
uint32_t ContextGeneration();

}  // namespace engine::gpu
