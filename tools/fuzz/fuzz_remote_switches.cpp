// The remote switches' answer from any bytes, read as an answer from the network is, then
// written into a store that never touches the disk.
#include "FuzzSupport.h"
#include "platform/store/SettingsStore.h"
#include "services/RemoteConfigManager.h"
#include "services/RemoteSwitches.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        tv::log::setMinimumLevel(tv::log::Level::Error);
        tv::SettingsStore::openInMemory();
        return true;
    }();
    (void)ready;
    const tv::RemoteAnswer a = tv::parseRemoteAnswer(tv::fuzz::text(data, size));
    if (a.ok != a.error.empty()) std::abort();
    if (!a.ok) return 0;
    const auto& s = a.switches;
    // A key is either taken or refused, never both.
    if (s.doubleButtonType && s.isRejected("doubleButtonType")) std::abort();
    if (s.useMobileNotification && s.isRejected("useMobileNotification")) std::abort();
    if (s.doubleButtonType && s.doubleButtonType->size() > tv::RemoteSwitches::kMaxStringSize) std::abort();
    tv::RemoteConfigManager::SetRemoteSettings(s);
    if (!s.isRejected("doubleButtonType") &&
        tv::SettingsStore::GetString("DoubleButtonType") != s.GetString("doubleButtonType", "Type1"))
        std::abort();
    return 0;
}
