#pragma once

// Keys of everything the player record and the on-device rules keep in the store. Each is
// written once here; its text is what old saves hold, so a text never changes.
namespace storekey {

// Currencies and what was bought with them.
inline constexpr const char* gold = "gold";  // int, the gems
inline constexpr const char* moneyStr = "moneyStr";  // decimal text, the money
inline constexpr const char* moneySpent = "moneySpent";  // decimal text
inline constexpr const char* moneySpeed = "moneySpeed";  // decimal text, income per second
inline constexpr const char* moneyBuyTimes = "moneyBuyTimes";  // JSON array, buys per gun level
inline constexpr const char* gemBuyTimes = "gemBuyTimes";  // JSON array, buys per gun level

// The board and the guns.
inline constexpr const char* maxUnlock = "maxUnlock";
inline constexpr const char* gunList = "gunList";  // JSON array, gun level per seat
inline constexpr const char* doubleSeat = "doubleSeat";

// Progress.
inline constexpr const char* isNew = "isNew";
inline constexpr const char* noRegister = "noRegister";
inline constexpr const char* badgeScore = "badgeScore";
inline constexpr const char* gemLevel = "gemLevel";
inline constexpr const char* challengeLevel1 = "challengeLevel1";
// The timed level reached, 1 to maxChallengeLevel; apart from the shooting level's.
inline constexpr const char* timedLevel = "timedLevel";
inline constexpr const char* energy = "energy";
inline constexpr const char* loginDay = "loginDay";
inline constexpr const char* loginDate = "loginDate";  // "YYYY-MM-DD"

// Settings.
inline constexpr const char* soundOn = "soundOn";
inline constexpr const char* vibrateOn = "vibrateOn";

// Tutorial steps and first sightings.
inline constexpr const char* guideComboGun = "guideComboGun";
inline constexpr const char* guidePointGun = "guidePointGun";
inline constexpr const char* GUIDE_speedup = "GUIDE_speedup";
inline constexpr const char* GUIDE_supplybox = "GUIDE_supplybox";
inline constexpr const char* FIRST_flash = "FIRST_flash";
inline constexpr const char* FIRST_xTarget = "FIRST_xTarget";
inline constexpr const char* FIRST_smokeTarget = "FIRST_smokeTarget";
inline constexpr const char* FIRST_ironTarget = "FIRST_ironTarget";

// Daily counters, shared by the record and the on-device rules.
inline constexpr const char* dailyGiftNum = "dailyGiftNum";
inline constexpr const char* supplyTimes = "supplyTimes";
inline constexpr const char* shootTimes = "shootTimes";
inline constexpr const char* goldSupplyTimes = "goldSupplyTimes";
inline constexpr const char* freeGunTimes = "freeGunTimes";

// Days and stamps of the on-device rules (days since the epoch, seconds for stamps).
inline constexpr const char* lastOfflineAt = "lastOfflineAt";
inline constexpr const char* latestSeenAt = "latestSeenAt";
inline constexpr const char* lastRecoverEnergy = "lastRecoverEnergy";
inline constexpr const char* lastDailyDay = "lastDailyDay";
inline constexpr const char* lastSignDay = "lastSignDay";
inline constexpr const char* lastSignIndx = "lastSignIndx";
inline constexpr const char* lastSupplyDay = "lastSupplyDay";
inline constexpr const char* lastShootTimeDay = "lastShootTimeDay";
inline constexpr const char* lastGoldSupplyDay = "lastGoldSupplyDay";
inline constexpr const char* lastfreeGunDay = "lastfreeGunDay";

}  // namespace storekey
