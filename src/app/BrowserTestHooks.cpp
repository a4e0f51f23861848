// What the browser tests read from a running page: globalThis.tvTestQuery("state"), ("object
// <name or path>"), ("key <StoreKey>"), ("events <from>") and ("record-events"), each answered as
// a parsed JSON object. The page has no stdout a test could wait on, and the game's state is far
// easier to ask for than to read from the pixels. Nothing here changes the game, except that
// "record-events" starts keeping the event log in memory.
#ifdef __EMSCRIPTEN__

#include "app/ScriptDriver.h"
#include "app/StatsView.h"
#include "battle/GameManager.h"

#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "settings/StoredKeys.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <string>
#include <string_view>

namespace tv {
namespace {

std::string& input() {
    static std::string s;
    return s;
}

std::string& answer() {
    static std::string s;
    return s;
}

nlohmann::json state(const World& world) {
    nlohmann::json j = {{"scene", world.activeSceneName()},
                        {"time", world.clock().time},
                        {"frame", world.clock().frameCount},
                        {"timeScale", Time::timeScale()},
                        {"screen", {Screen::width(), Screen::height()}}};
    if (const GameManager* gm = GameManager::instance.get()) j["gameOver"] = gm->gameOver;
    if (const auto* stats = world.getSystem<StatsView>()) {
        const FrameStats::Summary s = stats->stats().summary();
        // Milliseconds of the game's own work a frame, as --stats prints them.
        j["frames"] = {{"count", s.frames},
                       {"mean", s.mean * 1e3},
                       {"p50", s.p50 * 1e3},
                       {"p99", s.p99 * 1e3},
                       {"worst", s.worst * 1e3}};
    }
    return j;
}

// The rectangle is in the drawing surface's pixels from its bottom left, as the game's input takes them.
nlohmann::json object(const World& world, std::string_view name) {
    const GameObject* go = world.Find(name);
    if (!go) return {{"found", false}};
    nlohmann::json j = {{"found", true}, {"shown", go->activeInHierarchy()}};
    if (const auto* rect = go->GetComponent<RectTransform>()) {
        const Rect& r = rect->screenRect();
        j["rect"] = {r.x, r.y, r.width, r.height};
    }
    if (const auto* control = go->GetComponent<Selectable>())
        j["interactable"] = control->isActiveAndEnabled() && control->IsInteractable();
    if (const Text* t = textOf(*go)) j["text"] = t->text;
    return j;
}

nlohmann::json events(std::string_view from) {
    size_t first = 0;
    std::from_chars(from.data(), from.data() + from.size(), first);
    const std::vector<std::string> lines = EventLog::lines();
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = first; i < lines.size(); ++i)
        out.push_back(nlohmann::json::parse(lines[i], nullptr, false));
    return {{"recording", EventLog::enabled()}, {"count", lines.size()}, {"lines", out}};
}

nlohmann::json query(std::string_view q) {
    const World* world = World::currentOrNull();
    if (!world) return {{"error", "no world yet"}};
    const size_t space = q.find(' ');
    const std::string_view verb = q.substr(0, space);
    const std::string_view arg = space == std::string_view::npos ? std::string_view() : q.substr(space + 1);
    if (verb == "state") return state(*world);
    if (verb == "object") return object(*world, arg);
    if (verb == "key") {
        if (!storedKeyType(arg)) return {{"error", "not a key of the game"}};
        return {{"value", storedSettingText(arg)}};
    }
    if (verb == "record-events") {
        if (!EventLog::enabled()) EventLog::openInMemory();
        return {{"recording", true}};
    }
    if (verb == "events") return events(arg);
    return {{"error", "unknown query"}};
}

}  // namespace
}  // namespace tv

extern "C" {

EMSCRIPTEN_KEEPALIVE char* tv_test_input(int size) {
    tv::input().assign(size_t(size > 0 ? size : 1), '\0');
    return tv::input().data();
}

EMSCRIPTEN_KEEPALIVE const char* tv_test_query() {
    const std::string q(tv::input().c_str());
    tv::answer() = tv::query(q).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return tv::answer().c_str();
}
}

EM_JS(void, tvInstallTestQuery, (), {
    globalThis.tvTestQuery = function(q) {
        var n = lengthBytesUTF8(q) + 1;
        stringToUTF8(q, _tv_test_input(n), n);
        return JSON.parse(UTF8ToString(_tv_test_query()));
    };
});

namespace {
[[maybe_unused]] const bool installed = (tvInstallTestQuery(), true);
}

#endif
