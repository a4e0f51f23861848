// Crash safety of the settings store: a child process saves the game's keys over and over through
// the real store, and is killed with SIGKILL at a random moment, again and again. After each kill
// the file must open whole (nothing moved aside), hold one generation's values throughout, and hold
// at least the last generation whose save had returned before the kill.
// With --game, the child is the game itself, started headless with a new generation set from the
// command line each time and killed anywhere from its start to its exit.
//
//   tv_store_kill_while_saving [--kills N] [--seed S] [--dir FOLDER] [--game PATH]
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "settings/StoredKeys.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

using tv::SettingsStore;

constexpr int kSlots = 10;

// Every value a generation writes, so a file mixing two generations is caught.
std::string slotText(int gen, int slot) {
    return std::string(size_t(20000 + (gen * 7 + slot) % 9000), char('a' + (gen + slot) % 26));
}

void write(int gen) {
    SettingsStore::SetInt("PlayerExp", gen);
    SettingsStore::SetInt("ActiveLevel", 1 + gen % 201);
    SettingsStore::SetString("PlayerName", "Player" + std::to_string(gen));
    for (int s = 1; s <= kSlots; ++s) SettingsStore::SetString("Slot" + std::to_string(s), slotText(gen, s));
}

// Empty when the store holds one whole generation (or nothing yet); `gen` is that generation.
std::string check(int& gen) {
    gen = SettingsStore::GetInt("PlayerExp", -1);
    if (gen < 0) return SettingsStore::HasKey("PlayerName") ? "values without \"PlayerExp\"" : "";
    if (SettingsStore::GetInt("ActiveLevel") != 1 + gen % 201) return "\"ActiveLevel\" of another generation";
    if (SettingsStore::GetString("PlayerName") != "Player" + std::to_string(gen))
        return "\"PlayerName\" of another generation";
    for (int s = 1; s <= kSlots; ++s) {
        if (SettingsStore::GetString("Slot" + std::to_string(s)) != slotText(gen, s)) {
            return "\"Slot" + std::to_string(s) + "\" of another generation";
        }
    }
    return "";
}

// The child: continues from what the file holds and reports each generation once its save returned.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int ack) {
    tv::log::setMinimumLevel(tv::log::Level::Error);
    tv::openGameStore(dir);
    int gen = 0;
    check(gen);
    for (++gen;; ++gen) {
        write(gen);
        if (!SettingsStore::Save()) ::_exit(3);
        if (::write(ack, &gen, sizeof gen) != sizeof gen) ::_exit(4);
    }
}

pid_t startGame(const std::string& game, const std::filesystem::path& dir, int gen) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string exp = "PlayerExp=" + std::to_string(gen),
                      name = "PlayerName=Player" + std::to_string(gen);
    ::execl(game.c_str(), game.c_str(), "--headless", "--frames", "3", "--data-dir", dir.c_str(), "--set",
            exp.c_str(), "--set", name.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

double secondsSince(const timespec& t0) {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec - t0.tv_sec) + double(t.tv_nsec - t0.tv_nsec) * 1e-9;
}

int damagedFiles(const std::filesystem::path& dir);

// The game started and killed until `kills` runs died of the signal; returns the exit code.
int killTheGame(const std::string& game, const std::filesystem::path& dir, int kills, std::mt19937& rng) {
    timespec t0{};
    ::clock_gettime(CLOCK_MONOTONIC, &t0);
    int status = 0;
    ::waitpid(startGame(game, dir, 1), &status, 0);
    const double whole = secondsSince(t0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the game does not run: %s\n", game.c_str());
        return 1;
    }
    std::printf("a whole run takes %.3f s\n", whole);
    int held = 1, killed = 0, finished = 1;
    for (int gen = 2; killed < kills; ++gen) {
        const pid_t pid = startGame(game, dir, gen);
        // Half anywhere in the run, half near its end, where the saves are.
        const double from = rng() % 2 ? 0.0 : whole * 0.7;
        ::usleep(useconds_t(std::uniform_real_distribution<double>(from, whole * 1.05)(rng) * 1e6));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!wasKilled && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
            std::fprintf(stderr, "run %d: the game failed by itself (%s %d)\n", gen,
                         WIFEXITED(status) ? "exit code" : "signal",
                         WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            return 1;
        }
        killed += wasKilled;
        finished += !wasKilled;

        const int before = damagedFiles(dir);
        if (!tv::openGameStore(dir) || damagedFiles(dir) != before) {
            std::fprintf(stderr, "run %d: the file was left damaged\n", gen);
            return 1;
        }
        const int now = SettingsStore::GetInt("PlayerExp");
        if (SettingsStore::GetString("PlayerName") != "Player" + std::to_string(now)) {
            std::fprintf(stderr, "run %d: the file mixes two runs\n", gen);
            return 1;
        }
        // A killed run leaves the previous run's values or its own; a finished one its own.
        if (wasKilled ? (now != held && now != gen) : now != gen) {
            std::fprintf(stderr, "run %d (%s): the file holds run %d, the last saved was %d\n", gen,
                         wasKilled ? "killed" : "finished", now, held);
            return 1;
        }
        held = now;
        SettingsStore::openInMemory();
    }
    std::printf(
        "%d kills of the game (and %d runs that ended first): every file whole, nothing saved was lost\n",
        killed, finished);
    return 0;
}

int damagedFiles(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        n += e.path().filename().string().starts_with("settings.json.damaged-");
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 1000;
    unsigned seed = unsigned(std::random_device{}());
    std::filesystem::path dir;
    std::string game;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--kills")
            kills = std::atoi(argv[i + 1]);
        else if (a == "--seed")
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--dir")
            dir = argv[i + 1];
        else if (a == "--game")
            game = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--dir FOLDER] [--game PATH]\n", argv[0]);
            return 2;
        }
    }
    if (kills <= 0) {
        std::fprintf(stderr, "--kills must be a positive count\n");
        return 2;
    }
    const bool ownDir = dir.empty();
    if (ownDir) {
        char tmpl[] = "/tmp/tv-kill-XXXXXX";
        if (!::mkdtemp(tmpl)) return 1;
        dir = tmpl;
    }
    std::mt19937 rng(seed);
    std::printf("killing %s while it saves, %d times, seed %u, in %s\n",
                game.empty() ? "the store" : "the game", kills, seed, dir.c_str());
    std::fflush(stdout);
    if (!game.empty()) {
        const int rc = killTheGame(game, dir, kills, rng);
        if (ownDir && rc == 0) std::filesystem::remove_all(dir);
        return rc;
    }

    int lastAcked = 0;
    long saves = 0;
    for (int k = 1; k <= kills; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        const pid_t pid = ::fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(dir, fds[1]);
        }
        ::close(fds[1]);
        // Mostly within a few saves; now and then while the file is being opened.
        const int us = int(rng() % 4 == 0 ? rng() % 2000 : rng() % 40000);
        ::usleep(useconds_t(us));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int gen = 0, acked = lastAcked;
        while (::read(fds[0], &gen, sizeof gen) == sizeof gen) {
            acked = gen;
            ++saves;
        }
        ::close(fds[0]);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "kill %d: the saving process exited by itself (%d)\n", k,
                         WEXITSTATUS(status));
            return 1;
        }

        const int before = damagedFiles(dir);
        if (!tv::openGameStore(dir) || damagedFiles(dir) != before) {
            std::fprintf(stderr, "kill %d: the file was left damaged\n", k);
            return 1;
        }
        int held = 0;
        if (const std::string why = check(held); !why.empty()) {
            std::fprintf(stderr, "kill %d: the file is not whole: %s\n", k, why.c_str());
            return 1;
        }
        held = std::max(held, 0);  // nothing saved yet
        if (held < acked) {
            std::fprintf(stderr, "kill %d: generation %d was saved, but the file holds %d\n", k, acked, held);
            return 1;
        }
        // One save past the last acknowledged one may have landed before its report was written.
        if (held > acked + 1) {
            std::fprintf(stderr, "kill %d: the file holds generation %d, never written (last %d)\n", k, held,
                         acked);
            return 1;
        }
        lastAcked = held;
        SettingsStore::openInMemory();
    }
    std::printf(
        "%d kills, %ld saves acknowledged, last generation %d: every file whole, nothing saved was lost\n",
        kills, saves, lastAcked);
    if (ownDir) std::filesystem::remove_all(dir);
    return 0;
}
