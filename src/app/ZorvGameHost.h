#pragma once
#include "frame/host/GameHost.h"

// The game's answers to the questions the lower layers ask: installed by ZorvGame at
// start-up. The shooting modes and the tutorial answer their own questions here once
// they run; until then the plain answers hold.
class ZorvGameHost : public GameHost {
public:
    bool isNewPlayer() const override;
    bool soundOn() const override;
    bool vibrationOn() const override;
    bool guideRunning() const override;
    int rangeLastScore() const override;
    int rangeComboCount() const override;
    bool rangeBonus() const override;
    int timedLevel() const override;
    bool timedLevelShooting() const override;
    int timedLevelClip() const override;
    bool timedLevelClipFull() const override;
    void setTimedLevelClip(int clip) override;
    void refillTimedLevelClip(int full) override;
    void reportBestScore(int score) override;
};
