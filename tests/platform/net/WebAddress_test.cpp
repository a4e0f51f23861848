// What the browser build may request: the page's own origin and the configured addresses.
#include "platform/net/WebAddress.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(WebAddressTest, OriginOf) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"https://Game.Example/x/y?z#w", "https://game.example"},
        {"http://127.0.0.1:8080/probe", "http://127.0.0.1:8080"},
        {"https://game.example:443/", "https://game.example"},
        {"http://game.example:80", "http://game.example"},
        {"HTTPS://game.example?q", "https://game.example"},
        {"https://game.example:8443", "https://game.example:8443"},
        {"ftp://game.example/", ""},
        {"https:game.example", ""},
        {"https://user@evil.example/", ""},
        {"https://", ""},
        {"https://game.example\\@evil.example/", ""},
        {"/relative", ""},
        {"", ""},
    };
    for (const auto& [url, origin] : cases) EXPECT_EQ(WebOriginOf(url), origin) << url;
}

TEST(WebAddressTest, OwnOriginAndConfiguredAddressesOnly) {
    const std::string page = "http://127.0.0.1:8080";
    const std::vector<std::string> configured = {"https://probe.example/generate_204",
                                                 "https://config.example/switches.json"};
    const std::vector<std::pair<const char*, bool>> cases = {
        {"probe.txt", true},
        {"/switches.json", true},
        {"./a/b?c=1", true},
        {"http://127.0.0.1:8080/switches.json", true},
        {"https://probe.example/generate_204", true},
        {"https://config.example/switches.json", true},
        // Only the configured address itself, not its neighbours.
        {"https://probe.example/other", false},
        {"https://config.example/switches.json?x=1", false},
        {"http://127.0.0.1:8081/switches.json", false},
        {"https://127.0.0.1:8080/", false},
        // What a browser would read as another origin, or as no request at all.
        {"//evil.example/x", false},
        {"/\\evil.example/x", false},
        {"\\\\evil.example", false},
        {"http://127.0.0.1:8080@evil.example/", false},
        {"javascript:alert(1)", false},
        {"data:text/plain,x", false},
        {" https://probe.example/generate_204", false},
        {"https://probe.example/gen\nerate_204", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(WebAddressAllowed(url, page, configured), allowed) << url;
}

TEST(WebAddressTest, AConfiguredAddressMustStillBeHttp) {
    EXPECT_FALSE(WebAddressAllowed("javascript:alert(1)", "https://game.example", {"javascript:alert(1)"}));
    EXPECT_FALSE(WebAddressAllowed("file:///etc/passwd", "https://game.example", {"file:///etc/passwd"}));
}

}  // namespace
}  // namespace tv
