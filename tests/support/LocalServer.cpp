/*
 * Runs a Python web server as a child process and talks to it through files and pipes. The
 * constructor writes the routes file, makes a certificate for Https, spawns the script and blocks
 * until it prints its port; a failure on the way leaves port_ at 0, so running() is false. Later
 * route() calls rewrite the routes file, and requests() reads back the log. The destructor closes
 * the child's input, signals it and waits for it.
 */
#include "support/LocalServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tv::test {
namespace {

// The pointers refer into `args`, which must outlive the result and stay unchanged meanwhile. The
// final null marks the end for posix_spawnp.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

const std::filesystem::path kScript =
    std::filesystem::path(TV_TEST_FIXTURES).parent_path() / "support" / "local_server.py";

}  // namespace

int runProgram(const std::vector<std::string>& args, const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? "/dev/null" : output.string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open above, so that errors land in the same file as the output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    auto argv = argvOf(args);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A program ended by a signal has no exit code and gives -1, as a failed spawn does.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

LocalServer::LocalServer(Kind kind) : kind_(kind) {
    // Written before the spawn, so the child finds a routes file, an empty object, from its first
    // moment.
    writeRoutes();
    std::vector<std::string> args{"python3", kScript.string(), (dir_.path() / "routes.json").string(),
                                  (dir_.path() / "requests.jsonl").string()};
    if (kind == Kind::Https) {
        const auto key = dir_.path() / "key.pem";
        const int rc = runProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                   key.string(), "-out", certificate().string(), "-days", "1", "-subj",
                                   "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        if (rc != 0) return;
        args.push_back(certificate().string());
        args.push_back(key.string());
    }
    int pipeFds[2];
    int inputFds[2];
    if (pipe(pipeFds) != 0) return;
    if (pipe(inputFds) != 0) return;
    // Ours are not inherited by later children (other servers, the game's binary).
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    // A copy of this end in another child would keep the server from seeing end of input when
    // input_ is closed.
    fcntl(inputFds[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, inputFds[0], 0);
    auto argv = argvOf(args);
    const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. With this write end still open here, the read loop below would
    // hang if the child died before printing a port.
    close(pipeFds[1]);
    close(inputFds[0]);
    // Stored before the check of rc, so the destructor closes it even when the spawn failed.
    input_ = inputFds[1];
    if (rc != 0) {
        pid_ = -1;
        close(pipeFds[0]);
        return;
    }
    // The first line is the port it bound.
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipeFds[0]);
    // A child that ended without printing leaves the line empty, which gives 0.
    port_ = std::atoi(line.c_str());
}

LocalServer::~LocalServer() {
    if (input_ >= 0) close(input_);
    // The guard matters: kill() with -1 would signal every process this user may signal. The wait
    // leaves no zombie behind.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string LocalServer::url(const std::string& path) const {
    return (kind_ == Kind::Https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

void LocalServer::writeRoutes() const {
    const auto file = dir_.path() / "routes.json";
    const auto temp = dir_.path() / "routes.json.tmp";
    {
        std::ofstream out(temp);
        out << routes_.dump();
    }
    // The inner scope has closed and flushed the stream by now. The rename replaces the file in
    // one step, so a reader gets the old routes or the new ones, not half of them.
    std::filesystem::rename(temp, file);
}

void LocalServer::route(const std::string& path, nlohmann::json answer) {
    routes_[path] = std::move(answer);
    writeRoutes();
}

std::vector<nlohmann::json> LocalServer::requests() const {
    std::vector<nlohmann::json> out;
    // With no log file yet, the loop does not run and the result is empty.
    std::ifstream in(dir_.path() / "requests.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

int LocalServer::requestsTo(const std::string& path) const {
    int n = 0;
    for (const auto& r : requests()) n += r["path"] == path;
    return n;
}

std::string LocalServer::closedAddress(const std::string& path) {
    // Bound and closed again: the port was free a moment ago and nobody listens on it now.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // sin_port is still 0, which asks the system to pick a free port; getsockname then tells which
    // one.
    bind(s, reinterpret_cast<sockaddr*>(&a), len);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    close(s);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace tv::test
