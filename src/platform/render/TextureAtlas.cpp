/*
 * Divides square pages into shelves and hands out cells on them, working with rectangles and
 * counts and never touching a texel. place() adds the gutter to a picture and tries the pages in
 * order through placeOn(), opening a new page when none has room; release() gives the cell back
 * and closes up the space at the ends. Both rely on the same shelves, freed list and picture count
 * of a page, so a slot has to come back as it was handed out.
 */
#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <climits>

namespace tv {

TextureAtlas::TextureAtlas(int pageSide, int maxPages, int gutter)
    : side_(std::max(pageSide, 0)), maxPages_(std::max(maxPages, 0)), gutter_(std::max(gutter, 0)) {}

bool TextureAtlas::fits(int w, int h) const {
    return w > 0 && h > 0 && w + 2 * gutter_ <= side_ && h + 2 * gutter_ <= side_;
}

// Here w and h include the gutter. A 20×20 cell has an area of 400, so it first looks for a freed
// cell of at most 1600, then for a shelf 20 to 40 tall, then opens a new shelf; looser fits come
// last.
bool TextureAtlas::placeOn(Page& page, int w, int h, RectI& cell) {
    const auto bestFreed = [&](long maxArea) {
        auto best = page.freed.end();
        long bestArea = LONG_MAX;
        for (auto it = page.freed.begin(); it != page.freed.end(); ++it) {
            const long area = long(it->w) * it->h;
            if (it->w >= w && it->h >= h && area <= maxArea && area < bestArea) {
                best = it;
                bestArea = area;
            }
        }
        return best;
    };
    const auto takeFreed = [&](std::vector<RectI>::iterator it) {
        // The whole freed cell is handed out even when it is larger than asked, so releasing it
        // later returns its full area.
        cell = *it;
        page.freed.erase(it);
        return true;
    };
    // The lowest shelf with room, among those no more than `maxHeight` tall.
    const auto bestShelf = [&](int maxHeight) {
        Shelf* best = nullptr;
        for (Shelf& s : page.shelves) {
            if (s.h >= h && s.h <= maxHeight && s.used + w <= side_ && (!best || s.h < best->h)) best = &s;
        }
        return best;
    };
    const auto takeShelf = [&](Shelf& s) {
        cell = RectI{s.used, s.y, w, h};
        s.used += w;
        return true;
    };
    // A close fit first, so that small pictures do not take the cells and shelves big ones need.
    const long need = long(w) * h;
    if (auto it = bestFreed(4 * need); it != page.freed.end()) return takeFreed(it);
    if (Shelf* s = bestShelf(2 * h)) return takeShelf(*s);
    if (page.top + h <= side_) {
        page.shelves.push_back(Shelf{page.top, h, 0});
        page.top += h;
        return takeShelf(page.shelves.back());
    }
    if (Shelf* s = bestShelf(INT_MAX)) return takeShelf(*s);
    if (auto it = bestFreed(LONG_MAX); it != page.freed.end()) return takeFreed(it);
    return false;
}

TextureAtlas::Slot TextureAtlas::place(int w, int h) {
    if (!fits(w, h)) return {};
    const int cw = w + 2 * gutter_, ch = h + 2 * gutter_;
    RectI cell;
    int page = 0;
    for (; page < int(pages_.size()); ++page) {
        if (placeOn(pages_[size_t(page)], cw, ch, cell)) break;
    }
    if (page == int(pages_.size())) {
        if (page >= maxPages_) return {};
        pages_.emplace_back();
        if (!placeOn(pages_.back(), cw, ch, cell)) return {};
    }
    ++pages_[size_t(page)].pictures;
    return Slot{page, cell, RectI{cell.x + gutter_, cell.y + gutter_, w, h}};
}

void TextureAtlas::release(const Slot& slot) {
    if (!slot || slot.page >= int(pages_.size())) return;
    Page& p = pages_[size_t(slot.page)];
    // The last picture to go resets shelves and freed cells together. The page itself stays in the
    // list, which keeps the page numbers in other slots valid.
    if (--p.pictures <= 0) {
        p = Page{};
        return;
    }
    p.freed.push_back(slot.cell);
    // Cells at the right end of their shelf give the shelf its width back, and an empty last
    // shelf gives the page its height, so that pictures of another size can use the room.
    auto shelf =
        std::find_if(p.shelves.begin(), p.shelves.end(), [&](const Shelf& s) { return s.y == slot.cell.y; });
    if (shelf == p.shelves.end()) return;
    // Taking back one cell can expose its neighbour: with 60 used and free cells at 20 and 40,
    // each 20 wide, the width falls to 40 and then to 20. The erase invalidates the iterators, so
    // the search starts afresh.
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (auto it = p.freed.begin(); it != p.freed.end(); ++it) {
            if (it->y == shelf->y && it->x + it->w == shelf->used) {
                shelf->used = it->x;
                p.freed.erase(it);
                shrunk = true;
                break;
            }
        }
    }
    // An emptied shelf with others after it keeps its height until those are empty too; one
    // release may then drop several.
    while (!p.shelves.empty() && p.shelves.back().used == 0) {
        p.top = p.shelves.back().y;
        p.shelves.pop_back();
    }
}

}  // namespace tv
