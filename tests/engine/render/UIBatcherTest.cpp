#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/UIBatcher.h"
#include "engine/render/UIDrawList.h"

namespace engine {
namespace {

// Two pictures whose items the list cannot join with each other.
struct Pictures {
    Texture icons{Image::Filled(2, 2, Color::White())};
    Texture glyphs{Image::Filled(2, 2, Color::White())};
};

// The runs' textures in draw order, with the rectangles (by their left edge) each one draws.
std::vector<std::pair<const Texture*, std::vector<float>>> Drawn(const UIDrawList& list, const UIBatcher& batcher) {
    std::vector<std::pair<const Texture*, std::vector<float>>> out;
    for (const UIBatcher::Run& run : batcher.Runs()) {
        out.push_back({run.texture, {}});
        for (uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; i += 6)
            out.back().second.push_back(list.Vertices()[batcher.Indices()[i]].position.x);
    }
    return out;
}

TEST(UIBatcher, IconsAndLabelsThatDoNotTouchBecomeOneRunPerPicture) {
    Pictures p;
    UIDrawList list;
    for (int row = 0; row < 4; ++row) {
        const float y = 10.0f + 40.0f * static_cast<float>(row);
        list.AddRect({10.0f + row, y, 30, 30}, Color::White(), &p.icons);
        list.AddRect({50.0f + row, y, 100, 30}, Color::White(), &p.glyphs);
    }
    ASSERT_EQ(list.Items().size(), 8u);
    UIBatcher batcher;
    batcher.Build(list);
    const auto drawn = Drawn(list, batcher);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, &p.icons);
    EXPECT_EQ(drawn[0].second, (std::vector<float>{10, 11, 12, 13})) << "each run keeps its items' order";
    EXPECT_EQ(drawn[1].second, (std::vector<float>{50, 51, 52, 53}));
    EXPECT_EQ(batcher.Indices().size(), list.Indices().size());
}

TEST(UIBatcher, AnItemNeverMovesBeforeOneItOverlaps) {
    // icon, a label over it, another icon over the label: three runs in their order. A fourth
    // item apart from everything joins the first run; one touching the label's edge does too.
    Pictures p;
    UIDrawList list;
    list.AddRect({0, 0, 40, 40}, Color::White(), &p.icons);
    list.AddRect({20, 0, 40, 40}, Color::White(), &p.glyphs);
    list.AddRect({50, 0, 40, 40}, Color::White(), &p.icons);
    list.AddRect({200, 200, 10, 10}, Color::White(), &p.glyphs);
    list.AddRect({0, 40, 10, 10}, Color::White(), &p.icons);
    UIBatcher batcher;
    batcher.Build(list);
    const auto drawn = Drawn(list, batcher);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].second, (std::vector<float>{0}));
    EXPECT_EQ(drawn[1].second, (std::vector<float>{20, 200}));
    EXPECT_EQ(drawn[2].second, (std::vector<float>{50, 0})) << "the last icon only touches the first row's edge";
}

TEST(UIBatcher, AClippedItemCountsOnlyWhatItsClipLetsThrough) {
    // In a scroll view, a label in a narrower nested view lies between two icons. Its quad
    // reaches under the second icon but its view cuts it off first: the icons are one run. The
    // same label unclipped keeps them apart.
    for (bool nested : {true, false}) {
        Pictures p;
        UIDrawList list;
        list.PushClip({0, 0, 200, 200});
        list.AddRect({0, 0, 20, 20}, Color::White(), &p.icons);
        if (nested) list.PushClip({0, 0, 100, 200});
        list.AddRect({80, 0, 60, 20}, Color::White(), &p.glyphs);
        if (nested) list.PopClip();
        list.AddRect({110, 0, 20, 20}, Color::White(), &p.icons);
        list.PopClip();
        UIBatcher batcher;
        batcher.Build(list);
        const auto drawn = Drawn(list, batcher);
        if (nested) {
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(drawn[0].second, (std::vector<float>{0, 110}));
        } else {
            EXPECT_EQ(drawn.size(), 3u) << "the label covers part of the second icon";
        }
    }
}

TEST(UIBatcher, WhatACoverHidesIsLeftOut) {
    Pictures p;
    UIDrawList list;
    list.SetCoverArea(100, 100);
    list.AddRect({0, 0, 20, 20}, Color::White(), &p.icons);
    list.AddRect({0, 0, 100, 100}, Color::White());  // the cover
    list.AddRect({0, 0, 20, 20}, Color::White(), &p.icons);
    UIBatcher batcher;
    batcher.Build(list, list.CoverStart());
    const auto drawn = Drawn(list, batcher);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, nullptr);
    EXPECT_EQ(drawn[1].first, &p.icons) << "the icon under the cover does not join the one over it";
}

}  // namespace
}  // namespace engine
