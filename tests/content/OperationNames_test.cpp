// Operations called by name (scheduled steps, sequences started by name, messages) are looked up
// when the call runs, so a misspelt name would only show as a step that never happens. This reads
// every source file of the game and checks each literal name against the registered operations.
//
// A message may reach any component, so its name must be an operation of some registered type.
// A scheduled step or a sequence by name runs on the behaviour that asks for it, so its name must
// be an operation of the class whose member function makes the call (its bases' count too).

#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";

struct NamedCall {
    int line = 0;
    std::string call;       // "Invoke", "SendMessage", ...
    std::string name;       // the literal first argument
    std::string className;  // the class whose member makes the call; empty if none is seen
    bool onOther = false;   // called through a pointer or reference to some other component
};

bool isMessage(const std::string& call) {
    return call == "SendMessage" || call == "SendMessageUpwards" || call == "BroadcastMessage";
}

// Comments blanked out (newlines kept, so offsets still give lines); strings and characters kept,
// so that a "//" inside a literal is not taken for a comment.
std::string withoutComments(const std::string& text) {
    std::string out = text;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') out[i++] = ' ';
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? n : end + 2;
            for (; i < stop; ++i) {
                if (text[i] != '\n') out[i] = ' ';
            }
        } else if (c == '"' || c == '\'') {
            for (++i; i < n && text[i] != c && text[i] != '\n'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

int lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The class a call at `offset` belongs to: in a .cpp the latest member function defined at the
// start of a line ("void PoweBarScript::Start() {"), in a header the latest class opened.
std::string enclosingClass(const std::string& code, size_t offset, bool header) {
    static const std::regex member(R"(^[A-Za-z_][\w:<>,*& ]*?\b(\w+)::~?\w+\s*\()", std::regex::multiline);
    static const std::regex klass(R"(\b(?:class|struct)\s+(\w+)\b[^;{]*\{)");
    const std::regex& re = header ? klass : member;
    std::string found;
    for (auto it = std::sregex_iterator(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(offset), re);
         it != std::sregex_iterator(); ++it) {
        found = (*it)[1];
    }
    return found;
}

std::vector<NamedCall> findNamedCalls(const std::string& text, bool header) {
    static const std::regex call(
        R"re(((?:->|\.)\s*)?\b(Invoke|InvokeRepeating|CancelInvoke|IsInvoking|StartCoroutine|SendMessage|SendMessageUpwards|BroadcastMessage)\s*\(\s*"((?:[^"\\\n]|\\.)*)")re");
    const std::string code = withoutComments(text);
    std::vector<NamedCall> calls;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const size_t at = static_cast<size_t>(m.position(0));
        NamedCall c;
        c.line = lineAt(code, at);
        c.call = m[2];
        c.name = m[3];
        c.onOther = !isMessage(c.call) && m[1].matched && code.compare(at >= 4 ? at - 4 : 0, 4, "this") != 0;
        if (!isMessage(c.call) && !c.onOther) c.className = enclosingClass(code, at, header);
        calls.push_back(std::move(c));
    }
    return calls;
}

// The fault in one call, or an empty text if its name is one the registry knows.
std::string problemWith(const NamedCall& c) {
    // The receiver of a message, or of a step asked of another component, is not known here.
    if (isMessage(c.call) || c.onOther) {
        // A message the game declares (MessageName) is meant, though nothing takes it yet.
        if (isMessage(c.call) && tv::TypeRegistry::isMessageName(c.name)) return {};
        for (const tv::TypeInfo* type : tv::TypeRegistry::all()) {
            if (type->findOp(c.name)) return {};
        }
        // A message its sender declared (MessageName) because its receiver is still to come.
        if (isMessage(c.call) && tv::TypeRegistry::isMessageName(c.name)) return {};
        return "no component type has an operation \"" + c.name + "\" for " + c.call;
    }
    const tv::TypeInfo* type = c.className.empty() ? nullptr : tv::TypeRegistry::find(c.className);
    if (!type) return c.call + "(\"" + c.name + "\") is not made by a member of a registered component type";
    for (const tv::TypeInfo* t = type; t; t = t->base) {
        if (t->findOp(c.name)) return {};
    }
    return c.className + " has no operation \"" + c.name + "\" for " + c.call;
}

std::vector<fs::path> gameSources() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        const fs::path rel = fs::relative(p, kSourceRoot);
        // The engine defines these calls; it names no game operation.
        if (*rel.begin() == "platform") continue;
        files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ScanCase {
    const char* what;
    bool header;
    const char* text;
    std::vector<NamedCall> expected;
};

bool operator==(const NamedCall& a, const NamedCall& b) {
    return a.line == b.line && a.call == b.call && a.name == b.name && a.className == b.className &&
           a.onOther == b.onOther;
}

void PrintTo(const NamedCall& c, std::ostream* os) {
    *os << c.line << ":" << c.call << "(\"" << c.name << "\") in " << c.className
        << (c.onOther ? " on another" : "");
}

TEST(OperationNames, ScannerFindsEveryLiteralNameAndItsClass) {
    const std::vector<ScanCase> cases = {
        {"one line, member defined at the line start",
         false,
         "void PoweBarScript::Start() {\n    InvokeRepeating(\"CalculatePowers\", 0, kPeriod);\n}\n",
         {{2, "InvokeRepeating", "CalculatePowers", "PoweBarScript"}}},
        {"a call spread over lines, inside a lambda of a later member",
         false,
         "void A::One() {}\n"
         "Task B::Two() {\n  auto f = [this] {\n    Invoke(\n        \"Step\",\n        3);\n  };\n}\n",
         {{4, "Invoke", "Step", "B"}}},
        {"messages need no class; commented calls and names held in variables are not read",
         false,
         "void A::One() {\n  // Invoke(\"Gone\", 1);\n  /* SendMessage(\"Gone\"); */\n"
         "  go.SendMessage(op);\n  bar->SendMessage(\"Damage\", 5);\n  log(\"//\"); "
         "BroadcastMessage(\"Die\");\n}\n",
         {{5, "SendMessage", "Damage", ""}, {6, "BroadcastMessage", "Die", ""}}},
        {"a step asked of another component is that component's, whatever the caller",
         false,
         "void A::One() {\n  this->Invoke(\"Mine\", 1);\n  other->Invoke(\"Theirs\", 2);\n"
         "  bar . IsInvoking(\"Some\");\n}\n",
         {{2, "Invoke", "Mine", "A", false},
          {3, "Invoke", "Theirs", "", true},
          {4, "IsInvoking", "Some", "", true}}},
        {"a header's inline member belongs to the class opened last",
         true,
         "class Base;\nclass Foo : public Behaviour {\n  void Start() override { StartCoroutine(\"Fade\"); "
         "}\n};\n",
         {{3, "StartCoroutine", "Fade", "Foo"}}},
        {"the word alone or as part of a longer name is not a call",
         false,
         "void A::One() {\n  MyInvoke(\"X\", 1);\n  const char* s = \"Invoke(\\\"Y\\\", 1)\";\n  "
         "CancelInvoke();\n}\n",
         {}},
    };
    for (const ScanCase& c : cases) {
        EXPECT_EQ(findNamedCalls(c.text, c.header), c.expected) << c.what;
    }
}

TEST(OperationNames, ProblemsAreFoundForUnknownNames) {
    // Real registered names and misspellings of them; the game's types register when linked.
    const std::vector<std::pair<NamedCall, bool>> cases = {
        {{1, "SendMessage", "Damage", ""}, true},
        {{1, "SendMessage", "Damaeg", ""}, false},
        {{1, "Invoke", "ReactivateObject", "BaseScript"}, true},
        {{1, "Invoke", "RunSoldier", "BaseScript"}, false},  // another class's operation
        {{1, "Invoke", "ReactivateObject", ""}, false},
        {{1, "InvokeRepeating", "CheckEnemy", "SoldierScript"}, true},
        {{1, "Invoke", "RunSoldier", "", true}, true},  // on another object: any type's operation
        {{1, "Invoke", "RunSoldeir", "", true}, false},
        {{1, "SendMessage", "StopFollowCam", ""}, true},  // declared by its sender
        {{1, "SendMessage", "StopFollowCamm", ""}, false},
    };
    for (const auto& [call, good] : cases) {
        EXPECT_EQ(problemWith(call).empty(), good)
            << call.call << " " << call.name << " in " << call.className;
    }
}

TEST(OperationNames, EveryNameCalledInTheGameIsARegisteredOperation) {
    const std::vector<fs::path> files = gameSources();
    ASSERT_FALSE(files.empty()) << kSourceRoot;
    size_t checked = 0;
    for (const fs::path& file : files) {
        for (const NamedCall& c : findNamedCalls(readAll(file), file.extension() == ".h")) {
            ++checked;
            const std::string problem = problemWith(c);
            EXPECT_TRUE(problem.empty())
                << fs::relative(file, kSourceRoot.parent_path()).string() << ":" << c.line << ": " << problem;
        }
    }
    // The scan has to see the game's own calls, or a broken pattern would pass everything.
    EXPECT_GT(checked, 0u);
}

}  // namespace
