#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::Json;

namespace {

TEST(JsonTest, MissingOrMistypedValuesGiveEmptyDefaults) {
    auto doc = Json::parse(R"({"n": 5, "f": 2.75, "neg": -3.9, "s": "hi", "list": [1, 2], "obj": {"a": 1},
                               "null": null, "t": true, "huge": 1e300, "u": 18446744073709551615})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(Json::getInt(*doc, "n"), 5);
    EXPECT_EQ(Json::getInt(*doc, "f"), 2);
    EXPECT_EQ(Json::getInt(*doc, "neg"), -3);  // toward zero
    EXPECT_EQ(Json::getInt(*doc, "huge"), INT64_MAX);
    EXPECT_EQ(Json::getInt(*doc, "u"), INT64_MAX);
    EXPECT_EQ(Json::getInt(*doc, "t"), 1);
    EXPECT_DOUBLE_EQ(Json::getFloat(*doc, "n"), 5.0);
    EXPECT_DOUBLE_EQ(Json::getFloat(*doc, "f"), 2.75);
    EXPECT_EQ(Json::getString(*doc, "s"), "hi");
    EXPECT_EQ(Json::getArray(*doc, "list").size(), 2u);
    EXPECT_EQ(Json::getObject(*doc, "obj").size(), 1u);
    EXPECT_TRUE(Json::getBool(*doc, "t"));

    for (const char* key : {"missing", "null", "s", "list", "obj"}) {
        EXPECT_EQ(Json::getInt(*doc, key), 0) << key;
        EXPECT_EQ(Json::getFloat(*doc, key), 0.0) << key;
    }
    for (const char* key : {"missing", "null", "n", "list"}) EXPECT_EQ(Json::getString(*doc, key), "") << key;
    for (const char* key : {"missing", "null", "s", "obj"}) EXPECT_TRUE(Json::getArray(*doc, key).empty()) << key;
    EXPECT_TRUE(Json::getObject(*doc, "list").empty());
    // Readers on something that is not an object.
    auto arr = Json::parse("[1,2,3]");
    ASSERT_TRUE(arr);
    EXPECT_EQ(Json::getInt(*arr, "n"), 0);
    EXPECT_TRUE(Json::getArray(*arr, "x").is_array());
}

TEST(JsonTest, ParseGivesNulloptForBadTextAndKeepsMemberOrder) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,,2]", "nul", "{\"a\":1} trailing", "\xff"})
        EXPECT_FALSE(Json::parse(bad)) << bad;
    EXPECT_FALSE(Json::parseUnordered("{"));

    auto doc = Json::parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    ASSERT_TRUE(doc);
    std::vector<std::string> keys;
    for (auto& [k, v] : doc->items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(doc->dump(), R"({"zeta":1,"alpha":2,"mid":3})");
}

TEST(JsonTest, ReadFileReportsMissingAndBrokenFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("zorv-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(Json::readFile((dir / "none.json").string()));
    std::ofstream((dir / "bad.json").string()) << "{\"a\": [1, 2";
    EXPECT_FALSE(Json::readFile((dir / "bad.json").string()));
    std::ofstream((dir / "good.json").string()) << "{\"b\": [1, 2], \"a\": \"x\"}";
    auto good = Json::readFile((dir / "good.json").string());
    ASSERT_TRUE(good);
    EXPECT_EQ(good->begin().key(), "b");
    std::filesystem::remove_all(dir);
}

}  // namespace

TEST(JsonTest, TextNestedDeeperThanTheLimitIsRefusedBeforeParsing) {
    const auto nested = [](int depth, char open, char close) {
        return std::string(size_t(depth), open) + std::string(size_t(depth), close);
    };
    struct Case {
        std::string text;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {nested(Json::kMaxDepth, '[', ']'), true},
        {nested(Json::kMaxDepth + 1, '[', ']'), false},
        {nested(100000, '[', ']'), false},
        // Brackets inside strings, escaped quotes included, do not nest.
        {"[\"" + nested(1000, '[', ']') + "\\\"{{{{\"]", true},
        {R"({"a":{"b":{"c":[1,{"d":2}]}}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(Json::parse(c.text).has_value(), c.accepted);
        EXPECT_EQ(Json::parseUnordered(c.text).has_value(), c.accepted);
    }
    std::string deepObject;
    for (int i = 0; i < 5000; ++i) deepObject += "{\"k\":";
    deepObject += "1" + std::string(5000, '}');
    EXPECT_FALSE(Json::parse(deepObject).has_value());
}
