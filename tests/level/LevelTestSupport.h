/*
 * Gives the level tests a shared fixture and two recorders. The fixture resets the shared state,
 * installs its own context and loads the packaged configs; startLevel() then puts the model into a
 * given round. Logs and MessageLog collect lines and messages for as long as they live, so a test
 * creates one just before the action it wants to observe.
 */
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/core/ResourceManager.h"
#include "level/NewLevelMessages.h"
#include "level/NewLevelModel.h"

namespace leveltest {

// Every log line while alive.
class Logs {
public:
    Logs() {
        // The text is copied, because a string_view just borrows it for the call.
        id_ = engine::Log::addHook([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    ~Logs() { engine::Log::removeHook(id_); }
    int count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// Records the given messages in the order they arrive, with their payloads.
class MessageLog {
public:
    struct Entry {
        std::string name;
        std::any value;
        // Tells a message sent with no KeyAndValue from one whose value is an empty any.
        bool hasPayload = false;
    };
    explicit MessageLog(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& n : names_)
            MessageCenter::_Instance().AddListener(n, MsgHandler::slot(this, n, [this, n](const KeyAndValue* kv) {
                entries.push_back({n, kv ? kv->value : std::any(), kv != nullptr});
            }));
    }
    ~MessageLog() {
        // Removal builds a new slot from the same owner and name. Its empty body doesn't matter,
        // so the destructor needs no copy of the handlers it added.
        for (const auto& n : names_)
            MessageCenter::_Instance().RemoveListener(n, MsgHandler::slot(this, n, [](const KeyAndValue*) {}));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    }
    int count(const std::string& name) const {
        int c = 0;
        for (const auto& e : entries) c += e.name == name;
        return c;
    }
    // The result points into entries, so use it before the next recorded message, which may make
    // the vector move its storage. Null means the message has not arrived.
    const Entry* last(const std::string& name) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<Entry> entries;

private:
    std::vector<std::string> names_;
};

// The packaged level data, a fresh model and a fixed seed.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
        ResourceManager::_Instance().clearCache();
        engine::Prefab::ClearCache();
        NewShootDefines::reset();
        ConfigContext::install(&ctx);
        engine::Random::setMasterSeed(20261224);
        ASSERT_TRUE(NewShootDefines::initConfigs());
        model().clearState();
    }
    void TearDown() override {
        model().clearState();
        // The context is a member of this fixture and dies with it, so it is uninstalled first.
        ConfigContext::install(nullptr);
        NewShootDefines::reset();
    }
    static NewLevelModel& model() { return NewLevelModel::_Instance(); }
    // A level as the driver starts it: round, level (which generates the round), clip.
    void startLevel(int level, int round = 1) {
        ctx.m_challengeLevel = level;
        model().roundIdx = round;
        model().setLevel(level);
        model().restart();
    }
    ConfigContext ctx;
};

}  // namespace leveltest
