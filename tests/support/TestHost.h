#pragma once
#include <functional>
#include <string>
#include <vector>

#include "frame/host/GameHost.h"

namespace testsupport {

// A game host for one test: each question with an answer set here is answered by it;
// the others go to the host installed before (the game's, under the harness). Toasts
// are collected instead of shown when `collectToasts` is on; best scores are recorded
// and passed on. Installed while it lives.
class TestHost : public GameHost {
public:
    TestHost() : wasInstalled_(GameHost::installed()), previous_(&GameHost::get()) { GameHost::install(this); }
    ~TestHost() override { GameHost::install(wasInstalled_ ? previous_ : nullptr); }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    std::function<bool()> newPlayer, sound, vibration, guide, bonus;
    std::function<int()> shoot, timed, lastScore, combo;
    bool collectToasts = false;
    std::vector<std::string> toasts;
    std::vector<int> bestScores;

    bool isNewPlayer() const override { return newPlayer ? newPlayer() : previous_->isNewPlayer(); }
    bool soundOn() const override { return sound ? sound() : previous_->soundOn(); }
    bool vibrationOn() const override { return vibration ? vibration() : previous_->vibrationOn(); }
    bool guideRunning() const override { return guide ? guide() : previous_->guideRunning(); }
    int shootLevel() const override { return shoot ? shoot() : previous_->shootLevel(); }
    int timedLevel() const override { return timed ? timed() : previous_->timedLevel(); }
    int rangeLastScore() const override { return lastScore ? lastScore() : previous_->rangeLastScore(); }
    int rangeComboCount() const override { return combo ? combo() : previous_->rangeComboCount(); }
    bool rangeBonus() const override { return bonus ? bonus() : previous_->rangeBonus(); }
    bool timedLevelShooting() const override { return previous_->timedLevelShooting(); }
    int timedLevelClip() const override { return previous_->timedLevelClip(); }
    bool timedLevelClipFull() const override { return previous_->timedLevelClipFull(); }
    void setTimedLevelClip(int clip) override { previous_->setTimedLevelClip(clip); }
    void refillTimedLevelClip(int full) override { previous_->refillTimedLevelClip(full); }
    void toast(const std::string& textKey) override {
        if (collectToasts) toasts.push_back(textKey);
        else previous_->toast(textKey);
    }
    void reportBestScore(int score) override {
        bestScores.push_back(score);
        previous_->reportBestScore(score);
    }

private:
    bool wasInstalled_;
    GameHost* previous_;
};

}  // namespace testsupport
