#pragma once
// Playing without a connection, by choice: the stored setting "OfflineMode" (1) or --offline for
// one run. The loading scene then neither probes nor fetches the remote switches.
namespace tv {

class OfflineMode {
public:
    OfflineMode() = delete;
    static bool on();
    static void setForThisRun(bool offline) { forRun_ = offline; }

private:
    static inline bool forRun_ = false;
};

}  // namespace tv
