#pragma once

// Message names of the main screen, the board, the store and the currencies. Each is
// written once here; the comment gives its payload (the value of its KeyAndValue).
// The key of a payload is informative only: receivers read the value.
namespace msg {

// engine::BigInteger, the money now.
inline constexpr const char* DollarChange = "DollarChange";
// int, the gems now.
inline constexpr const char* DiamondChange = "DiamondChange";
// engine::BigInteger, the income per second shown on the main screen.
inline constexpr const char* IncomeSpeedChange = "IncomeSpeedChange";
// engine::BigInteger, the player record's new income per second.
inline constexpr const char* IncomeSpeed = "IncomeSpeed";
// No payload: listened to by the main screen, sent by nothing yet.
inline constexpr const char* Gain = "Gain";
// int, the gun level the buy button now offers.
inline constexpr const char* UI_buyButtonChange = "UI_buyButtonChange";
// No payload: the board is set up and its seats are filled.
inline constexpr const char* UI_main_deskReady = "UI_main_deskReady";
// No payload: the shooting level number changed.
inline constexpr const char* UI_shootLevelChanged = "UI_shootLevelChanged";
// No payload: a new gun level was reached.
inline constexpr const char* game_unlockNewGun = "game_unlockNewGun";
// No payload: the double seat takes the best gun on the board.
inline constexpr const char* UI_auto_set_doubleGun = "UI_auto_set_doubleGun";
// No payload: every seat restarts its earning cycle.
inline constexpr const char* Force_restartEarnMoney = "Force_restartEarnMoney";
// No payload: the buy button was tapped.
inline constexpr const char* buyBtnClick = "buyBtnClick";
// Cell_weaponData, the store offer bought / taken for a video.
inline constexpr const char* UI_Store_BuyWeapon = "UI_Store_BuyWeapon";
inline constexpr const char* UI_Store_FreeAdWeapon = "UI_Store_FreeAdWeapon";
// No payload: the free gun was taken.
inline constexpr const char* UI_Store_getFreeAdWeapon = "UI_Store_getFreeAdWeapon";
// Seat drags: int posId of the seat; then glm::vec2 pointer positions.
inline constexpr const char* DM_beginTouch = "DM_beginTouch";
inline constexpr const char* DM_touching = "DM_touching";
inline constexpr const char* DM_endTouch = "DM_endTouch";
// No payload: the seat asks for the doubled income (the speed-up button).
inline constexpr const char* Accelerate = "Accelerate";
// No payload: the coin and gem bursts.
inline constexpr const char* UI_show_dollarAction = "UI_show_dollarAction";
inline constexpr const char* UI_show_gemAction = "UI_show_gemAction";
// engine::BigInteger, the money a sold gun brought.
inline constexpr const char* SellGunMoneyAction = "SellGunMoneyAction";
// No payload: the recycle hint bubble.
inline constexpr const char* UI_show_recycleTip = "UI_show_recycleTip";
inline constexpr const char* UI_hide_recycleTip = "UI_hide_recycleTip";
// float, the speed-up ratio.
inline constexpr const char* SpeedUp = "SpeedUp";
// No payload: the daily gift count and the sign-in badge refresh.
inline constexpr const char* UI_dailyNumberChange = "UI_dailyNumberChange";
inline constexpr const char* setSignStatus = "setSignStatus";
// No payload: the supply box.
inline constexpr const char* UI_checkSupplyBoxOpen = "UI_checkSupplyBoxOpen";
inline constexpr const char* UI_supplyBoxOpenAll = "UI_supplyBoxOpenAll";
inline constexpr const char* UI_onOpenSupplyBox = "UI_onOpenSupplyBox";
// No payload: the reward pop-up closed.
inline constexpr const char* UI_getItemPageClosed = "UI_getItemPageClosed";
// No payload: a rewarded video is ready.
inline constexpr const char* AD_rewardAdLoaded = "AD_rewardAdLoaded";
// No payload: the energy count changed.
inline constexpr const char* energyChanged = "energyChanged";

}  // namespace msg
