/*
 * Proves that the shipped content passes the validator and that deliberately damaged content is
 * reported with the right place and level. Some tests damage parsed documents in memory and call
 * validate; others write files into a temporary folder and call validateDir or run the
 * command-line tool on it. Violations are turned into text and searched for fragments, so the
 * expected strings pin the validator's wording. A change of message there has to be repeated here.
 */
#include "config/ContentValidator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "ConfigTestSupport.h"
#include "support/TempDir.h"

using namespace configtest;
using Node = engine::Json::Ordered;

namespace {

class ContentValidatorTest : public ConfigTest {
protected:
    // The documents are read afresh for each test, so a test may alter the members freely. The
    // dereferences need all three shipped files to exist and parse.
    void SetUp() override {
        ConfigTest::SetUp();
        level = *engine::Json::readFile(std::string(ZORV_ASSET_DIR) + "/Json/newLevelConfig.json");
        boss = *engine::Json::readFile(std::string(ZORV_ASSET_DIR) + "/Json/levelBossConfig.json");
        timed = *engine::Json::readFile(std::string(ZORV_ASSET_DIR) + "/Json/levels.json");
    }
    // Returns a reference into the section, so assigning through it edits the document itself. A
    // missing idx throws, because a case that damaged nothing would otherwise look like a
    // validator failure. Entries without an idx read as -1 and are passed over.
    static Node& byIdx(Node& section, int idx) {
        for (auto& e : section)
            if (e.value("idx", -1) == idx) return e;
        throw std::runtime_error("no idx " + std::to_string(idx));
    }
    static std::string describe(const std::vector<ContentValidator::Violation>& v) {
        std::string s;
        for (auto& x : v) s += x.toString() + "\n";
        return s;
    }
    Node level, boss, timed;
};

TEST_F(ContentValidatorTest, ShippedContentPasses) {
    ContentValidator v;
    auto found = v.validateDir(ZORV_ASSET_DIR);
    EXPECT_EQ(ContentValidator::errorCount(found), 0) << describe(found);
    // Stricter than the error count: a mere warning about shipped content fails here too.
    EXPECT_TRUE(found.empty()) << describe(found);
}

// One kind of damage and the report it must cause. breakIt gets its own copies of the three
// documents, and text and level must both be found in the same violation.
struct BrokenCase {
    const char* name;
    std::function<void(Node& level, Node& boss, Node& timed)> breakIt;
    const char* expect;  // part of the violation's text
    int level;           // the level it names (0: none)
};

TEST_F(ContentValidatorTest, BrokenContentFailsNamingTheFault) {
    // Positions count from 0 while guns and timed levels count from 1: erasing element 33 removes
    // gun 34, and t[41] is level 42. Erasing element 149 leaves 149 timed levels, so level 150 is
    // the one reported. The price given as the number 1200 fails although its value is fine,
    // because the file must hold a string.
    const BrokenCase cases[] = {
        {"gun missing", [](Node& l, Node&, Node&) { l["bullentConfig"].erase(l["bullentConfig"].begin() + 33); },
         "bullentConfig[idx 34]: gun missing", 0},
        {"hitExpect 0", [](Node& l, Node&, Node&) { byIdx(l["bullentConfig"], 12)["hitExpect"] = 0; },
         "bullentConfig[idx 12]: hitExpect must be at least 1", 0},
        {"combo without speed", [](Node& l, Node&, Node&) { byIdx(l["bullentConfig"], 3)["speed"] = 0; },
         "bullentConfig[idx 3]: combo gun needs speed > 0", 0},
        {"price not a number", [](Node& l, Node&, Node&) { byIdx(l["bullentConfig"], 9)["price"] = "12k"; },
         "bullentConfig[idx 9]: price must be a decimal integer string", 0},
        {"price as a number", [](Node& l, Node&, Node&) { byIdx(l["bullentConfig"], 9)["price"] = 1200; },
         "bullentConfig[idx 9]: price must be a decimal integer string", 0},
        {"key missing", [](Node& l, Node&, Node&) { byIdx(l["bullentConfig"], 40).erase("aim"); },
         "bullentConfig[idx 40]: key \"aim\" missing", 0},
        {"obstacle on unknown carrier", [](Node& l, Node&, Node&) { byIdx(l["blockConfig"], 5)["position"].push_back(12); },
         "blockConfig[idx 5]: carrier kind 12 is not in carrierConfig", 0},
        {"route names a missing point", [](Node& l, Node&, Node&) { l["routeConfig"][0]["pointsId"].push_back(999); },
         "routeConfig[idx 1]: point 999 does not exist", 0},
        {"route set names a missing route", [](Node& l, Node&, Node&) { l["routeMusterConfig"][0]["loopRoutesId"].push_back(77); },
         "routeMusterConfig[idx 1]: loopRoutesId: route 77 does not exist", 0},
        {"carrier movement no route set allows",
         [](Node& l, Node&, Node&) {
             // With the rotation lists emptied in every route set and carrier 11 limited to
             // emotion 5, no set is left that it can move on.
             for (auto& m : l["routeMusterConfig"]) m["rotationsId"] = Node::array();
             byIdx(l["carrierConfig"], 11)["emotion"] = Node::array({5});
         },
         "carrierConfig[idx 11]: no route set allows", 0},
        {"high levels uncovered",
         [](Node& l, Node&, Node&) {
             // Caps every kind at 100 hit points and keeps lower limits as they are. Level 175
             // needs 4 * 175 / 7 = 100 at most and still passes; level 176 comes to 704 / 7 =
             // 100.6 and needs a target of 101.
             for (auto& t : l["targetConfig"]) t["config"][1] = std::min(t["config"][1].get<int>(), 100);
         },
         ": level 176: hit points 101..101 are not covered", 176},
        {"no level-one target",
         [](Node& l, Node&, Node&) {
             // Lifts only unlock values below 1, so later kinds stay put and level 1 is left
             // without any kind.
             for (auto& t : l["targetConfig"]) t["unlock"] = std::max(1, t["unlock"].get<int>());
         },
         "no target kind with unlock <= 0", 1},
        {"zero ratio", [](Node& l, Node&, Node&) { l["levelRatioConfig"].push_back({{"range1", 30}, {"range2", 31}, {"ratio", 0}}); },
         "levelRatioConfig[30-31]: level 30: ratio must be > 0", 30},
        {"round without a layout", [](Node&, Node& b, Node&) { b["normalRoundConfig"].erase(b["normalRoundConfig"].begin() + 8); },
         "normalRoundConfig (round 4): level 35: no layout for this round", 35},
        {"boss record missing",
         [](Node&, Node& b, Node&) {
             // The record is searched by idx, as its position is not its level. The loop must end
             // right after the erase, which invalidates the iterator.
             auto& list = b["levelBossConfig"];
             for (auto it = list.begin(); it != list.end(); ++it)
                 if ((*it)["idx"] == 102) { list.erase(it); break; }
         },
         "levelBossConfig[idx 102]: level 102: boss record missing", 102},
        {"layout id unknown", [](Node&, Node& b, Node&) { b["normalRoundConfig"][0]["prefabIds"].push_back(404); },
         "layout 404 is not in prefabBossConfig", 1},
        {"empty group action", [](Node&, Node& b, Node&) { b["prefabBossConfig"][0]["groupAction"] = Node::array({Node::array()}); },
         "prefabBossConfig[idx 1]: group 1 has no group action", 0},
        {"empty timed level", [](Node&, Node&, Node& t) { t[41] = Node::array(); },
         "levels.json: level 42: level 42: must be a non-empty list", 42},
        {"bad material", [](Node&, Node&, Node& t) { t[9].push_back({12, 1}); },
         "levels.json: level 10: level 10: material 12 is not 1 to 11", 10},
        {"too few timed levels", [](Node&, Node&, Node& t) { t.erase(t.begin() + 149); },
         "has 149 levels, needs 150", 150},
    };
    for (const auto& c : cases) {
        // Fresh copies for each case keep one case's damage out of the next.
        Node l = level, b = boss, t = timed;
        c.breakIt(l, b, t);
        ContentValidator v;
        auto found = v.validate(l, b, t);
        EXPECT_GT(ContentValidator::errorCount(found), 0) << c.name;
        bool named = false;
        // Text and level are compared on the same violation; a match of the text under another
        // level does not count.
        for (const auto& x : found) named = named || (x.toString().find(c.expect) != std::string::npos && x.level == c.level);
        EXPECT_TRUE(named) << c.name << "\n" << describe(found);
    }
}

TEST_F(ContentValidatorTest, ProgramExitsWithTheVerdict) {
    const std::string tool = std::string(ZORV_BINARY_DIR) + "/tools/validate-content";
    // Runs the real program on a folder, appends what it prints to output and returns its exit
    // code, or -1 if it could not be started.
    auto run = [&](const std::string& dir, std::string& output) {
        // The quotes keep a path with spaces in one piece, and 2>&1 brings error output into the
        // same pipe.
        FILE* p = popen(("'" + tool + "' '" + dir + "' 2>&1").c_str(), "r");
        EXPECT_NE(p, nullptr);
        char buf[4096];
        while (p && fgets(buf, sizeof buf, p)) output += buf;
        // pclose waits for the program to finish and returns its wait status, from which
        // WEXITSTATUS takes the exit code. Output is read to its end first, so the program can
        // finish writing.
        return p ? WEXITSTATUS(pclose(p)) : -1;
    };
    std::string good;
    EXPECT_EQ(run(ZORV_ASSET_DIR, good), 0) << good;
    EXPECT_NE(good.find("0 error(s)"), std::string::npos) << good;
    // Every layout, model, decoration and preview the data names is shipped.
    std::string complete;
    // The quotes inside the string close the folder argument and open a second one, so the shell
    // sees '<assets>' '--require-layouts'.
    EXPECT_EQ(run(std::string(ZORV_ASSET_DIR) + "' '--require-layouts", complete), 0) << complete;
    EXPECT_NE(complete.find("0 error(s), 0 warning(s)"), std::string::npos) << complete;

    testsupport::TempDir dir("content");
    std::filesystem::create_directories(dir.path() / "Json");
    // Two separate faults, a gun's hitExpect and an empty list of timed levels, show that the tool
    // goes on after the first one it meets.
    byIdx(level["bullentConfig"], 50)["hitExpect"] = 0;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the tool reads them.
    std::ofstream(dir.file("Json/newLevelConfig.json")) << level.dump();
    std::ofstream(dir.file("Json/levelBossConfig.json")) << boss.dump();
    std::ofstream(dir.file("Json/levels.json")) << "[]";
    std::string bad;
    EXPECT_EQ(run(dir.str(), bad), 1) << bad;
    EXPECT_NE(bad.find("error: newLevelConfig.json: bullentConfig[idx 50]: hitExpect must be at least 1"), std::string::npos) << bad;
    EXPECT_NE(bad.find("levels.json: (file): level 1: has 0 levels"), std::string::npos) << bad;
}

TEST_F(ContentValidatorTest, LayoutsMustMatchTheirRecordsAndRouteSets) {
    testsupport::TempDir dir("layouts");
    std::filesystem::create_directories(dir.path() / "Json");
    std::filesystem::create_directories(dir.path() / "Mesh/Prefab/round");
    for (const char* f : {"newLevelConfig.json", "levelBossConfig.json", "levels.json"})
        std::filesystem::copy_file(std::string(ZORV_ASSET_DIR) + "/Json/" + f, dir.path() / "Json" / f);
    // Builds the least a carrier needs here: a tag, a CarrierUI component and a child named
    // carrier that holds p1 and p2. The route argument is the idx of a route set, not of a single
    // route.
    auto carrier = [](const char* tag, int kind, int route, int group) {
        return Node{{"name", "c"}, {"tag", tag},
                    {"components", Node::array({Node{{"type", "CarrierUI"}, {"carrierId", kind}, {"emotionIdx", route},
                                                     {"groupTag", group}, {"capacity", 20}, {"emotionTime1", 2000},
                                                     {"emotionTime2", 3000}}})},
                    {"children", Node::array({Node{{"name", "carrier"},
                                                   {"children", Node::array({Node{{"name", "p1"}}, Node{{"name", "p2"}}})}}})}};
    };
    auto write = [&](const char* name, Node children) {
        Node layout{{"name", name}, {"children", children}};
        std::ofstream(dir.file(std::string("Mesh/Prefab/round/") + name + ".json")) << layout.dump(1);
    };
    // r_table: one group, a loop route set for a looping carrier: fine.
    write("r_table", Node::array({carrier("carrier6", 6, 1, 1)}));
    ContentValidator v;
    auto found = v.validateDir(dir.str());
    EXPECT_EQ(ContentValidator::errorCount(found), 0) << describe(found);

    // r_wire: a rotation-only route set for a looping carrier, a gap in the groups and an unknown decoration.
    Node spot{{"name", "spot"}, {"components", Node::array({Node{{"type", "DecorateSpot"}, {"decoratePool", {0, 1, 99}}}})}};
    // Group tags 1 and 3 leave group 2 empty. The highest tag also sets the number of groups,
    // which is why the layout counts as having 3 against the record's one action list.
    write("r_wire", Node::array({carrier("carrier6", 6, 6, 1), carrier("carrier2", 2, 1, 3), spot}));
    found = v.validateDir(dir.str());
    const std::string text = describe(found);
    for (const char* fault : {"Mesh/Prefab/round/r_wire.json: CarrierUI (carrier6): route set 6 allows none of carrier kind 6",
                              "r_wire.json: (layout): carrier groups must run 1..3 without gaps",
                              "prefabBossConfig[idx 2]: groupAction has 1 lists but Mesh/Prefab/round/r_wire.json has 3",
                              "r_wire.json: DecorateSpot: decoration 99 is not in decorateConfig"})
        EXPECT_NE(text.find(fault), std::string::npos) << fault << "\n" << text;
    // The sound layout from the first half is still in the folder and must not be blamed for its
    // neighbour's faults.
    EXPECT_EQ(text.find("r_table.json"), std::string::npos) << text;
    EXPECT_EQ(text.find("b_guard"), std::string::npos) << text;  // missing layouts only with --require-layouts
    EXPECT_NE(describe(v.validateDir(dir.str(), true)).find("layout file Mesh/Prefab/boss/b_guard.json is missing"),
              std::string::npos);
}

}  // namespace

namespace {

// A copy of the packaged content in a scratch folder, with layouts written into it.
class ContentValidatorLayouts : public ContentValidatorTest {
protected:
    void SetUp() override {
        ContentValidatorTest::SetUp();
        copyContent();
    }
    // The level data and the models; pictures and sounds are not the validator's.
    void copyContent() {
        // Called again before each damaged case, so it clears the folder first; otherwise files
        // written by an earlier case would remain.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        for (const char* sub : {"Json", "Mesh"})
            std::filesystem::copy(std::string(ZORV_ASSET_DIR) + "/" + sub, dir.path() / sub, std::filesystem::copy_options::recursive);
    }
    static Node box(const char* name, Node pos, Node scale) {
        return Node{{"name", name}, {"transform", {{"position", pos}, {"scale", scale}}},
                    {"components", Node::array({Node{{"type", "MeshRenderer"}, {"primitive", "box"}}})}};
    }
    // Places the marks p1 and p2 evenly about the middle, 0.9 apart per cell: capacity 4 puts them
    // at -1.35 and 1.35, three gaps of 0.9. Name, tag and kind are separate arguments so that a
    // case can use a tag that makes no carrier. The shelf comes before the mount among the
    // children, and a case below erases the mount by that position.
    static Node carrier(const char* name, const char* tag, int kind, int route, int group, int capacity, Node pos) {
        Node mount{{"name", "carrier"}, {"transform", {{"position", {0, 0, 0}}}},
                   {"children", Node::array({Node{{"name", "p1"}, {"transform", {{"position", {-0.45 * (capacity - 1), 0, 0}}}}},
                                             Node{{"name", "p2"}, {"transform", {{"position", {0.45 * (capacity - 1), 0, 0}}}}}})}};
        return Node{{"name", name}, {"tag", tag}, {"transform", {{"position", pos}}},
                    {"components", Node::array({Node{{"type", "CarrierUI"}, {"carrierId", kind}, {"emotionIdx", route},
                                                     {"groupTag", group}, {"capacity", capacity}, {"emotionTime1", 2000},
                                                     {"emotionTime2", 3000}}})},
                    {"children", Node::array({box("shelf", {0, -0.1, 0}, {6, 0.2, 1}), mount})}};
    }
    // Writing under the name of a shipped layout replaces it in the scratch copy only.
    void write(const char* name, Node children) {
        Node layout{{"name", name}, {"transform", {{"position", {0, 0, 0}}}}, {"children", children}};
        std::ofstream(dir.file(std::string("Mesh/Prefab/round/") + name + ".json")) << layout.dump(1);
    }
    std::string found() {
        ContentValidator v;
        return describe(v.validateDir(dir.str(), false));
    }
    testsupport::TempDir dir{"layout-rules"};
};

TEST_F(ContentValidatorLayouts, ShippedLayoutsModelsAndPreviewsPassTheirOwnRules) {
    const std::string text = found();
    // These are fragments of the layout, model and preview rules' messages. Only their absence is
    // checked, so a violation of another rule does not fail this test.
    for (const char* rule : {"cells but level", "makes no carrier", "has no mount",
                             "no cell marks", "names no object of the model", "has no NewTargetCpt", "unlock preview"})
        EXPECT_EQ(text.find(rule), std::string::npos) << rule << "\n" << text;
}

TEST_F(ContentValidatorLayouts, EachLayoutRuleNamesTheLayoutAndTheFault) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* expect;
    };
    const Case cases[] = {
        // Twelve cells for a round of ten targets and four bottles.
        {"too few cells",
         [&] {
             write("r_table", Node::array({carrier("t1", "carrier1", 1, 8, 1, 4, {0, 1, 0}), carrier("t2", "carrier1", 1, 8, 1, 4, {0, 3, 0}),
                                           carrier("t3", "carrier1", 1, 8, 1, 4, {0, 5, 0})}));
         },
         "r_table.json: (layout): level 11: group 1 has 12 cells but level 11 round 1 may put 14 targets on it"},
        // Kind 11 alone in a group: its tag makes no carrier, so the group has none.
        {"kind 11 alone in a group",
         [&] {
             // Three carriers of 6 cells give group 1 a total of 18, enough for 14 targets, so the
             // lone carrier11 in group 2 is the fault under test.
             write("r_table_wire", Node::array({carrier("t1", "carrier1", 1, 8, 1, 6, {0, 1, 0}), carrier("t2", "carrier1", 1, 8, 1, 6, {0, 3, 0}),
                                                carrier("t3", "carrier1", 1, 8, 1, 6, {0, 5, 0}), carrier("odd", "carrier11", 11, 6, 2, 6, {0, 7, 0})}));
         },
         "r_table_wire.json: (layout): group 2 has no carrier tagged carrier1 ... carrier10"},
        {"mount missing",
         [&] {
             Node c = carrier("t1", "carrier1", 1, 8, 1, 6, {0, 1, 0});
             // Child 1 is the mount, after the shelf. The other three carriers still offer 18
             // cells, which keeps the cell rule satisfied.
             c["children"].erase(1);
             write("r_table", Node::array({c, carrier("t2", "carrier1", 1, 8, 1, 6, {0, 3, 0}), carrier("t3", "carrier1", 1, 8, 1, 6, {0, 5, 0}),
                                           carrier("t4", "carrier1", 1, 8, 1, 6, {0, 7, 0})}));
         },
         "r_table.json: carrier t1: has no mount"},
        {"target model without its body",
         [&] {
             auto m = *engine::Json::readFile(dir.file("Mesh/Prefab/target/target_7.json"));
             for (auto it = m["children"].begin(); it != m["children"].end(); ++it)
                 if ((*it)["name"] == "thing") {
                     // Leaving the loop at once matters, since the erase invalidates the iterator.
                     // The model's component still refers to the name that is now gone.
                     m["children"].erase(it);
                     break;
                 }
             std::ofstream(dir.file("Mesh/Prefab/target/target_7.json")) << m.dump();
         },
         "target_7.json: targetConfig[idx 7]: reference NewTargetCpt.thing -> \"thing\" names no object of the model"},
        {"unlock preview missing", [&] { std::filesystem::remove(dir.file("Mesh/Prefab/ui/unlock_13.json")); },
         "targetConfig (unlock 13): level 13: unlock preview Mesh/Prefab/ui/unlock_13.json is missing"},
        {"scene spot names an unknown decoration",
         [&] {
             std::string scene;
             {
                 // The inner block closes the file before it is opened again for writing.
                 std::ifstream in(dir.file("Mesh/Prefab/Level.json"));
                 scene.assign(std::istreambuf_iterator<char>(in), {});
             }
             // Replaces nine characters, the seven of the list and its two quotes. Decoration 0
             // stays valid, so 42 is the one reported. If the scene no longer holds this text,
             // find gives npos and replace throws instead of leaving the scene undamaged.
             scene.replace(scene.find("\"0,2,6,9\""), 9, "\"0,42\"");
             std::ofstream(dir.file("Mesh/Prefab/Level.json")) << scene;
         },
         "Mesh/Prefab/Level.json: NewShootDecorateUI: decoration 42 is not in decorateConfig"},
    };
    for (const auto& c : cases) {
        copyContent();
        c.breakIt();
        ContentValidator v;
        // The second argument turns on the check for required layouts, which the fixture's found()
        // leaves off.
        const std::string text = describe(v.validateDir(dir.str(), true));
        EXPECT_NE(text.find(c.expect), std::string::npos) << c.what << "\n" << text;
    }
}

}  // namespace
