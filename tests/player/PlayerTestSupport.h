/*
 * Gives player tests a real record on a throwaway store, a fixed clock and a way to watch
 * broadcast messages. A test derives from PlayerTest, seeds the store if needed, calls boot() to
 * build the record and its rules, and calls restart() to check what survives on disk. MessageLog
 * sees only what is sent after its construction.
 */
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "player/PlayerDataModel.h"
#include "player/LocalServerHelper.h"
#include "support/TempDir.h"

namespace playertest {

// 2026-12-23 12:00:00 UTC, day 20810.
constexpr int64_t kNoon = 1798027200;
constexpr int64_t kDay = 86400;
// Integer division drops the half day: 1798027200 / 86400 is 20810.5.
constexpr int64_t kToday = kNoon / kDay;

// Remembers the messages of the given names while alive.
class MessageLog {
  public:
    struct Entry {
        std::string type;
        bool hasPayload = false;
        std::string key;
        std::any value;
    };
    // Each name has its own heap string because its callback keeps a pointer to it, and growing
    // names_ would move plain strings. The callbacks also hold this, so a log must stay where it
    // was built. Tying them to life_ replaces an explicit removal.
    explicit MessageLog(const std::vector<std::string>& types) : life_(std::make_shared<int>(0)) {
        for (const auto& t : types) {
            names_.push_back(std::make_unique<std::string>(t));
            const std::string* name = names_.back().get();
            MessageCenter::_Instance().AddListener(
                *name,
                MsgHandler::slot(this, *name, [this, name](const KeyAndValue* kv) {
                    Entry e{*name, kv != nullptr, kv && kv->key ? *kv->key : "", kv ? kv->value : std::any()};
                    entries.push_back(std::move(e));
                }).tiedTo(life_));
        }
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& e : entries) n += e.type == type;
        return n;
    }
    // The result points into entries, so the next recorded message can invalidate it.
    const Entry* last(const std::string& type) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    std::vector<Entry> entries;

  private:
    std::shared_ptr<int> life_;
    std::vector<std::unique_ptr<std::string>> names_;
};

// A record and its on-device rules on a fresh store in a temporary folder, on a fake
// clock standing at kNoon.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Clock::setCurrent(clock);
        // The gun table is static and outlives a single test, so it is loaded only when
        // incomplete.
        if (NewShootDefines::gunPriceConfig.size() < 70) {
            engine::Paths::setAssetsDir(ZORV_ASSET_DIR);
            ResourceManager::_Instance().clearCache();
            ASSERT_TRUE(NewShootDefines::initConfigs());
        }
        TableManager::_Instance().Init();
        store = std::make_unique<engine::KeyValueStore>(dir.str());
    }
    void TearDown() override {
        // The rules refer to the record and both refer to the store, hence this order.
        server.reset();
        record.reset();
        store.reset();
        engine::Clock::setCurrent(nullptr);
    }
    // Creates the record (which loads the store) and its rules (which load theirs).
    void boot() {
        server.reset();
        record = std::make_unique<PlayerDataModel>(*store);
        server = std::make_unique<LocalServerHelper>(*store, *record);
        record->setServer(server.get());
        server->initLocalServer();
    }
    // Quits and starts again on the same folder.
    void restart() {
        server.reset();
        record.reset();
        store.reset();
        // The old store is gone before this one opens, so boot() can load only what reached the
        // folder.
        store = std::make_unique<engine::KeyValueStore>(dir.str());
        boot();
    }
    std::string stored(const std::string& key) const { return store->getString(key, "<absent>"); }

    testsupport::TempDir dir{"player"};
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(kNoon);
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<PlayerDataModel> record;
    std::unique_ptr<LocalServerHelper> server;
};

}  // namespace playertest
