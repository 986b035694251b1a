#pragma once
#include "config/ConfigContext.h"

// The configuration's view of the player record: highest unlocked level, shooting
// level, current prices and the shot reward ratio come from PlayerDataModel. Text and
// sounds stay with the default context, which already reaches the text table and the
// sound manager.
class PlayerConfigContext : public ConfigContext {
  public:
    int maxUnlock() const override;
    int challengeLevel() const override;
    engine::BigInteger getPreferenceNowPrice(int gunType, int timeNow) const override;
    int getFoodGemPrice(int foodType, int timeNow) const override;
    float getNowShootRewardRatio() const override;
};
