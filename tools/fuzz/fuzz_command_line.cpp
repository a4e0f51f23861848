// The command line from any bytes: arguments split at NUL bytes.
#include "FuzzSupport.h"
#include "app/App.h"

#include <string>
#include <vector>

// The bytes "x", NUL, "y" become the arguments "x" and "y" after the program name. Two NULs in a
// row give an empty argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::log::Capture quiet;
    std::vector<std::string> args{"tarvek-front"};
    std::string current;
    for (char c : tv::fuzz::text(data, size)) {
        if (c == '\0') {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) args.push_back(std::move(current));
    std::vector<char*> argv;
    // Pointers are taken only once `args` is complete, since growing it could move the strings.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    tv::AppOptions options;
    tv::parseCommandLine(int(args.size()), argv.data(), options);
    return 0;
}
