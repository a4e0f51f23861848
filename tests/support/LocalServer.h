#pragma once
// A web server of the test's own on 127.0.0.1 (tests/support/local_server.py), plain or HTTPS
// with a certificate made for it at start by openssl. Nothing here reaches past this machine.
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {

class LocalServer {
public:
    enum class Kind { Http, Https };
    explicit LocalServer(Kind kind = Kind::Https);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool running() const { return port_ > 0; }
    std::string url(const std::string& path) const;
    // Sets the answer to `path` (see local_server.py for the keys).
    void route(const std::string& path, nlohmann::json answer);
    // The requests served so far, oldest first: {"path", "headers"}.
    std::vector<nlohmann::json> requests() const;
    int requestsTo(const std::string& path) const;
    // The certificate to trust for HTTPS.
    std::filesystem::path certificate() const { return dir_.path() / "cert.pem"; }

    // An address on this machine where nothing listens.
    static std::string closedAddress(const std::string& path = "/");

private:
    void writeRoutes() const;
    TempDir dir_;
    Kind kind_;
    nlohmann::json routes_ = nlohmann::json::object();
    pid_t pid_ = -1;
    int input_ = -1;  // the server's input; closing it ends the server
    int port_ = 0;
};

// Runs a program with these arguments (no shell) and waits for it; its exit code, or -1.
int runProgram(const std::vector<std::string>& argv, const std::filesystem::path& output = {});

}  // namespace tv::test
