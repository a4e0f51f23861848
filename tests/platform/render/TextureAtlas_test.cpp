// Where small pictures go on the atlas's pages: never over each other, inside the page with their
// gutter, and the room of pictures that went used again, so the pages stay bounded.
#include "platform/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tv {
namespace {

bool overlap(const RectI& a, const RectI& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(TextureAtlas, SizesThatFitWithTheirGutter) {
    TextureAtlas atlas(256, 2, 2);
    struct Case {
        int w, h;
        bool fits;
    } cases[] = {{1, 1, true},   {252, 252, true}, {253, 10, false}, {10, 253, false},
                 {0, 10, false}, {10, 0, false},   {-4, 4, false},   {252, 1, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(atlas.fits(c.w, c.h), c.fits) << c.w << "x" << c.h;
        const TextureAtlas::Slot s = atlas.place(c.w, c.h);
        EXPECT_EQ(bool(s), c.fits) << c.w << "x" << c.h;
        if (!s) continue;
        EXPECT_EQ(s.picture, (RectI{s.cell.x + 2, s.cell.y + 2, c.w, c.h}));
        EXPECT_GE(s.cell.w, c.w + 4);
        EXPECT_GE(s.cell.h, c.h + 4);
        atlas.release(s);
    }
}

TEST(TextureAtlas, AFullPageOpensAnotherUpToTheLimit) {
    TextureAtlas atlas(128, 2, 1);
    // 62×62 cells: four to a page.
    std::vector<TextureAtlas::Slot> slots;
    for (int i = 0; i < 8; ++i) {
        slots.push_back(atlas.place(60, 60));
        ASSERT_TRUE(slots.back()) << i;
        EXPECT_EQ(slots.back().page, i / 4) << i;
    }
    EXPECT_EQ(atlas.pages(), 2);
    EXPECT_FALSE(atlas.place(60, 60)) << "both pages are full";
    EXPECT_TRUE(atlas.place(2, 2)) << "a small one still fits beside the shelves";

    // A picture that goes leaves its cell to the next that fits, on the same page.
    atlas.release(slots[5]);
    const TextureAtlas::Slot again = atlas.place(58, 60);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.page, 1);
    EXPECT_EQ(again.cell.x, slots[5].cell.x);
    EXPECT_EQ(again.cell.y, slots[5].cell.y);
    EXPECT_EQ(atlas.pages(), 2);
}

TEST(TextureAtlas, APageWhosePicturesAllWentStartsEmpty) {
    TextureAtlas atlas(128, 1, 1);
    std::vector<TextureAtlas::Slot> slots;
    for (int i = 0; i < 16; ++i) slots.push_back(atlas.place(30, 30));
    EXPECT_FALSE(atlas.place(100, 100));
    for (const auto& s : slots) atlas.release(s);
    EXPECT_EQ(atlas.pictures(0), 0);
    const TextureAtlas::Slot big = atlas.place(126, 126);
    ASSERT_TRUE(big) << "the whole page is free again";
    EXPECT_EQ(big.cell, (RectI{0, 0, 128, 128}));
}

TEST(TextureAtlas, ShelvesGiveBackTheRoomAtTheirEnd) {
    TextureAtlas atlas(128, 1, 0);
    const auto keep = atlas.place(128, 40);  // a full shelf that stays
    const auto a = atlas.place(60, 80), b = atlas.place(60, 80);
    ASSERT_TRUE(keep && a && b);
    EXPECT_FALSE(atlas.place(100, 80));
    atlas.release(b);
    atlas.release(a);
    // The second shelf emptied: its height is the page's again, for pictures of another shape.
    const auto wide = atlas.place(128, 88);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide.cell.y, 40);
}

// Pictures of many sizes coming and going, as the sprite cache makes and drops them: whatever is
// on a page at once never overlaps and stays inside it, and the page count holds.
TEST(TextureAtlas, PlacesNeverOverlapAsPicturesComeAndGo) {
    constexpr int kSide = 512, kPages = 3, kGutter = 2;
    TextureAtlas atlas(kSide, kPages, kGutter);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> side(1, 200), coin(0, 2);
    std::vector<TextureAtlas::Slot> live;
    int placed = 0, refused = 0;
    for (int step = 0; step < 3000; ++step) {
        if (!live.empty() && coin(rng) == 0) {
            const size_t i = size_t(rng() % live.size());
            atlas.release(live[i]);
            live.erase(live.begin() + ptrdiff_t(i));
            continue;
        }
        const int w = side(rng), h = side(rng);
        const TextureAtlas::Slot s = atlas.place(w, h);
        if (!s) {
            ++refused;
            continue;
        }
        ++placed;
        ASSERT_LT(s.page, kPages);
        ASSERT_GE(s.cell.x, 0);
        ASSERT_GE(s.cell.y, 0);
        ASSERT_LE(s.cell.x + s.cell.w, kSide);
        ASSERT_LE(s.cell.y + s.cell.h, kSide);
        ASSERT_EQ(s.picture.w, w);
        ASSERT_EQ(s.picture.h, h);
        ASSERT_GE(s.picture.x - kGutter, s.cell.x);
        ASSERT_GE(s.picture.y - kGutter, s.cell.y);
        ASSERT_LE(s.picture.x + w + kGutter, s.cell.x + s.cell.w);
        ASSERT_LE(s.picture.y + h + kGutter, s.cell.y + s.cell.h);
        for (const auto& o : live) {
            ASSERT_FALSE(o.page == s.page && overlap(o.cell, s.cell))
                << "step " << step << ": " << w << "x" << h << " over a picture still there";
        }
        live.push_back(s);
    }
    EXPECT_LE(atlas.pages(), kPages);
    EXPECT_GT(placed, 1000);
    EXPECT_GT(refused, 0) << "the pages filled up at some point";
    int counted = 0;
    for (int p = 0; p < atlas.pages(); ++p) counted += atlas.pictures(p);
    EXPECT_EQ(counted, int(live.size()));
}

}  // namespace
}  // namespace tv
