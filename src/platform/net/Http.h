#pragma once
// HTTP GET over libcurl, off the main thread. A request runs on a worker thread of its own; its
// answer waits in a queue until NetSystem hands it to its callback on the main thread, in the
// frame's input phase. TLS is always verified and redirects are bounded. The browser build asks
// the browser's fetch instead (HttpWeb.cpp), with the same answers and errors.
#include "platform/core/World.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    double timeoutSeconds = 5;                                 // the whole request, connecting included
    size_t maxBodySize = 1 << 20;                              // a longer body ends the transfer
};

struct HttpResponse {
    // Nothing usable came back: no connection, a time-out, a TLS failure, a redirect loop.
    bool connectionError = false;
    long status = 0;
    std::string body;
    // Names in lower case, in the order the server sent them (the final answer's after redirects).
    std::vector<std::pair<std::string, std::string>> headers;
    // The transfer broke off after the answer's head (a body that could not be decoded or was too
    // long): the server did answer.
    bool bodyIncomplete = false;
    std::string error;  // why, for the log; empty when all went well

    bool httpError() const { return status >= 400; }
    // The probe's sense of success: something answered without an error status.
    bool reached() const { return !connectionError && !httpError(); }
    std::string header(std::string_view lowerName) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class Http {
public:
    Http() = delete;

    // Starts the request on a worker; `done` runs on the main thread once NetSystem delivers it.
    static void get(HttpRequest request, HttpCallback done);
    // The same request on the calling thread (workers, tools).
    static HttpResponse getNow(const HttpRequest& request);
    // Requests started and not yet delivered.
    static int inFlight();
    // Hands finished answers to their callbacks; NetSystem calls it every frame.
    static void deliver();
    // Aborts every request in flight and waits for the workers; their callbacks never run.
    static void cancelAll();

    // Certificates to trust instead of the system's (tests with a certificate of their own).
    static void setTrustedCertificates(std::filesystem::path pemFile);
    static const std::filesystem::path& trustedCertificates();
    // Only http and https are ever spoken; a redirect may lead to https only. In the browser,
    // only the page's own origin and the addresses given to allowAddresses (platform/net/WebAddress.h).
    static bool allowedAddress(std::string_view url);
    // The configured addresses the browser may request besides its own origin; the desktop
    // speaks to any http(s) address and ignores it.
    static void allowAddresses(std::vector<std::string> urls);
};

class NetSystem final : public System {
public:
    ~NetSystem() override;
    void beforeUpdate(World&) override { Http::deliver(); }
};

}  // namespace tv
