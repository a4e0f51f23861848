// Requests against a server of the test's own on 127.0.0.1: what counts as reached, time-outs,
// TLS checking, bounded redirects, and answers handed to the main thread only.
#include "platform/net/Http.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tv {
namespace {

using test::LocalServer;

HttpRequest requestTo(std::string url, double timeout = 5) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeout;
    return r;
}

struct HttpsTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.running());
        Http::setTrustedCertificates(server.certificate());
    }
    void TearDown() override { Http::setTrustedCertificates({}); }
    HttpResponse fetch(const std::string& path, double timeout = 5) {
        HttpRequest r;
        r.url = server.url(path);
        r.timeoutSeconds = timeout;
        return Http::getNow(r);
    }
    LocalServer server{LocalServer::Kind::Https};
};

TEST_F(HttpsTest, WhatCountsAsReached) {
    server.route("/ok", {{"status", 200}, {"body", "<html>home</html>"}});
    server.route("/unavailable", {{"status", 503}, {"body", "down"}});
    server.route("/missing", {{"status", 404}});
    // Announced as gzip but not: the body cannot be decoded, yet a server answered.
    server.route(
        "/garbled",
        {{"status", 200}, {"body", "this is not gzip"}, {"headers", {{"Content-Encoding", "gzip"}}}});
    server.route("/empty", {{"status", 204}});
    struct Case {
        const char* path;
        bool reached;
        bool connectionError;
        long status;
    };
    for (const Case& c : {Case{"/ok", true, false, 200}, Case{"/unavailable", false, false, 503},
                          Case{"/missing", false, false, 404}, Case{"/garbled", true, false, 200},
                          Case{"/empty", true, false, 204}}) {
        const HttpResponse r = fetch(c.path);
        EXPECT_EQ(r.reached(), c.reached) << c.path << ": " << r.error;
        EXPECT_EQ(r.connectionError, c.connectionError) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
    }
    EXPECT_EQ(fetch("/ok").body, "<html>home</html>");
    EXPECT_TRUE(fetch("/garbled").bodyIncomplete);
}

TEST_F(HttpsTest, HeadersGoBothWays) {
    server.route("/h", {{"status", 200}, {"body", "x"}, {"headers", {{"X-Answer", "42"}}}});
    HttpRequest r;
    r.url = server.url("/h");
    r.headers = {{"X-Install-Id", "abc"}};
    const HttpResponse a = Http::getNow(r);
    EXPECT_EQ(a.header("x-answer"), "42");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0]["headers"]["x-install-id"], "abc");
}

TEST_F(HttpsTest, AnUntrustedCertificateIsAConnectionError) {
    server.route("/ok", {{"status", 200}, {"body", "hi"}});
    Http::setTrustedCertificates({});
    // The system's trust store does not know the test's certificate.
    const HttpResponse r = fetch("/ok");
    EXPECT_TRUE(r.connectionError);
    EXPECT_FALSE(r.reached());
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpsTest, ATimeOutIsAConnectionErrorAtTheTimeGiven) {
    server.route("/hang", {{"hang", true}});
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = fetch("/hang", 0.5);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.connectionError);
    EXPECT_GE(took, 0.45);
    EXPECT_LT(took, 3.0);
}

TEST_F(HttpsTest, RedirectsAreFollowedAFewTimesAndToHttpsOnly) {
    server.route("/a", {{"status", 302}, {"headers", {{"Location", server.url("/b")}}}});
    server.route("/b", {{"status", 200}, {"body", "landed"}});
    server.route("/loop", {{"status", 302}, {"headers", {{"Location", server.url("/loop")}}}});
    server.route("/down", {{"status", 302}, {"headers", {{"Location", "http://127.0.0.1:9/"}}}});
    EXPECT_EQ(fetch("/a").body, "landed");
    const HttpResponse loop = fetch("/loop");
    EXPECT_FALSE(loop.reached());
    EXPECT_LE(server.requestsTo("/loop"), 7);
    EXPECT_FALSE(fetch("/down").reached()) << "a redirect from https to plain http is not followed";
}

TEST(Http, OnlyWebAddressesAreRequested) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "", "127.0.0.1"}) {
        HttpRequest r;
        r.url = url;
        const HttpResponse a = Http::getNow(r);
        EXPECT_TRUE(a.connectionError) << url;
        EXPECT_FALSE(a.reached()) << url;
    }
}

TEST(Http, NothingListeningIsAConnectionError) {
    HttpRequest r;
    r.url = LocalServer::closedAddress();
    const HttpResponse a = Http::getNow(r);
    EXPECT_TRUE(a.connectionError);
    EXPECT_EQ(a.status, 0);
}

TEST(Http, AnswersReachTheirCallbacksOnTheDeliveringThreadOnly) {
    LocalServer server(LocalServer::Kind::Http);
    ASSERT_TRUE(server.running());
    server.route("/slow", {{"status", 200}, {"body", "late"}, {"delay", 0.2}});
    std::thread::id calledOn;
    std::string body;
    Http::get(requestTo(server.url("/slow")), [&](const HttpResponse& r) {
        calledOn = std::this_thread::get_id();
        body = r.body;
    });
    EXPECT_EQ(Http::inFlight(), 1);
    // Finished or not, nothing is handed over until deliver() runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(body.empty());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (body.empty() && std::chrono::steady_clock::now() < until) {
        Http::deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(body, "late");
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(Http::inFlight(), 0);
}

TEST(Http, CancellingEndsHangingRequestsWithoutTheirCallbacks) {
    LocalServer server(LocalServer::Kind::Http);
    ASSERT_TRUE(server.running());
    server.route("/hang", {{"hang", true}});
    bool called = false;
    const HttpRequest r = requestTo(server.url("/hang"), 30);
    Http::get(r, [&](const HttpResponse&) { called = true; });
    Http::get(r, [&](const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    Http::cancelAll();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 3.0);
    Http::deliver();
    EXPECT_FALSE(called);
    EXPECT_EQ(Http::inFlight(), 0);
}

}  // namespace
}  // namespace tv
