// The browser's Http: the same requests through fetch. The page's event loop runs the request;
// deliver() collects what has finished, so callbacks still run on the main thread in the frame's
// input phase.
#ifdef __EMSCRIPTEN__

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/net/WebAddress.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tv {
namespace {

// The connection probe asks servers of other origins that never meant to answer a page: an answer
// it may not read still proves the connection (status 0, no body, not a connection error).
// Answers wait in Module.tvFetches by id until deliver() copies them out. A body longer than the
// limit stops the reading there, as the desktop's transfer does; a time-out aborts the request.
// clang-format off
EM_JS(int, tv_js_fetch_start, (const char* url, const char* headersJson, double timeoutMs, double maxBody), {
    // The C strings live only for this call.
    var href = UTF8ToString(url);
    var fetches = Module.tvFetches = Module.tvFetches || {};
    var id = Module.tvFetchNext = (Module.tvFetchNext || 0) + 1;
    var job = fetches[id] = {
        done : false,
        status : 0,
        headers : [],
        body : new Uint8Array(0),
        incomplete : false,
        connectionError : false,
        error : ""
    };
    var ctl = typeof AbortController != 'undefined' ? new AbortController() : null;
    job.abort = function() {
        if (ctl) ctl.abort();
    };
    var timedOut = false;
    var timer = setTimeout(
        function() {
            timedOut = true;
            job.abort();
        },
        timeoutMs);
    var finish = function() {
        clearTimeout(timer);
        job.done = true;
    };
    var readBody = function(r) {
        var parts = [], n = 0;
        var done = function(tooLong) {
            var out = new Uint8Array(n), at = 0;
            parts.forEach(function(p) {
                out.set(p, at);
                at += p.length;
            });
            job.body = out;
            if (tooLong) {
                job.incomplete = true;
                job.error = 'the answer is longer than ' + maxBody + ' bytes';
            }
        };
        if (!r.body || !r.body.getReader) {
            return r.arrayBuffer().then(function(b) {
                var all = new Uint8Array(b);
                if (all.length > maxBody) {
                    parts.push(all.subarray(0, maxBody));
                    n = maxBody;
                    return done(true);
                }
                parts.push(all);
                n = all.length;
                done(false);
            });
        }
        var reader = r.body.getReader();
        var pump = function() {
            return reader.read().then(function(x) {
                if (x.done) return done(false);
                if (n + x.value.length > maxBody) {
                    reader.cancel();
                    return done(true);
                }
                parts.push(x.value);
                n += x.value.length;
                return pump();
            });
        };
        return pump();
    };
    var init = {
        method : 'GET',
        redirect : 'follow',
        credentials : 'same-origin',
        cache : 'no-store',
        headers : JSON.parse(UTF8ToString(headersJson))
    };
    if (ctl) init.signal = ctl.signal;
    fetch(href, init)
        .then(function(r) {
            job.status = r.status;
            r.headers.forEach(function(value, name) { job.headers.push([ name.toLowerCase(), value ]); });
            return readBody(r).catch(function(e) {
                job.incomplete = true;
                job.error = timedOut ? 'timed out while the answer was read' : 'the answer broke off: ' + e;
            });
        })
        .catch(function(e) {
            if (timedOut) {
                job.connectionError = true;
                job.error = 'timed out after ' + timeoutMs + ' ms';
                return;
            }
            // Another origin that does not let pages read its answers looks like no connection.
            // Asked again without reading (no-cors), it tells the two apart.
            var other = false;
            try { other = new URL(href, location.href).origin != location.origin; } catch (x) {}
            var unreachable = function() {
                job.connectionError = true;
                job.error = timedOut ? 'timed out after ' + timeoutMs + ' ms' : 'could not connect: ' + e;
            };
            if (!other) return unreachable();
            init.mode = 'no-cors';
            return fetch(href, init).then(function() {
                job.status = 0;
                job.error = 'the server answered, but does not let this page read the answer';
            }, unreachable);
        })
        .then(finish);
    return id;
});
// clang-format on

// clang-format off
EM_JS(int, tv_js_fetch_done, (int id), {
    var job = Module.tvFetches && Module.tvFetches[id];
    return job && job.done ? 1 : 0;
});
// clang-format on

// The finished answer as JSON text (the body apart); malloc'd, freed by the caller.
// clang-format off
EM_JS(char*, tv_js_fetch_head, (int id), {
    var job = Module.tvFetches[id];
    var text = JSON.stringify({
        status : job.status,
        headers : job.headers,
        incomplete : job.incomplete,
        connectionError : job.connectionError,
        error : job.error,
        size : job.body.length
    });
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// clang-format on

// clang-format off
EM_JS(void, tv_js_fetch_body, (int id, char* out), { HEAPU8.set(Module.tvFetches[id].body, out); });

EM_JS(void, tv_js_fetch_forget, (int id, int abort), {
    var job = Module.tvFetches && Module.tvFetches[id];
    if (!job) return;
    if (abort && !job.done) job.abort();
    delete Module.tvFetches[id];
});
// clang-format on

// clang-format off
EM_JS(char*, tv_js_page_origin, (), {
    var text = (typeof location != 'undefined' && location.origin) ? location.origin : "";
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// clang-format on

struct Job {
    int id = 0;  // 0: refused before it started, `ready` holds the answer
    HttpCallback done;
    std::optional<HttpResponse> ready;
};

struct State {
    std::vector<Job> jobs;
    std::vector<std::string> configured;
    std::filesystem::path trusted;
};

State& state() {
    static State s;
    return s;
}

std::string pageOrigin() {
    char* p = tv_js_page_origin();
    std::string origin(p);
    std::free(p);
    return origin;
}

HttpResponse collect(int id) {
    HttpResponse r;
    char* head = tv_js_fetch_head(id);
    try {
        const auto j = nlohmann::json::parse(head);
        r.status = j.at("status").get<long>();
        r.connectionError = j.at("connectionError").get<bool>();
        r.bodyIncomplete = j.at("incomplete").get<bool>();
        r.error = j.at("error").get<std::string>();
        for (const auto& h : j.at("headers"))
            r.headers.emplace_back(h.at(0).get<std::string>(), h.at(1).get<std::string>());
        r.body.resize(j.at("size").get<size_t>());
        if (!r.body.empty()) tv_js_fetch_body(id, r.body.data());
    } catch (const std::exception& e) {
        r = HttpResponse{};
        r.connectionError = true;
        r.error = std::string("the browser's answer could not be read: ") + e.what();
    }
    std::free(head);
    tv_js_fetch_forget(id, 0);
    return r;
}

}  // namespace

bool Http::allowedAddress(std::string_view url) {
    return WebAddressAllowed(url, pageOrigin(), state().configured);
}

void Http::allowAddresses(std::vector<std::string> urls) {
    state().configured = std::move(urls);
}

void Http::setTrustedCertificates(std::filesystem::path pemFile) {
    // The browser trusts what it trusts; kept only to answer trustedCertificates().
    state().trusted = std::move(pemFile);
}

const std::filesystem::path& Http::trustedCertificates() {
    return state().trusted;
}

HttpResponse Http::getNow(const HttpRequest&) {
    HttpResponse r;
    r.connectionError = true;
    r.error = "the browser answers requests only between frames";
    return r;
}

void Http::get(HttpRequest request, HttpCallback done) {
    Job job;
    job.done = std::move(done);
    if (!allowedAddress(request.url)) {
        HttpResponse r;
        r.connectionError = true;
        r.error = "only the page's own origin and the configured addresses are requested";
        log::warn("net", "not requesting '{}': {}", request.url, r.error);
        // Still answered from deliver(), as every other request is.
        job.ready = std::move(r);
    } else {
        nlohmann::json headers = nlohmann::json::object();
        for (const auto& [name, value] : request.headers) headers[name] = value;
        const std::string headerText = headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        job.id = tv_js_fetch_start(request.url.c_str(), headerText.c_str(),
                                   std::max(1.0, request.timeoutSeconds * 1000), double(request.maxBodySize));
    }
    state().jobs.push_back(std::move(job));
}

int Http::inFlight() {
    return int(state().jobs.size());
}

void Http::deliver() {
    std::vector<std::pair<HttpCallback, HttpResponse>> ready;
    auto& jobs = state().jobs;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->ready) {
            ready.emplace_back(std::move(it->done), std::move(*it->ready));
        } else if (tv_js_fetch_done(it->id)) {
            ready.emplace_back(std::move(it->done), collect(it->id));
        } else {
            ++it;
            continue;
        }
        it = jobs.erase(it);
    }
    // Callbacks run after the list is settled: they may start new requests.
    for (auto& [done, response] : ready) {
        if (done) done(response);
    }
}

void Http::cancelAll() {
    for (const Job& job : state().jobs) {
        if (job.id) tv_js_fetch_forget(job.id, 1);
    }
    state().jobs.clear();
}

NetSystem::~NetSystem() {
    Http::cancelAll();
}

}  // namespace tv

#endif
