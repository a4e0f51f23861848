/*
 * Runs each GET on a worker thread of its own and hands the answer back through a polled list.
 * `get` queues a shared job and starts its worker, which calls `getNow` to make the blocking
 * libcurl transfer and then raises the job's `finished` flag. `deliver` picks up the flagged jobs,
 * joins their workers and runs the callbacks on the thread that called it. Workers and callers
 * share one `State`, whose mutex covers the job list, while an atomic flag tells running transfers
 * to stop. libcurl itself is opened at run time and called through a table of function pointers.
 */
#include "platform/net/Http.h"

#include "platform/core/AsciiCase.h"

#ifndef __EMSCRIPTEN__

#include "platform/core/Log.h"

// Only the declarations: the library is loaded on the first request (`curlLibrary` below).
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace tv {
namespace {

// A sixth redirect in a row fails the transfer, which `getNow` reports as a connection error.
constexpr long kMaxRedirects = 5;

// Held by both the list and the worker's lambda. The worker writes `response` before it sets
// `finished`, so whoever sees the flag raised may read the answer without a lock. `worker` must be
// joined before the last reference goes.
struct Job {
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    std::atomic<bool> finished{false};
    std::thread worker;
};

struct State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Job>> jobs;  // started, not yet delivered
    std::filesystem::path trusted;
    // Raised by cancelAll: workers see it through the progress callback and stop.
    std::atomic<bool> cancelling{false};

    // A run that never delivered (no NetSystem) still ends cleanly: a joinable thread left in the
    // list would end the process with std::terminate.
    ~State() {
        // Raised before the joins, so that transfers still running break off instead of being
        // waited for until their time-out.
        cancelling.store(true);
        for (auto& job : jobs) {
            if (job->worker.joinable()) job->worker.join();
        }
    }
};

State& state() {
    static State s;
    return s;
}

// libcurl and the two dozen libraries it needs (TLS, HTTP/2, Kerberos, LDAP, ...) take about 10 ms
// to load: the first request loads them, on its worker, rather than every launch before `main`.
struct Curl {
    std::string error;  // why it cannot be used; empty when it can
    // These pointers may be null when `error` is set, so check `error` before calling through
    // them. The variadic signatures must stay variadic, to match libcurl's own functions.
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
};

// `F` is deduced from the field, so each symbol gets that field's signature. Only the first name
// not found is kept in `missing`, for the error message; later lookups still run.
template <class F>
void bind(void* library, F& to, const char* name, std::string& missing) {
    to = reinterpret_cast<F>(dlsym(library, name));
    if (!to && missing.empty()) missing = name;
}

Curl loadCurl() {
    Curl c;
    // Kept for the whole process: libcurl's global state cannot be unloaded.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        c.error = fmt::format("libcurl cannot be loaded ({}); install libcurl4", why ? why : "not found");
        return c;
    }
    std::string missing;
    bind(library, c.globalInit, "curl_global_init", missing);
    bind(library, c.easyInit, "curl_easy_init", missing);
    bind(library, c.easySetopt, "curl_easy_setopt", missing);
    bind(library, c.easyPerform, "curl_easy_perform", missing);
    bind(library, c.easyGetinfo, "curl_easy_getinfo", missing);
    bind(library, c.easyStrerror, "curl_easy_strerror", missing);
    bind(library, c.easyCleanup, "curl_easy_cleanup", missing);
    bind(library, c.slistAppend, "curl_slist_append", missing);
    bind(library, c.slistFreeAll, "curl_slist_free_all", missing);
    if (!missing.empty()) {
        // A missing function is reported before `globalInit` is tried, since that pointer may
        // itself be null.
        c.error = fmt::format("the libcurl found has no {}", missing);
    } else if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        c.error = "libcurl could not be initialised";
    }
    if (!c.error.empty()) log::error("net", "{}", c.error);
    return c;
}

// Loaded once, by whichever thread asks first.
const Curl& curlLibrary() {
    // Other threads asking meanwhile wait here until loading ends. A failure is kept too: later
    // requests get the same error without another attempt.
    static const Curl c = loadCurl();
    return c;
}

struct Transfer {
    HttpResponse* response;
    size_t maxBody;
    bool tooLong = false;
};

// libcurl may call this many times for one body. A chunk that would pass the limit is dropped
// whole: with a limit of 10 and 8 bytes held, a chunk of 3 makes 11 and is refused, leaving the 8.
// A body of exactly the limit passes.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response->body.size() + n > t->maxBody) {
        t->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    t->response->body.append(data, n);
    return n;
}

// Called once per header line, line ending included: "Content-Type: text/html\r\n" is stored as
// "content-type" and "text/html". It returns `n` even for lines it skips, because any other count
// would end the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    // A new status line starts the headers of the next answer (after a redirect).
    if (line.starts_with("HTTP/")) {
        t->response->headers.clear();
        return n;
    }
    const size_t colon = line.find(':');
    // The blank line that closes the headers has no colon and is passed over here.
    if (colon == std::string_view::npos) return n;
    std::string name = asciiLower(line.substr(0, colon));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    t->response->headers.emplace_back(std::move(name), std::string(value));
    return n;
}

// A non-zero result makes libcurl abort the transfer, so `easyPerform` returns and the worker can
// be joined.
int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return state().cancelling.load() ? 1 : 0;
}

// `prefix` must be in lower case, as only `s` is lowered. The cast keeps bytes above 127 from
// reaching `tolower` as negative values.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool Http::allowedAddress(std::string_view url) {
    return startsWithNoCase(url, "https://") || startsWithNoCase(url, "http://");
}

void Http::allowAddresses(std::vector<std::string>) {}

void Http::setTrustedCertificates(std::filesystem::path pemFile) {
    // Workers copy this path under the same lock. A change reaches the requests that make their
    // copy afterwards, not transfers already set up.
    std::lock_guard lock(state().mutex);
    state().trusted = std::move(pemFile);
}

const std::filesystem::path& Http::trustedCertificates() {
    return state().trusted;
}

// Blocks until the transfer ends. Failures come back in the response's flags and `error`, not as
// exceptions of its own.
HttpResponse Http::getNow(const HttpRequest& request) {
    HttpResponse r;
    if (!allowedAddress(request.url)) {
        r.connectionError = true;
        r.error = "only http and https addresses are requested";
        return r;
    }
    const Curl& api = curlLibrary();
    if (!api.error.empty()) {
        r.connectionError = true;
        r.error = api.error;
        return r;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        r.connectionError = true;
        r.error = "libcurl gave no handle";
        return r;
    }
    // libcurl's callbacks get a pointer to this local, which outlives `easyPerform`.
    Transfer t{&r, request.maxBodySize};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = api.slistAppend(headers, (name + ": " + value).c_str());
    }
    std::string trusted;
    {
        std::lock_guard lock(state().mutex);
        trusted = state().trusted.string();
    }
    // Whole milliseconds, at least 1: 5 seconds give 5000, while 0.0004 would truncate to 0, which
    // libcurl takes as no time limit.
    const long timeoutMs = std::max(1L, long(request.timeoutSeconds * 1000));
    // Options are passed through a variadic call with no conversion, so numeric ones must be
    // `long`, hence the `L` suffixes.
    api.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    api.easySetopt(curl, CURLOPT_HTTPGET, 1L);
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trusted.empty()) api.easySetopt(curl, CURLOPT_CAINFO, trusted.c_str());
    // Worker threads: no signals for time-outs.
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    api.easySetopt(curl, CURLOPT_USERAGENT, "TarvekFront");
    api.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &t);
    api.easySetopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    api.easySetopt(curl, CURLOPT_HEADERDATA, &t);
    // Without this libcurl never calls `onProgress`, and `cancelAll` could not interrupt a
    // transfer.
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);

    const CURLcode rc = api.easyPerform(curl);
    // Read even after a failure: the status stays 0 if no answer arrived, which is what
    // `afterHead` tests below.
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    if (rc != CURLE_OK) {
        r.error = t.tooLong ? "the answer is longer than " + std::to_string(request.maxBodySize) + " bytes"
                            : api.easyStrerror(rc);
        // An answer whose body broke off or could not be decoded still came from a server.
        const bool afterHead = r.status > 0 && (rc == CURLE_WRITE_ERROR || rc == CURLE_BAD_CONTENT_ENCODING);
        if (afterHead) {
            r.bodyIncomplete = true;
        } else {
            r.connectionError = true;
        }
    }
    // libcurl does not copy the header list, so it is freed only once the transfer is over.
    api.slistFreeAll(headers);
    api.easyCleanup(curl);
    return r;
}

void Http::get(HttpRequest request, HttpCallback done) {
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    // Held until `worker` is assigned, so `deliver` and `cancelAll` cannot find a job in the list
    // without its thread.
    std::lock_guard lock(state().mutex);
    state().jobs.push_back(job);
    job->worker = std::thread([job] {
        job->response = getNow(job->request);
        job->finished.store(true);
    });
}

int Http::inFlight() {
    std::lock_guard lock(state().mutex);
    return int(state().jobs.size());
}

void Http::deliver() {
    std::vector<std::shared_ptr<Job>> ready;
    {
        std::lock_guard lock(state().mutex);
        auto& jobs = state().jobs;
        for (auto it = jobs.begin(); it != jobs.end();) {
            if ((*it)->finished.load()) {
                // Collected in the order the requests were started, whichever finished first.
                // Unfinished jobs stay for a later call.
                ready.push_back(*it);
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Callbacks run unlocked: they may start new requests.
    for (auto& job : ready) {
        // Returns almost at once, since raising `finished` is the last thing the worker's function
        // does.
        job->worker.join();
        if (job->done) job->done(job->response);
    }
}

void Http::cancelAll() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(state().mutex);
        // Emptying the list drops the callbacks, as `deliver` no longer finds these jobs. The lock
        // is released before the joins because `getNow` takes it too: joining under it could
        // deadlock.
        jobs.swap(state().jobs);
    }
    if (jobs.empty()) return;
    state().cancelling.store(true);
    for (auto& job : jobs) job->worker.join();
    // Lowered only after the last join, so every worker can see it raised; left up, it would abort
    // later requests as well.
    state().cancelling.store(false);
}

NetSystem::~NetSystem() {
    // Leaves no worker running once the system is gone, and drops answers that were not yet
    // delivered.
    Http::cancelAll();
}

}  // namespace tv

#endif
