#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/UIDrawList.h"

namespace engine {

/// Groups a UI list's items into few draw calls without changing the picture: an item joins an
/// earlier run of the same texture, material and clip when nothing drawn between them overlaps
/// it, so that it may be drawn earlier. Interleaved layers that do not touch (an icon and its
/// label, repeated down a column) become one run per texture instead of one call per item.
class UIBatcher {
public:
    /// One draw call: a texture, material and clip, and its indices in Indices().
    struct Run {
        const Texture* texture;
        const Material* material;
        int clip;
        uint32_t firstIndex;
        uint32_t indexCount;
    };

    /// Groups the list's items from its index `start` on (UIDrawList::CoverStart); the runs
    /// and indices stay valid until the next call.
    void Build(const UIDrawList& list, uint32_t start = 0);
    const std::vector<Run>& Runs() const { return _runs; }
    /// The list's indices in draw order, run after run.
    const std::vector<uint32_t>& Indices() const { return _indices; }

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    struct Part {  // one item's share of a run
        uint32_t firstIndex, indexCount;
        Box box;
    };
    struct Group {
        const Texture* texture;
        const Material* material;
        int clip;
        uint32_t firstPart = 0;   // into _parts, through each part's `next`
        uint32_t lastPart = 0;
    };
    static Box Bounds(const UIDrawList& list, const UIDrawList::Item& item);
    bool Overlaps(const Group& group, const Box& box) const;
    std::vector<Group> _groups;
    std::vector<Part> _parts;
    std::vector<uint32_t> _next;  // part -> the next part of its group, or UINT32_MAX
    std::vector<Run> _runs;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
