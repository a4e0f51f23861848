#pragma once
// The addresses the services use, from the build settings (CMake cache variables of the same
// names). Process-wide and plain, so that tests and the command line can point them elsewhere.
#include <string>
#include <vector>

namespace tv {

struct ServiceAddresses {
    std::vector<std::string> probeEndpoints;  // tried in order
    std::string remoteConfig;
    std::string storeWeb;   // the invitation's text
    std::string storeRate;  // rating
    std::string makerPage;
    std::string privacyPolicy;

    static ServiceAddresses& current();
    static ServiceAddresses built();
};

}  // namespace tv
