/*
 * Gathers the build's addresses into one shared object, built on the first call of current(); it
 * is returned by reference, so a change reaches later callers.
 */
#include "services/ServiceAddresses.h"

namespace tv {

ServiceAddresses ServiceAddresses::built() {
    ServiceAddresses a;
    a.probeEndpoints = {TV_PROBE_URL_1, TV_PROBE_URL_2, TV_PROBE_URL_3};
    a.remoteConfig = TV_REMOTE_CONFIG_URL;
    a.storeWeb = TV_STORE_WEB_URL;
    a.storeRate = TV_STORE_RATE_URL;
    a.makerPage = TV_MAKER_PAGE_URL;
    a.privacyPolicy = TV_PRIVACY_POLICY_URL;
    return a;
}

ServiceAddresses& ServiceAddresses::current() {
    static ServiceAddresses a = built();
    return a;
}

}  // namespace tv
