#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/BigInteger.h"

namespace engine {
class KeyValueStore;
}

// What the configuration code reads from the player record, the shooting-level
// model, the text table, the sound manager and the store. The owners of those
// install their own context; the default one keeps plain values (tests set them).
class ConfigContext {
public:
    virtual ~ConfigContext() = default;

    // Player record.
    virtual int maxUnlock() const { return m_maxUnlock; }
    virtual int challengeLevel() const { return m_challengeLevel; }
    // Current money price of a gun level; timeNow -1 means the purchases so far.
    virtual engine::BigInteger getPreferenceNowPrice(int gunType, int timeNow) const;
    virtual int getFoodGemPrice(int foodType, int timeNow) const;
    virtual float getNowShootRewardRatio() const;

    // Shooting-level model: the linked model when there is one, else the plain values below.
    virtual int level() const { return levelModel_ ? levelModel_->level() : mLevel; }
    virtual std::vector<int>& expectList() { return levelModel_ ? levelModel_->expectList() : mExpectList; }
    virtual void setSpecialBottleNum(int n) {
        if (levelModel_) levelModel_->setSpecialBottleNum(n);
        else SpecialBottleNum = n;
    }
    virtual void setRoundPrefaId(int id) {
        if (levelModel_) levelModel_->setRoundPrefaId(id);
        else roundPrefaId = id;
    }

    // What the shooting-level model offers the generators; the model links itself when
    // it is made (nullptr unlinks), whichever context is installed.
    class LevelModelLink {
    public:
        virtual ~LevelModelLink() = default;
        virtual int level() const = 0;
        virtual std::vector<int>& expectList() = 0;
        virtual void setSpecialBottleNum(int n) = 0;
        virtual void setRoundPrefaId(int id) = 0;
    };
    static void linkLevelModel(LevelModelLink* model) { levelModel_ = model; }

    // Localised text from the text table.
    virtual std::string getText(const std::string& key) const;
    // Sounds by kind number, through the sound manager.
    virtual void playSound(int soundType, bool loop);
    virtual void stopSound(int soundType);

    // Stored strings (the remote configuration is kept under one key): in the store when
    // one is attached, else in memory.
    void attachStore(engine::KeyValueStore* store) { store_ = store; }
    virtual std::string getString(const std::string& key, const std::string& def) const;
    virtual void setString(const std::string& key, const std::string& value);

    static ConfigContext& get();
    // nullptr restores the default context.
    static void install(ConfigContext* ctx);

    // Plain state of the default context.
    int m_maxUnlock = 1;
    int m_challengeLevel = 1;
    int mLevel = 1;
    std::vector<int> mExpectList;
    int SpecialBottleNum = 0;
    int roundPrefaId = 0;

private:
    static inline LevelModelLink* levelModel_ = nullptr;
    engine::KeyValueStore* store_ = nullptr;
    std::vector<std::pair<std::string, std::string>> strings_;
};
