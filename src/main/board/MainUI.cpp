#include "main/board/MainUI.h"

#include "main/store/WeaponStoreUI.h"
#include "frame/pages/UIManager.h"

#include "config/NewShootDefines.h"
#include "config/TableManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"
#include "frame/text/GameText.h"
#include "frame/sound/MediaManager.h"
#include "frame/sound/VibrationManager.h"
#include "frame/core/ZorvUtils.h"
#include "player/PlayerDataModel.h"
#include "services/HttpDefine.h"
#include "services/HttpRequest.h"
#include "player/LocalServerHelper.h"
#include "services/ZorvStatistics.h"
#include "services/AdStatistics.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(MainUI)

MainUI::~MainUI() {
    if (instance_ == this) instance_ = nullptr;
}

void MainUI::Init() {
    if (!instance_) instance_ = this;
    mUIType = UIType::Normal;
    UIBase::Init();
    initSocialSdk();
    connectAttribution();
    step("singleTouch");  // the event system tracks one pointer only
    step("shootDefines");
    // A failure is logged by the load and stops the game before its first frame.
    if (!NewShootDefines::m_isInitConfig) NewShootDefines::initConfigs();
    step("weaponTable");
    TableManager::_Instance().Init();
    step("text");
    GameText::_Instance().Init();
    initPlayerRecord();
    initMainScreenWidgets();
}

void MainUI::Start() {
    step("frameRate");
    engine::Time::setTargetFrameRate(60);
    refreshBuyOffer();
    setupSupplyBox();
    refreshRangeLock();
    applyLoginRules(true);
    step("setSignStatus");
    SendMsg(msg::setSignStatus);
    step("UI_dailyNumberChange");
    SendMsg(msg::UI_dailyNumberChange);
    checkOfflineIncome(true);
    mIsInit = true;
    // The store is the heaviest page to build; built a moment after the main screen is up,
    // its first opening is as quick as any other frame.
    engine::Scheduler::main().delay(
        kPrepareStoreAfterS, [] { UIManager::_Instance().PrepareUI(WeaponStoreUI::kPageName); }, this);
    step("initialised");
    // Graphics quality: the software renderer has one level.
    step("gameEnter");
    ZorvStatistics::enableAutoTrack();
    ZorvStatistics::logEvent("gameEnter");
    engine::Scheduler::main().delay(1.0f, [this] { publishPlayerProfile(); }, this);
    requestRemoteConfig();
}

void MainUI::OnApplicationPause(bool paused) {
    if (paused) gameDeactive();
    else gameActive();
}

void MainUI::OnApplicationQuit() { gameDeactive(); }

void MainUI::gameDeactive() {
    step("deactivate");
    recordOfflineTime();
    pauseSounds();
    sendPlayerData();
    ZorvStatistics::appBackground();
}

void MainUI::gameActive() {
    if (!mIsInit) return;
    step("activate");
    initSocialSdk();
    connectAttribution();
    ZorvStatistics::appForeground();
    applyLoginRules(false);
    checkOfflineIncome(true);
    SendMsg(msg::UI_dailyNumberChange);
    SendMsg(msg::setSignStatus);
    resetSounds();
}

// The desktop build carries no social SDK.
void MainUI::initSocialSdk() { step("socialSdk"); }

// The desktop build carries no attribution SDK; the key is a setting all the same.
void MainUI::connectAttribution() {
    step("attribution");
    if (engine::Settings::global().getString(engine::Settings::kAttributionKey).empty())
        engine::Log::debug("attribution: no key set");
}

void MainUI::initPlayerRecord() {
    step("playerRecord");
    PlayerDataModel::_Instance().Init();
    // The main scene carries the on-device rules; a scene without them gets one here.
    if (!LocalServerHelper::instance) {
        engine::Log::warn("main scene has no LocalServerHelper; adding one");
        gameObject().AddComponent<LocalServerHelper>();
    }
}
void MainUI::refreshBuyOffer() {
    step("buyOffer");
    PlayerDataModel::_Instance().refreshCurrentBuyLevel();
}
void MainUI::setupSupplyBox() {
    step("supplyBox");
    initSupplybox();
}
void MainUI::applyLoginRules(bool login) {
    step(login ? "loginRules" : "onlineRules");
    if (login) PlayerDataModel::_Instance().applyLogin();
    else PlayerDataModel::_Instance().applyReturnToGame();
}
// Pays the waiting offline income (once) and hands the offline page its moment.
void MainUI::checkOfflineIncome(bool delayPopup) {
    step("offlineIncome");
    checkOffline(delayPopup);
}
void MainUI::publishPlayerProfile() {
    step("playerProfile");
    PlayerDataModel::_Instance().setStatPlayerInfo();
}
// A failed fetch leaves the built-in or stored configuration in force.
void MainUI::requestRemoteConfig() {
    step("remoteConfig");
    HttpRequest* request = gameObject().GetComponent<HttpRequest>();
    if (!request) request = gameObject().AddComponent<HttpRequest>();
    request->httpGet(GET_CONFIG, [](const engine::Json::Ordered& doc) { NewShootDefines::applyServerDocument(doc); });
}
void MainUI::recordOfflineTime() {
    step("offlineTime");
    if (LocalServerHelper* s = LocalServerHelper::instance) s->callOffline();
}
void MainUI::pauseSounds() {
    step("pauseSounds");
    MediaManager::gameDeactive();
}
void MainUI::resetSounds() {
    step("resetSounds");
    MediaManager::gameActive();
}
void MainUI::sendPlayerData() {
    step("playerData");
    PlayerDataModel::_Instance().sendData();
}
