// Checks the packaged level content and prints every violation with its file, record and level.
// Usage: validate-content [assets-dir] [--require-layouts] [--quiet-warnings]
#include <cstdio>
#include <cstring>
#include <string>

#include "config/ContentValidator.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    std::string dir = "assets";
    bool requireLayouts = false, showWarnings = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--require-layouts")) requireLayouts = true;
        else if (!std::strcmp(argv[i], "--quiet-warnings")) showWarnings = false;
        else dir = argv[i];
    }
    engine::Log::setConsoleLevel(engine::LogLevel::Error);
    ContentValidator validator;
    auto found = validator.validateDir(dir, requireLayouts);
    for (const auto& v : found)
        if (!v.warning || showWarnings) std::printf("%s\n", v.toString().c_str());
    const int errors = ContentValidator::errorCount(found);
    std::printf("%d error(s), %d warning(s) in %s\n", errors, int(found.size()) - errors, dir.c_str());
    return errors == 0 ? 0 : 1;
}
