// The test binary never reaches past this machine: every service address points at a port of
// 127.0.0.1 where nothing listens, until a test points it at a server of its own.
#include "services/ServiceAddresses.h"

namespace {

const bool kLocalOnly = [] {
    auto& a = tv::ServiceAddresses::current();
    const std::string closed = "http://127.0.0.1:9/";
    a.probeEndpoints = {closed, closed, closed};
    a.remoteConfig = closed;
    a.storeWeb = "https://127.0.0.1:9/store";
    a.storeRate = "https://127.0.0.1:9/rate";
    a.makerPage = "https://127.0.0.1:9/maker";
    a.privacyPolicy = "https://127.0.0.1:9/privacy";
    return true;
}();

}  // namespace
