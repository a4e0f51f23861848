// HTTP in the browser build. The page's fetch is still to come: until then every request is
// answered as unreachable, in the next frame's input phase as on the desktop, so the game takes
// its no-connection path (the offline scene, the built-in switches) and says why once.
#ifdef __EMSCRIPTEN__
#include "platform/net/Http.h"

#include "platform/core/Log.h"

#include <cctype>
#include <memory>

namespace tv {
namespace {

struct Pending {
    HttpCallback done;
    HttpResponse response;
};

struct State {
    std::vector<std::shared_ptr<Pending>> pending;
    std::filesystem::path trusted;
};

State& state() {
    static State s;
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

constexpr const char* kNotYet = "HTTP is not available in the browser yet";

}  // namespace

std::string HttpResponse::header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerName) return value;
    }
    return {};
}

bool Http::allowedAddress(std::string_view url) {
    return startsWithNoCase(url, "https://") || startsWithNoCase(url, "http://");
}

void Http::setTrustedCertificates(std::filesystem::path pemFile) {
    state().trusted = std::move(pemFile);
}

const std::filesystem::path& Http::trustedCertificates() {
    return state().trusted;
}

HttpResponse Http::getNow(const HttpRequest&) {
    static const bool said = [] {
        log::info("net", "{}: requests are answered as unreachable", kNotYet);
        return true;
    }();
    (void)said;
    HttpResponse r;
    r.connectionError = true;
    r.error = kNotYet;
    return r;
}

void Http::get(HttpRequest request, HttpCallback done) {
    auto p = std::make_shared<Pending>();
    p->done = std::move(done);
    p->response = getNow(request);
    state().pending.push_back(std::move(p));
}

int Http::inFlight() {
    return int(state().pending.size());
}

void Http::deliver() {
    std::vector<std::shared_ptr<Pending>> ready;
    ready.swap(state().pending);
    // Callbacks may start new requests: those wait for the next frame.
    for (auto& p : ready) {
        if (p->done) p->done(p->response);
    }
}

void Http::cancelAll() {
    state().pending.clear();
}

NetSystem::~NetSystem() {
    Http::cancelAll();
}

}  // namespace tv
#endif
