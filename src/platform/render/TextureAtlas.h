#pragma once
// Where small pictures go on shared texture pages, so that draws of different pictures can go to
// the renderer as one batch. Only the bookkeeping: the backend makes the pages and uploads.
//
// Pages are filled in shelves (rows of cells as tall as their first picture). A picture that goes
// leaves its cell for the next one that fits it, and a page whose pictures all went starts empty
// again, so the pages never grow past `maxPages` however pictures come and go.
#include "platform/render/RenderBackend.h"

#include <vector>

namespace tv {

class TextureAtlas {
public:
    // Pages of `pageSide`×`pageSide` texels, at most `maxPages` of them; `gutter` texels on each
    // side of a picture hold copies of its edge, so that bilinear filtering reads what it would
    // read from a texture of its own.
    TextureAtlas(int pageSide, int maxPages, int gutter);

    struct Slot {
        int page = -1;
        RectI cell;     // what the picture holds of its page, its gutter included
        RectI picture;  // its own texels
        explicit operator bool() const { return page >= 0; }
    };

    // Whether a w×h picture can go on a page at all.
    bool fits(int w, int h) const;
    // A place for a w×h picture; none when it does not fit or every page is full. A slot on a page
    // numbered `pages()` before the call is on a new page.
    Slot place(int w, int h);
    void release(const Slot& slot);

    int pageSide() const { return side_; }
    int gutter() const { return gutter_; }
    int pages() const { return int(pages_.size()); }
    // Pictures on a page now.
    int pictures(int page) const { return pages_[size_t(page)].pictures; }

private:
    struct Shelf {
        int y = 0, h = 0;
        int used = 0;  // width taken from the left
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;               // height taken by the shelves
        std::vector<RectI> freed;  // cells of pictures that went, for others that fit them
        int pictures = 0;
    };
    bool placeOn(Page& page, int w, int h, RectI& cell);
    int side_;
    int maxPages_;
    int gutter_;
    std::vector<Page> pages_;
};

}  // namespace tv
