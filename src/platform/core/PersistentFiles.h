#pragma once
// Files of the data folder that must outlive the run. On the desktop a renamed file is already on
// disk. In the browser the data folder is a memory copy of IndexedDB (IDBFS, mounted at
// kWebDataRoot and read back before the game starts) and is written back after each change and
// when the page is hidden.
namespace tv {

class PersistentFiles {
public:
    PersistentFiles() = delete;

    // Where the page mounts IndexedDB; the browser's data folder lives below it.
    static constexpr const char* kWebDataRoot = "/persistent";

    // A file of the data folder was replaced: the browser copies the folder back to IndexedDB.
    // Nothing to do on the desktop.
    static void changed();
    // A copy to IndexedDB is running or waiting.
    static bool syncing();
};

}  // namespace tv
