/*
 * Parses the command line, deals with the requests that need no game (usage, version, bug report),
 * and only then creates the app and runs the game in it. Exit code 2 means a bad command line and
 * 1 a failed bug report; otherwise a normal run returns what App::run gives.
 */
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BugReport.h"
#include "app/GameFactory.h"
#include "engine/platform/Paths.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options = CommandLine::parse(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n\n%s", options.error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", CommandLine::versionText().c_str());
        return 0;
    }
    if (!options.bugReport.empty()) {
        if (!options.dataDir.empty()) {
            // The error_code overload does not throw, so a folder that cannot be examined is
            // reported like a missing one.
            std::error_code ec;
            if (!std::filesystem::is_directory(options.dataDir, ec)) {
                std::fprintf(stderr, "zorvgun: there is no data folder at %s\n", options.dataDir.c_str());
                return 1;
            }
            engine::Paths::setDataDir(options.dataDir);
        }
        const BugReport::Result r = BugReport::write(engine::Paths::dataDir(), options.bugReport);
        if (!r.ok) {
            std::fprintf(stderr, "zorvgun: %s\n", r.error.c_str());
            return 1;
        }
        std::printf("wrote %s: %zu files from %s%s\n", options.bugReport.c_str(), r.added.size(),
                    engine::Paths::dataDir().c_str(), r.skipped.empty() ? "" : " (some left out: see its README.txt)");
        return 0;
    }
    // Locals are destroyed in reverse order, so app, declared first, outlives game.
    App app(options);
    auto game = createGame();
    return app.run(*game);
}
