#include "platform/net/Http.h"

#include "platform/core/AsciiCase.h"

#ifndef __EMSCRIPTEN__

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace tv {
namespace {

constexpr long kMaxRedirects = 5;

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

void globalInit() {
    static const bool once = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!once) log::error("net", "libcurl could not be initialised");
}

struct Transfer {
    HttpResponse* response;
    size_t maxBody;
    bool tooLong = false;
};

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
    if (colon == std::string_view::npos) return n;
    std::string name = asciiLower(line.substr(0, colon));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    t->response->headers.emplace_back(std::move(name), std::string(value));
    return n;
}

int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return state().cancelling.load() ? 1 : 0;
}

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
    std::lock_guard lock(state().mutex);
    state().trusted = std::move(pemFile);
}

const std::filesystem::path& Http::trustedCertificates() {
    return state().trusted;
}

HttpResponse Http::getNow(const HttpRequest& request) {
    globalInit();
    HttpResponse r;
    if (!allowedAddress(request.url)) {
        r.connectionError = true;
        r.error = "only http and https addresses are requested";
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.connectionError = true;
        r.error = "libcurl gave no handle";
        return r;
    }
    Transfer t{&r, request.maxBodySize};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    std::string trusted;
    {
        std::lock_guard lock(state().mutex);
        trusted = state().trusted.string();
    }
    const long timeoutMs = std::max(1L, long(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trusted.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, trusted.c_str());
    // Worker threads: no signals for time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TarvekFront");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    if (rc != CURLE_OK) {
        r.error = t.tooLong ? "the answer is longer than " + std::to_string(request.maxBodySize) + " bytes"
                            : curl_easy_strerror(rc);
        // An answer whose body broke off or could not be decoded still came from a server.
        const bool afterHead = r.status > 0 && (rc == CURLE_WRITE_ERROR || rc == CURLE_BAD_CONTENT_ENCODING);
        if (afterHead) {
            r.bodyIncomplete = true;
        } else {
            r.connectionError = true;
        }
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

void Http::get(HttpRequest request, HttpCallback done) {
    globalInit();
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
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
                ready.push_back(*it);
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Callbacks run unlocked: they may start new requests.
    for (auto& job : ready) {
        job->worker.join();
        if (job->done) job->done(job->response);
    }
}

void Http::cancelAll() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(state().mutex);
        jobs.swap(state().jobs);
    }
    if (jobs.empty()) return;
    state().cancelling.store(true);
    for (auto& job : jobs) job->worker.join();
    state().cancelling.store(false);
}

NetSystem::~NetSystem() {
    Http::cancelAll();
}

}  // namespace tv

#endif
