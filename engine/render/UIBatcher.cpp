#include "engine/render/UIBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr uint32_t NONE = UINT32_MAX;
// How many runs back an item may travel: past that the search costs more than the call it saves.
constexpr size_t LOOK_BACK = 24;

}  // namespace

UIBatcher::Box UIBatcher::Bounds(const UIDrawList& list, const UIDrawList::Item& item) {
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    const auto& vertices = list.Vertices();
    for (uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
        const Vec3& p = vertices[v].position;
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    // The scissor keeps what it paints inside its clip rectangle, widened to whole pixels as
    // the renderer sets it.
    if (item.clip >= 0) {
        const PixelRect& c = list.Clips()[static_cast<size_t>(item.clip)];
        const float x = std::floor(c.x), y = std::floor(c.y);
        b = {std::max(b.x0, x), std::max(b.y0, y), std::min(b.x1, x + std::ceil(c.width)),
             std::min(b.y1, y + std::ceil(c.height))};
    }
    return b;
}

// Boxes that only touch share no pixel: a pixel on the common edge belongs to one side.
bool UIBatcher::Overlaps(const Group& group, const Box& box) const {
    for (uint32_t p = group.firstPart; p != NONE; p = _next[p]) {
        const Box& b = _parts[p].box;
        if (b.x0 < box.x1 && box.x0 < b.x1 && b.y0 < box.y1 && box.y0 < b.y1) return true;
    }
    return false;
}

// An item drawn earlier than its place changes nothing when no item between that place and its
// own covers any of its pixels: blending is ordered only where pixels meet.
void UIBatcher::Build(const UIDrawList& list, uint32_t start) {
    _groups.clear();
    _parts.clear();
    _next.clear();
    for (const UIDrawList::Item& item : list.Items()) {
        if (item.firstIndex + item.indexCount <= start) continue;
        const uint32_t first = std::max(item.firstIndex, start);
        const Part part{first, item.firstIndex + item.indexCount - first, Bounds(list, item)};
        if (part.box.x1 <= part.box.x0 || part.box.y1 <= part.box.y0) continue;  // clipped away
        size_t target = _groups.size();
        const size_t stop = _groups.size() > LOOK_BACK ? _groups.size() - LOOK_BACK : 0;
        for (size_t g = _groups.size(); g-- > stop;) {
            const Group& group = _groups[g];
            if (group.texture == item.texture && group.material == item.material && group.clip == item.clip) {
                target = g;
                break;
            }
            if (Overlaps(group, part.box)) break;
        }
        const auto index = static_cast<uint32_t>(_parts.size());
        _parts.push_back(part);
        _next.push_back(NONE);
        if (target == _groups.size()) {
            _groups.push_back({item.texture, item.material, item.clip, index, index});
        } else {
            _next[_groups[target].lastPart] = index;
            _groups[target].lastPart = index;
        }
    }
    _runs.clear();
    _indices.clear();
    const auto& indices = list.Indices();
    for (const Group& group : _groups) {
        Run run{group.texture, group.material, group.clip, static_cast<uint32_t>(_indices.size()), 0};
        for (uint32_t p = group.firstPart; p != NONE; p = _next[p])
            _indices.insert(_indices.end(), indices.begin() + _parts[p].firstIndex,
                            indices.begin() + _parts[p].firstIndex + _parts[p].indexCount);
        run.indexCount = static_cast<uint32_t>(_indices.size()) - run.firstIndex;
        _runs.push_back(run);
    }
}

}  // namespace engine
