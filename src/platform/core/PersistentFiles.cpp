#include "platform/core/PersistentFiles.h"

#ifdef __EMSCRIPTEN__
#include "platform/core/Log.h"
#include "platform/core/SyncSchedule.h"

#include <emscripten.h>

namespace tv {
namespace {

SyncSchedule& schedule() {
    static SyncSchedule s;
    return s;
}

// IDBFS writes every changed file in one IndexedDB transaction: a page closed halfway keeps the
// copy before it whole. The store's own rename already happened in memory by then.
// clang-format off
EM_JS(void, tv_js_start_sync, (), {
    FS.syncfs(
        false, function(err) {
            if (err) console.warn('tarvek-front: copying the data folder to IndexedDB failed', err);
            _tv_persist_done(err ? 0 : 1);
        });
});
// clang-format on

void start() {
    tv_js_start_sync();
}

}  // namespace

void PersistentFiles::changed() {
    if (schedule().request()) start();
}

bool PersistentFiles::syncing() {
    return schedule().running();
}

}  // namespace tv

extern "C" {

EMSCRIPTEN_KEEPALIVE void tv_persist_done(int ok) {
    tv::SyncSchedule& s = tv::schedule();
    const bool again = s.finished(ok != 0);
    // Said once a failing run, not once a frame.
    if (!ok && s.failures() == 1)
        tv::log::error("store", "the data folder could not be copied to the browser's storage");
    if (again) tv::start();
}

// The page asks for a copy when it is hidden or left (web/storage.js).
EMSCRIPTEN_KEEPALIVE void tv_persist_now() {
    tv::PersistentFiles::changed();
}
}

#else

namespace tv {

void PersistentFiles::changed() {}

bool PersistentFiles::syncing() {
    return false;
}

}  // namespace tv

#endif
