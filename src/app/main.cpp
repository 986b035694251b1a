#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameFactory.h"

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
    App app(options);
    auto game = createGame();
    return app.run(*game);
}
