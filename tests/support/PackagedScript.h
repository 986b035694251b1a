#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/PixelChecks.h"

namespace testsupport {

// A packaged script's lines, its screenshots redirected next to the other test pictures
// (named with prefix) and its quit left out, since the harness keeps the game for the checks.
inline std::string loadScript(const std::string& name, const std::string& prefix, std::vector<std::string>& shots) {
    std::ifstream in(std::string(ZORV_SOURCE_DIR) + "/scripts/" + name);
    EXPECT_TRUE(in) << "scripts/" << name;
    std::stringstream text;
    text << in.rdbuf();
    std::string script;
    std::string line;
    const std::regex shot(R"(^screenshot\s+(\S+)\s*$)");
    while (std::getline(text, line)) {
        std::smatch m;
        if (std::regex_match(line, m, shot)) {
            const std::string path = artifactPath(prefix + std::filesystem::path(m[1].str()).filename().string());
            std::filesystem::remove(path);
            shots.push_back(path);
            line = "screenshot " + path;
        }
        if (line == "quit") continue;
        script += line + "\n";
    }
    return script;
}

}  // namespace testsupport
