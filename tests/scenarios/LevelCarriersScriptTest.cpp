// The packaged carrier scripts, replayed in process: a player at a later level enters it
// and the pictures a second apart show the carriers on the move.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Picture.h"
#include "level/CarrierUI.h"
#include "level/NewLevelModel.h"
#include "player/PlayerDataModel.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"

namespace {

// A script's lines, its screenshots sent to the build's artefact folder.
struct Script {
    std::vector<std::string> lines;
    std::vector<std::string> shots;
};

Script loadScript(const std::string& name, const std::string& prefix) {
    Script s;
    std::ifstream in(std::string(ZORV_SOURCE_DIR) + "/scripts/" + name);
    EXPECT_TRUE(in) << name;
    const std::regex shot(R"(^screenshot\s+(\S+)\s*$)");
    for (std::string line; std::getline(in, line);) {
        if (line == "quit" || line.empty() || line[0] == '#') continue;
        std::smatch m;
        if (std::regex_match(line, m, shot)) {
            const std::string path = testsupport::artifactPath(prefix + std::filesystem::path(m[1].str()).filename().string());
            std::filesystem::remove(path);
            s.shots.push_back(path);
            line = "screenshot " + path;
        }
        s.lines.push_back(line);
    }
    return s;
}

// Where every carrier of the loaded round stands and where its mount is, in the world.
std::map<std::string, glm::vec3> carrierPlaces() {
    std::map<std::string, glm::vec3> out;
    engine::GameObject* level = engine::SceneManager::get().Find("object1");
    if (!level) return out;
    for (CarrierUI* c : level->GetComponentsInChildren<CarrierUI>(false)) {
        out[c->gameObject().path()] = c->transform().position();
        if (c->mCarrier) out[c->mCarrier->path()] = c->mCarrier->transform().position();
    }
    return out;
}

TEST(LevelCarriersScript, TwoPicturesASecondApartShowTheCarriersMoved) {
    const Script script = loadScript("level-carriers.play", "carriers-");
    ASSERT_EQ(script.shots.size(), 2u);
    testsupport::GameHarness::Options o;
    o.seed = 3;
    o.drawInterval = 100000;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel::_Instance().setChallengeLevel(12);
    PlayerDataModel::_Instance().setDoubleSeat(12);

    std::vector<std::map<std::string, glm::vec3>> places;
    for (const std::string& line : script.lines) {
        ASSERT_TRUE(h.run(line)) << line << ": " << h.error();
        if (line.rfind("screenshot ", 0) == 0) places.push_back(carrierPlaces());
    }
    ASSERT_EQ(places.size(), 2u);
    ASSERT_FALSE(places[0].empty()) << "the round's carriers are in the scene";
    int moved = 0;
    for (const auto& [path, at] : places[0]) {
        auto later = places[1].find(path);
        if (later != places[1].end() && glm::length(later->second - at) > 0.1f) ++moved;
    }
    EXPECT_GE(moved, 1) << "a carrier or its mount moved in the second between the pictures";

    // The pictures differ where the carriers went, not only in the countdown.
    const engine::Picture a = engine::Picture::loadPng(script.shots[0]);
    const engine::Picture b = engine::Picture::loadPng(script.shots[1]);
    ASSERT_EQ(a.width(), b.width());
    int differing = 0;
    for (int y = 300; y < 1000; y += 4)
        for (int x = 0; x < a.width(); x += 4) differing += !testsupport::near(a.pixel(x, y), b.pixel(x, y), 12);
    EXPECT_GT(differing, 200) << "pixels of the gallery changed";
}

}  // namespace

