/*
 * Drives a shooting level from entry to leaving. Init finds the scene's objects and builds the
 * pools, Start begins the first round, and from then on onMessage does most of the steering.
 * changeToRound loads a layout and moves the camera, whose arrival message leads to startRound,
 * which has the targets placed and opens the shooting; onRoundDone then moves on or ends the
 * level. Update fires while the touch is held. Round, score, clip and time are shared through
 * NewLevelModel, while refilling, mLeaving and the two revive flags live here.
 */
#include "level/NewShootLevelUI.h"
#include "frame/messages/TutorialMessages.h"
#include "level/NewLevelMessages.h"
#include "frame/messages/ModeMessages.h"

#include <algorithm>
#include <cmath>

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "config/CNormalRoundConfig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "frame/text/GameText.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/sound/MediaManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/ResourceManager.h"
#include "frame/widgets/TimeCDHelper.h"
#include "frame/pages/ToastMessage.h"
#include "frame/core/UIDefine.h"
#include "frame/pages/UIHelper.h"
#include "frame/pages/UIManager.h"
#include "frame/core/ZorvUtils.h"
#include "guide/GuideMnger.h"
#include "level/CameraEmotion.h"
#include "level/CarrierUI.h"
#include "level/DecalDestroyer.h"
#include "level/NL_Text.h"
#include "level/NewAimUI.h"
#include "level/NewLevelModel.h"
#include "level/NewRoundPopulation.h"
#include "level/NL_GuideMaskUI.h"
#include "level/NewShootDecorateUI.h"
#include "level/NewShootLevelReloadingUI.h"
#include "level/NewShootLevelRound.h"
#include "level/NewShootLevelRoundUI.h"
#include "level/NewTargetCpt.h"
#include "level/NewBlockCpt.h"
#include "level/BlockMotionHelper.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "config/TableManager.h"
#include "services/AdStatistics.h"
#include "services/ZorvStatistics.h"
#include "services/platformAdHelper.h"

ZORV_REGISTER_COMPONENT(NewShootLevelUI)

using engine::GameObject;

namespace {

// Every message the driver answers; one handler sorts them by name.
constexpr const char* kMessages[] = {
    NewLevelMessages::nl_round_change_done, NewLevelMessages::nl_game_level_start, NewLevelMessages::nl_game_level_roundDone, NewLevelMessages::nl_game_level_try_revive,
    NewLevelMessages::nl_game_level_revive_start, NewLevelMessages::nl_game_level_abort_revive, NewLevelMessages::nl_game_level_over, NewLevelMessages::nl_game_level_entry,
    NewLevelMessages::nl_scene_hit_x_target, NewLevelMessages::nl_check_round_over, NewLevelMessages::nl_level_timer, NewLevelMessages::nl_level_targetScoreSet, NewLevelMessages::nl_resumeAll,
    msg::UI_pause_continue, msg::UI_pause_restart, msg::UI_pause_exit, NewLevelMessages::UI_addMask, msg::UI_removeMask,
    NewLevelMessages::nl_UI_del_blood, NewLevelMessages::nl_UI_gem_reward, NewLevelMessages::nl_UI_flash, NewLevelMessages::nl_beforeLastTargetKill, NewLevelMessages::nl_onCheckShowNumberBlood,
    NewLevelMessages::nl_onShowTip, NewLevelMessages::nl_onHideTip, NewLevelMessages::nl_onTouchTip, NewLevelMessages::nl_offTouchTip, NewLevelMessages::pool_recycle_hole, NewLevelMessages::pool_recycle_glow,
    NewLevelMessages::nl_refill, NewLevelMessages::nl_refill_done,
};

template <class T>
T* compAt(GameObject* root, const char* name) {
    GameObject* o = root ? root->Find(name) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void setAlpha(engine::Graphic* g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    g->setColor(c);
}

// The unit disc, uniformly.
glm::vec2 insideUnitCircle() {
    const float a = ZorvUtils::Random() * 6.2831853f;
    // The square root evens out the density, since a disc's area grows with the square of its
    // radius. A random 0.25 gives radius 0.5: a quarter of the points fall in the inner disc of
    // half the radius, which is a quarter of the area.
    const float r = std::sqrt(ZorvUtils::Random());
    return {std::cos(a) * r, std::sin(a) * r};
}

}  // namespace

NewShootLevelUI::NewShootLevelUI() : mPopulation(std::make_unique<NewRoundPopulation>()) {}
// A copy takes over the UIBase part only and gets a population of its own, because
// NewRoundPopulation cannot be copied.
NewShootLevelUI::NewShootLevelUI(const NewShootLevelUI& o)
    : UIBase(o), mPopulation(std::make_unique<NewRoundPopulation>()) {}
NewShootLevelUI::~NewShootLevelUI() = default;

void NewShootLevelUI::methods(engine::MethodSink& m) {
    m.add("onTouchPause", [this] { onTouchPause(); });
    m.add("onTouchRefill", [this] { onTouchRefill(); });
}

// ---------------------------------------------------------------- set-up

void NewShootLevelUI::findObjects() {
    GameObject& page = gameObject();
    GameObject* level = engine::SceneManager::get().GetScene("Level") ? page.parent() : nullptr;
    while (level && level->parent()) level = level->parent();
    // The round areas and the camera are looked up from the topmost parent of the page when the
    // Level scene is loaded; otherwise the page itself is the root of the search.
    GameObject* world = level ? level : &page;
    mPause = page.Find("Pause");
    const char* areas[6] = {"object1", "object2", "object3", "object4", "object5", "object_boss"};
    // The order counts: indexes 0 to 4 are rounds 1 to 5 and index 5 is the boss area, as
    // currentRoundView and prepareRoundView expect.
    for (int i = 0; i < 6; ++i) mRoundViews[i] = world->Find(areas[i]);
    mCaution = page.Find("cautionXTarget");
    if (mCaution) {
        mCautionCd = mCaution->Find("cd");
        mCautionCircle = compAt<engine::Image>(mCaution, "circle");
        if (auto* t = compAt<engine::Text>(mCaution, "txtTip")) t->setText(GameText::getText("new_level_x_tip3"));
        mCaution->SetActive(false);
    }
    mCameraEmotion = world->GetComponentInChildren<CameraEmotion>(true);
    mLevelCamera = mCameraEmotion ? mCameraEmotion->gameObject().GetComponent<engine::Camera>() : nullptr;
    mAimHolder = page.Find("Aim");
    mTipText = compAt<engine::Text>(&page, "txtTouchTip");
    mTipPanel = mTipText ? mTipText->gameObject().parent() : nullptr;
    mTipPanelImage = mTipPanel ? mTipPanel->GetComponent<engine::Image>() : nullptr;
    // The designed opacity is kept because syncTipPanel overwrites the panel's alpha and needs the
    // original as its factor.
    if (mTipPanelImage) mTipPanelAlpha = mTipPanelImage->color().a;
    mTimeLabel = compAt<engine::Text>(&page, "txtTime");
    mTimeView = mTimeLabel ? mTimeLabel->gameObject().parent() : nullptr;
    if (auto* sec = compAt<engine::Text>(&page, "sec")) sec->setText(GameText::getText("newl_level_second_short"));
    mLevelLabel = compAt<engine::Text>(&page, "txtLevel");
    mTargetLabel = compAt<engine::Text>(&page, "txtTarget");
    mDarkMask = compAt<engine::Image>(&page, "DarkMask");
    mFlash = compAt<engine::Image>(&page, "FlashLayer");
    if (GameObject* s = page.Find("RoundStrip")) mRoundStrip = s->GetComponent<NewShootLevelRound>();
    if (GameObject* b = page.Find("RoundBanner")) mRoundBanner = b->GetComponent<NewShootLevelRoundUI>();
    if (GameObject* r = page.Find("ReloadDisplay")) mReloadUI = r->GetComponent<NewShootLevelReloadingUI>();
    mEffectLayer = page.Find("EffectLayer");
    if (!mEffectLayer) mEffectLayer = &page;
    mCaseArea = page.Find("CaseArea");
    mNumberTemplate = page.Find("Templates/DamageNumber");
    mTipTemplate = page.Find("Templates/HitTip");
    mGemTipTemplate = page.Find("Templates/GemTip");
}

// Shows the one crosshair under the Aim holder whose name fits the gun's kind and hides the rest.
// Without a gun, or with a kind not tested here, the name stays nl_Aim_gun. mAim is null when no
// child has the chosen name or that child has no NewAimUI, so it must be tested before use.
void NewShootLevelUI::chooseAim() {
    const char* name = "nl_Aim_gun";
    if (mUseWeapon) {
        if (mUseWeapon->isShotGun()) name = "nl_Aim_shot";
        else if (mUseWeapon->isSniperGun()) name = "nl_Aim_sniper";
        else if (mUseWeapon->isSubmachineGun()) name = "nl_Aim_submachine";
        else if (mUseWeapon->isAssaultRifleGun() || mUseWeapon->isMachineGun() || mUseWeapon->isGatlingGun()) name = "nl_Aim_rifle";
    }
    mAim = nullptr;
    if (!mAimHolder) return;
    for (const auto& c : mAimHolder->children()) {
        const bool chosen = c->name() == name;
        c->SetActive(chosen);
        if (chosen) mAim = c->GetComponent<NewAimUI>();
    }
    if (mAim) mAim->setShootEnable(false);
}

// Sets up once, before Start. The order matters: the objects must be found first, the gun known
// before chooseAim picks a crosshair, and the templates found before the pools are built on them.
// Messages are registered after the pools, which several of their handlers use.
void NewShootLevelUI::Init() {
    findObjects();
    setTipPanel(false);
    if (mAimHolder) mAimHolder->SetActive(false);
    // The pause and reload labels are localised by the layout itself.

    const int seat = PlayerDataModel::_Instance().DoubleSeat();
    // A seat of 0 or below means no gun. The level still runs then: shots go through fireRay, the
    // clip is not checked and fireInterval falls back to kOtherGunInterval.
    mUseWeapon = seat > 0 ? TableManager::GetWeaponV2(seat) : nullptr;
    if (!mUseWeapon) engine::Log::info("请从main场景启动再进入闯关才能获取枪支信息");  // "start from the main scene and enter the level to get the gun"
    if (mReloadUI) {
        mReloadUI->mCameraEmotion = mCameraEmotion;
        mReloadUI->mUseWeapon = mUseWeapon;
    }

    // The scene's extra light is for the editor; the level is lit by its key light.
    if (GameObject* extra = engine::SceneManager::get().Find("ExtraLight")) extra->SetActive(false);

    chooseAim();
    if (mUseWeapon) {
        if (auto* slot = compAt<engine::Image>(&gameObject(), "WeaponSlot/Gun"))
            slot->setSprite(TableManager::GetWeaponBigPath(mUseWeapon->id));
    }

    if (mDarkMask) mDarkMask->gameObject().SetActive(false);
    if (mFlash) mFlash->gameObject().SetActive(false);
    NewShootDefines::initConfigs();

    NewLevelModel& model = NewLevelModel::_Instance();
    model.setLevel(PlayerDataModel::_Instance().ChallengeLevel());
    if (model.Level() == 1 && mPause) mPause->SetActive(false);

    mPopulation->mCamera = mLevelCamera;
    if (GameObject* g = gameObject().Find("NL_GuideMaskUI")) mGuideMask = g->GetComponent<NL_GuideMaskUI>();
    mPopulation->showGuideMask = [this](engine::Transform* target) { rememberGuideTarget(target); };
    mPopulation->hideGuideMask = [this] { hideGuideMask(); };

    // Pools. Sources that fail to load leave their pool empty-handed; effects are skipped.
    GameObject* layer = mEffectLayer;
    for (int i = 0; i < 2; ++i) {
        const std::string path = UIDefine::UIPath + "Bullet" + std::to_string(i + 1);
        mCasePools[i] = std::make_unique<engine::ObjectPool>(
            [path] { auto p = engine::Prefab::Load(path); return p ? p->InstantiateDetached() : nullptr; }, mCaseArea ? mCaseArea : layer);
    }
    // Every hole and spark returns itself to its pool; the effect pictures need not know it.
    auto particle = [](const std::string& name, float lifeTime) {
        return [name, lifeTime] {
            auto p = engine::Prefab::Load(UIDefine::particlePrefabPath + name);
            std::unique_ptr<GameObject> obj = p ? p->InstantiateDetached() : nullptr;
            // Only objects without a DecalDestroyer get one with this lifetime, 5 seconds for
            // holes and 1 for sparks; a prefab that brings its own keeps its own time.
            if (obj && !obj->GetComponent<DecalDestroyer>()) obj->AddComponent<DecalDestroyer>()->lifeTime = lifeTime;
            return obj;
        };
    };
    mHolePool = std::make_unique<engine::ObjectPool>(particle("BulletHole", 5.0f), nullptr);
    mGlowPool = std::make_unique<engine::ObjectPool>(particle("Gun_SparkExplosion", 1.0f), nullptr);
    if (mNumberTemplate) mNumberTemplate->SetActive(false);
    if (mTipTemplate) mTipTemplate->SetActive(false);
    if (mGemTipTemplate) mGemTipTemplate->SetActive(false);
    mNumberPool = std::make_unique<engine::ObjectPool>(mNumberTemplate, layer);
    mTipPool = std::make_unique<engine::ObjectPool>(mTipTemplate, layer);
    mGemTipPool = std::make_unique<engine::ObjectPool>(mGemTipTemplate, layer);

    registerMessages(true);

    if (mTipText) {
        mTipText->setText(GameText::getText("new_shoot_tip"));
        setAlpha(mTipText, 0);
        // The words fade in and out without end until OnDestroy kills the tween. syncTipPanel
        // reads this alpha to fade the panel with them.
        mTipFade = engine::DOFade(*mTipText, 1.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void NewShootLevelUI::Start() {
    startGame();
    // Set after startGame, so checkFire refuses to shoot until the first round has been set going.
    mStarted = true;
    NewLevelModel& model = NewLevelModel::_Instance();
    if (mUseWeapon) {
        ZorvStatistics::logEvent("missionstart", {{"Level", model.Level()}, {"gunid", mUseWeapon->id}});
    }
    platformAdHelper::PKX_levelStart(model.Level());
    float from = 0, to = 0;
    // When the result will show an unlock instead of gems, kills must not announce gems either, so
    // showGemTip is switched off.
    if (NewShootDefines::NL_RESULT_SHOW_UNLOCK == 1 && model.isResult_unlockOrGem(from, to) == 1) mAllowKillTargetAddGem = false;
}

// Adds or removes all the handlers at once. The mMessagesOn test makes a repeated call harmless,
// so no message gets a second handler. A new lambda is built on both passes; what ties the removal
// to the earlier add is the same owner and name given to slot.
void NewShootLevelUI::registerMessages(bool add) {
    if (add == mMessagesOn) return;
    for (const char* name : kMessages) {
        const std::string key = name;
        MsgHandler h = MsgHandler::slot(this, name, [this, key](const KeyAndValue* kv) { onMessage(key, kv); });
        if (add) AddListener(name, h);
        else RemoveListener(name, h);
    }
    mMessagesOn = add;
}

void NewShootLevelUI::OnDestroy() {
    registerMessages(false);
    if (mTipFade) mTipFade.Kill();
    stopRoundTime();
    stopRevealTimer();
}

// ---------------------------------------------------------------- rounds

void NewShootLevelUI::startGame() {
    refilling = false;
    NewLevelModel& model = NewLevelModel::_Instance();
    model.restart();
    model.roundIdx = model.firstRoundOfLevel();
    changeToRound(model.roundIdx);
    mPopulation->refreshAllRoundBlockNum();
}

// Gives the area of the round in play, or null when the round number is outside 1 to 5, so callers
// have to test it. Round 2 gives index 1; a boss round gives index 5 whatever its number.
GameObject* NewShootLevelUI::currentRoundView() const {
    const NewLevelModel& model = NewLevelModel::_Instance();
    if (model.isBossRound()) return mRoundViews[5];
    const int n = model.roundIdx;
    return n >= 1 && n <= 5 ? mRoundViews[n - 1] : nullptr;
}

// Prepares round n and sends the camera there; the round itself begins in startRound, once
// nl_round_change_done arrives. The callers set model.roundIdx first. A change to round 1 does not
// touch the clip, any other one fills it to the gun's bulletCount.
void NewShootLevelUI::changeToRound(int n) {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (mLevelLabel) mLevelLabel->gameObject().SetActive(false);
    prepareRoundView(n);
    if (mRoundStrip) mRoundStrip->setRound(n);
    if (n != 1 && mUseWeapon) model.setBulletClip(mUseWeapon->bulletCount);
    if (mRoundBanner) mRoundBanner->showRoundAction(n);
    // The camera goes last: a round reported at once must find its layout in place.
    if (mCameraEmotion) mCameraEmotion->ChangeToRound(n);
    else MessageCenter::_Instance().SendMsg(NewLevelMessages::nl_round_change_done, KeyAndValue(std::string("1"), n));
}

void NewShootLevelUI::regenerateDecorations(GameObject* view) {
    GameObject* holder = view ? view->Find("decorates") : nullptr;
    if (!holder) return;
    for (const auto& spot : holder->children()) {
        std::vector<GameObject*> old;
        // The old children are copied to a list first, because destroying them while walking
        // children() could change the container under the loop.
        for (const auto& c : spot->children()) old.push_back(c.get());
        for (GameObject* c : old) GameObject::Destroy(c);
        if (auto* d = spot->GetComponent<NewShootDecorateUI>()) d->genDecorate();
    }
}

// Empties the area of round n and loads a fresh layout into its holder. It decides on the boss
// area by n and the level, not by the model's current round. The population picks the boss layout;
// other rounds draw a prefab name from their config. If there is no config or prefab, the holder
// stays empty.
void NewShootLevelUI::prepareRoundView(int n) {
    NewLevelModel& model = NewLevelModel::_Instance();
    const bool boss = n == 5 && model.isBossLevel();
    GameObject* view = boss ? mRoundViews[5] : (n >= 1 && n <= 5 ? mRoundViews[n - 1] : nullptr);
    if (!view) return;
    regenerateDecorations(view);
    GameObject* holder = view->Find("round");
    if (!holder) return;
    std::vector<GameObject*> old;
    for (const auto& c : holder->children()) old.push_back(c.get());
    for (GameObject* c : old) GameObject::Destroy(c);
    if (boss) {
        m_bossSceneType = mPopulation->_genBossRoundRootView(holder);
        return;
    }
    // Levels above 420 share the configs of level 420: level 500, round 2 looks up level 420,
    // round 2.
    const CNormalRoundConfig* cfg = NewShootDefines::getRoundCfg(std::min(model.Level(), 420), n);
    if (!cfg) {
        engine::Log::warn("NewShootLevelUI: no round layouts for level " + std::to_string(model.Level()) + " round " + std::to_string(n));
        return;
    }
    const std::string name = cfg->getRandomPrefabName();
    engine::Log::info(" round:" + std::to_string(n) + "<" + name + ">");
    model.roundPrefabName = name;
    GameObject* layout = ResourceManager::_Instance().LoadGameObjet(UIDefine::roundPrefabPath + name, holder);
    if (!layout) return;
    layout->transform().setLocalPosition(glm::vec3(0));
    layout->transform().setLocalScale(1.0f);
    layout->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

void NewShootLevelUI::startRound(int a) {
    // Begins play in a round whose layout is already loaded. The counters go back to zero, the
    // targets are placed, and only then does the state become SHOOTING, which showShootTips
    // requires before it shows the crosshair. The reveal timer and its flag are reset so that
    // nothing carries over from the round before.
    NewLevelModel& model = NewLevelModel::_Instance();
    model.hitTargetNumOfRound = 0;
    model.hitBlockNumOfRound = 0;
    const int n = std::min(a, 5);
    model.roundIdx = n;
    model.setLevel(model.Level());
    if (GameObject* view = currentRoundView()) {
        mPopulation->refreshTargets(view->Find("round"));
        if (mPopulation->m_isXTargetGuide) m_isXTargetGuide = true;
        // The first level's third round has the scene's own obstacles: they need the
        // camera for their hit checks.
        if (model.Level() == 1 && n == 3)
            for (NewBlockCpt* b : view->GetComponentsInChildren<NewBlockCpt>(true)) b->mCamera = mLevelCamera;
    }
    if (mRoundStrip) mRoundStrip->setRound(n);
    model.setGameState(NL_LEVEL_STATE::SHOOTING);
    if (mLevelLabel) mLevelLabel->gameObject().SetActive(true);
    mHasShowAllHitTip = false;
    stopRevealTimer();
    model.setTime(model.time);
    // Every round opens with the crosshair up: the player aims as soon as the camera stops.
    showShootTips();
    if (a == 1 && m_isXTargetGuide) runCautionSequence();
}

// Shows the warning about obstacles that must not be hit before play goes on. For 3 seconds the
// circle empties and the digits count down, then the panel fades for 1 second, so carriers,
// countdown and crosshair come back after 4. checkFire refuses shots while the panel is active.
void NewShootLevelUI::runCautionSequence() {
    if (!mCaution) return;
    addMask(kDarkMaskAlpha);
    if (mCautionCd) mCautionCd->SetActive(true);
    if (mCautionCircle) {
        mCautionCircle->setFillAmount(1.0f);
        engine::DOFillAmount(*mCautionCircle, 0.0f, 3.0f).SetEase(engine::Ease::Linear);
    }
    if (auto* cd = mCautionCd ? mCautionCd->GetComponentInChildren<engine::Text>() : nullptr) {
        cd->setText("3");
        // The count sits on the heap because the callback runs repeatedly and must find the value
        // it left: 3 becomes 2, then 1, and at 0 the digits are hidden.
        auto left = std::make_shared<int>(3);
        repeat(1.0f, [this, cd, left] {
            --*left;
            if (*left > 0) cd->setText(std::to_string(*left));
            else if (mCautionCd) mCautionCd->SetActive(false);
        }, 1.0f);
    }
    mCaution->SetActive(true);
    pauseAllCarriers();
    hideShootTips();
    setTipText(false);
    delay(3.0f, [this] {
        hideShootTips();
        auto* group = mCaution->GetComponent<engine::CanvasGroup>();
        auto done = [this] {
            removeMask();
            // The panel is hidden before its alpha goes back to 1, so it does not flash up; the
            // full alpha is needed because a restart can run the sequence again.
            mCaution->SetActive(false);
            if (auto* g = mCaution->GetComponent<engine::CanvasGroup>()) g->setAlpha(1.0f);
            resumeAllCarriers();
            if (GameObject* view = currentRoundView())
                for (BlockMotionHelper* m : view->GetComponentsInChildren<BlockMotionHelper>(true)) m->restart();
            showShootTips();
            setTipText(true);
        };
        if (group) engine::DOFade(*group, 0.0f, 1.0f).SetEase(engine::Ease::InSine).OnComplete(done);
        else delay(1.0f, done);
    });
}

// ---------------------------------------------------------------- countdown

bool NewShootLevelUI::countdownRunning() const { return mCountdownOn; }

void NewShootLevelUI::stopRoundTime() {
    if (mCountdownOn) stopTask(mCountdown);
    mCountdownOn = false;
}

void NewShootLevelUI::startRoundTime() {
    // Starts or continues the countdown from model.time. The old task is stopped first, as several
    // messages lead here and two tasks would take off two seconds at a time. The remaining time is
    // kept in the model, so a pause and a resume go on from the same whole second. A round without
    // a countdown hides the clock, and a time already at 0 is handled at once.
    stopRoundTime();
    NewLevelModel& model = NewLevelModel::_Instance();
    if (!model.isNowRoundHasCountDown()) {
        if (mTimeView) mTimeView->SetActive(false);
        return;
    }
    if (mTimeView) mTimeView->SetActive(true);
    if (model.time <= 0) {
        onTimeUp();
        return;
    }
    mCountdownOn = true;
    mCountdown = repeat(1.0f, [this] {
        NewLevelModel& m = NewLevelModel::_Instance();
        if (m.time <= 0) return;
        m.setTime(m.time - 1);
        if (m.time <= 0) {
            // With 1 second left the tick sets 0 and ends up here. The task is stopped before
            // onTimeUp, which may lead to a new countdown; stopping afterwards could hit the new
            // one.
            stopRoundTime();
            onTimeUp();
        }
    }, 1.0f);
}

// Decides what an expired clock means. Level 1 offers no revive here: in round 4 the model is
// reset and the round counts as over, in the last round the level ends, and in its other rounds
// nothing happens. Later levels offer a revive the first time and end the second time.
void NewShootLevelUI::onTimeUp() {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (model.isRoundOver()) {
        // The score is made but the kill marked last never reported (its target went
        // another way): the round ends here instead of standing still at zero.
        if (model.arriveScore() && model.GameState() == NL_LEVEL_STATE::SHOOTING) model.checkRoundOver();
        return;
    }
    if (model.Level() == 1) {
        if (model.roundIdx == 4) {
            model.restart();
            model.setTime(model.time);
            model.setGameState(NL_LEVEL_STATE::ROUND_OVER);
        } else if (model.roundIdx >= GameConfigMnger::getRoundNumByLevel(1)) {
            model.setGameState(NL_LEVEL_STATE::OVER);
        }
        return;
    }
    // 0 marks a death by time, 1 a death by a marked obstacle. Each kind has its own flag, so a
    // level can offer one revive for time and one for an obstacle.
    model.dieType = 0;
    if (!mIsRevived) {
        mIsRevived = true;
        model.setGameState(NL_LEVEL_STATE::REVIVE);
    } else {
        model.setGameState(NL_LEVEL_STATE::OVER);
    }
}

// ---------------------------------------------------------------- masks, carriers, tips

void NewShootLevelUI::addMask(float ratio) {
    if (mLeaving) return;
    if (mDarkMask) {
        // A fade-out from removeMask may still be running; left alive it would work against this
        // one.
        engine::DOKill(mDarkMask);
        mDarkMask->gameObject().SetActive(true);
        mDarkMask->setColor(engine::Color{0, 0, 0, 0});
        engine::DOFade(*mDarkMask, ratio, 0.35f).SetEase(engine::Ease::OutSine);
    }
    hideShootTips();
}

// Fades the mask out and brings the crosshair back when it is gone, or at once if no mask is up.
// showShootTips still tests the state, so taking the mask away under a revive offer or after the
// end shows no crosshair.
void NewShootLevelUI::removeMask() {
    if (mLeaving) return;
    if (mDarkMask && mDarkMask->gameObject().activeSelf()) {
        engine::DOKill(mDarkMask);
        engine::Image* mask = mDarkMask;
        engine::DOFade(*mDarkMask, 0.0f, 0.2f).SetEase(engine::Ease::OutSine).OnComplete([this, mask] {
            mask->gameObject().SetActive(false);
            showShootTips();
        });
    } else {
        showShootTips();
    }
}

// Halts the carriers and the countdown together, so time does not run out under an open page;
// resumeAllCarriers undoes both.
void NewShootLevelUI::pauseAllCarriers() {
    if (GameObject* view = currentRoundView())
        for (CarrierUI* c : view->GetComponentsInChildren<CarrierUI>()) c->pauseAllTween();
    stopRoundTime();
}

void NewShootLevelUI::resumeAllCarriers() {
    if (GameObject* view = currentRoundView())
        for (CarrierUI* c : view->GetComponentsInChildren<CarrierUI>()) c->resumeAllTween();
    startRoundTime();
}

// The crosshair appears only in the SHOOTING state and not during a reload. Callers can therefore
// ask for it freely, for instance after a mask; when the reload ends, nl_refill_done asks again.
void NewShootLevelUI::showShootTips() {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (model.GameState() != NL_LEVEL_STATE::SHOOTING) return;
    if (refilling) return;
    if (mAimHolder) mAimHolder->SetActive(true);
    if (model.Level() <= NewShootDefines::TOUCH_TIP_LEVEL_LIMIT) setTipPanel(true);
}

void NewShootLevelUI::hideShootTips() {
    setTipPanel(false);
    if (mAimHolder) mAimHolder->SetActive(false);
}

void NewShootLevelUI::setTipPanel(bool on) {
    mTipPanelWanted = on;
    syncTipPanel();
}

void NewShootLevelUI::setTipText(bool on) {
    if (mTipText) mTipText->gameObject().SetActive(on);
    syncTipPanel();
}

// The panel is only the backing of its text: without words on it, or while the words
// have faded out, it would be an empty bar over the gallery.
void NewShootLevelUI::syncTipPanel() {
    if (!mTipPanel) return;
    const bool words = mTipText && mTipText->gameObject().activeSelf() && !mTipText->text().empty();
    mTipPanel->SetActive(mTipPanelWanted && words);
    // The panel's own opacity is scaled by that of the words: with 0.6 for the panel and 0.5 for
    // the text it is drawn at 0.3.
    if (mTipPanelImage && mTipText) setAlpha(mTipPanelImage, mTipPanelAlpha * mTipText->color().a);
}

// ---------------------------------------------------------------- pause, end, leaving

// Pause and restart belong to a level in play: under a revive offer or after the end
// they would hand a pending revive to a fresh level.
bool NewShootLevelUI::levelSettled() const {
    const NL_LEVEL_STATE s = NewLevelModel::_Instance().GameState();
    return s == NL_LEVEL_STATE::REVIVE || s == NL_LEVEL_STATE::X_REVIVE || s == NL_LEVEL_STATE::OVER;
}

// Opens the pause page over a level in play and freezes carriers and countdown. A second touch is
// ignored through isPause, which also blocks checkFire and is cleared when the player continues,
// restarts or exits.
void NewShootLevelUI::onTouchPause() {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (model.isPause || levelSettled()) return;
    stopRoundTime();
    UIManager::_Instance().OpenUIWithoutMask("PausePage", &gameObject());
    addMask(kDarkMaskAlpha);
    SendMsg(NewLevelMessages::nl_onHideTip);
    pauseAllCarriers();
    model.isPause = true;
}

void NewShootLevelUI::onTouchRefill() {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (model.checkBullentFull()) {
        ToastMessage::showLevelToast(GameText::getText("new_shoot_tip2"), false, 0);
        return;
    }
    // The request goes out as a message because two parties answer it: the reload display runs the
    // bar and onMessage blocks the gun.
    SendMsg(NewLevelMessages::nl_refill);
}

// Moves on after a finished round. The last round sets the state to OVER and leaves the area as it
// is; any other clears the targets, raises roundIdx and changes to the next round.
void NewShootLevelUI::onRoundDone() {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (mPopulation->hideGuideMask) mPopulation->hideGuideMask();
    if (model.roundIdx >= GameConfigMnger::getRoundNumByLevel(model.Level())) {
        model.setGameState(NL_LEVEL_STATE::OVER);
        return;
    }
    // The must-not-hit tutorial counts as learned when round 1 is finished, so it is recorded for
    // the player and both copies of the flag are cleared; a restart before that repeats it.
    if (model.roundIdx == 1 && m_isXTargetGuide) {
        m_isXTargetGuide = false;
        mPopulation->m_isXTargetGuide = false;
        PlayerDataModel::_Instance().setFinishFirstXTarget();
    }
    stopRoundTime();
    mPopulation->clearAllTarget();
    model.roundIdx += 1;
    changeToRound(model.roundIdx);
}

void NewShootLevelUI::onLevelOver() {
    MediaManager::stopSound(RES_SOUND_TYPE::NL_42);
    mIsRevived = false;
    mIsXRevived = false;
    stopRoundTime();
    SendMsg(NewLevelMessages::nl_onHideTip);
    if (mCameraEmotion) mCameraEmotion->releaseFocus();
    delay(0.5f, [this] {
        pauseAllCarriers();
        UIBase* result = UIManager::_Instance().OpenUIWithoutMask("NewLevelResultPage", &gameObject());
        addMask(kDarkMaskAlpha);
        // Until the game has a result page, the visit ends here and the player is back on the board.
        if (!result) onLevelEntry(true);
    });
}

// Starts the level again from round 1. If round 1 is already in play its loaded layout stays and
// startRound fills it again; from a later round changeToRound has to load a layout and bring the
// camera back. The revive flags are cleared, so the new try has both offers again.
void NewShootLevelUI::onRestart() {
    NewLevelModel& model = NewLevelModel::_Instance();
    model.isPause = false;
    mIsRevived = false;
    mIsXRevived = false;
    stopRevealTimer();
    mHasShowAllHitTip = false;
    mPopulation->clearAllTarget();
    removeMask();
    model.restart();
    refilling = false;
    mPopulation->refreshAllRoundBlockNum();
    if (model.roundIdx == 1) {
        startRound(1);
    } else {
        model.roundIdx = 1;
        changeToRound(1);
    }
    SendMsg(NewLevelMessages::nl_onShowTip);
}

void NewShootLevelUI::onPauseExit() {
    NewLevelModel::_Instance().isPause = false;
    removeMask();
    leaveLevel();  // parks the pause page before the scene goes
    GuideMnger& guide = GuideMnger::_Instance();
    // Both shooting steps are finished whichever of the two is current, so a player who quits is
    // not held in them.
    if (guide.Step() == GUIDE_STEP::NEW_SHOOT || guide.Step() == GUIDE_STEP::NEW_SHOOT2) {
        guide.finishStep(GUIDE_STEP::NEW_SHOOT2);
        guide.finishStep(GUIDE_STEP::NEW_SHOOT);
    }
}

// The interstitial ad is asked for only when the visit does not end through the result and the
// level has reached the limit. onLevelOver passes true when no result page opens, so that case
// shows none.
void NewShootLevelUI::onLevelEntry(bool fromResult) {
    const int level = NewLevelModel::_Instance().Level();
    if (!fromResult && level >= GameConfigMnger::shootLevel_InterstitialAdLevelLimit) {
        AdStatistics::StatCustomEvent_interstitialAd("退出新闯关");  // "left the new level"
        platformAdHelper::showIntersitialAd({});
    }
    leaveLevel();
}

void NewShootLevelUI::closeLevelPages() {
    // Pages opened under the level go back to the main scene before it unloads.
    UIManager& ui = UIManager::_Instance();
    for (const char* page : {"PausePage", "NewLevelResultPage", "NewLevelRevivePage"}) {
        if (!ui.isOpen(page)) continue;
        ui.UnblindUIImmedialy(page);
        ui.CloseUIWithoutMask(page);
    }
}

// Unloads the level scene and returns to the board. Nothing happens if the Main scene is not
// loaded, as there would be nowhere to go. mLeaving is set before the pages are closed: from then
// on onMessage, the masks and checkFire do nothing, and a second call returns at once.
void NewShootLevelUI::leaveLevel() {
    engine::SceneManager& scenes = engine::SceneManager::get();
    if (!scenes.IsSceneLoaded("Main")) {
        engine::Log::info("请从Main场景启动再退出");  // "start from the main scene to leave"
        return;
    }
    if (mLeaving) return;
    mLeaving = true;
    stopRoundTime();
    stopRevealTimer();
    closeLevelPages();
    NewLevelModel& model = NewLevelModel::_Instance();
    // The model outlives the scene, so a touch or pause left on would carry over into the next
    // visit.
    model.inTouch = false;
    model.isPause = false;
    scenes.UnloadScene("Level");
    MessageCenter::_Instance().SendMsg(msg::UI_check_guide_buy_finger);
    // The level's loops (the camera's walk among them) must not follow the player back:
    // every player returns to the pool unmuted, so the board's sounds play again.
    MediaManager::stopAllSound();
}

// ---------------------------------------------------------------- messages

void NewShootLevelUI::onMessage(const std::string& name, const KeyAndValue* kv) {
    // Sends each message to its step by comparing names, since one handler serves them all.
    // Messages that arrive while the level is being left are dropped.
    NewLevelModel& model = NewLevelModel::_Instance();
    if (mLeaving) return;
    if (name == NewLevelMessages::nl_round_change_done) {
        int n = model.roundIdx;
        if (kv) n = kv->getOr<int>(n);
        startRound(n);
    } else if (name == NewLevelMessages::nl_game_level_start) {
        startRoundTime();
    } else if (name == NewLevelMessages::nl_game_level_roundDone) {
        onRoundDone();
    } else if (name == NewLevelMessages::nl_game_level_try_revive) {
        UIBase* revive = UIManager::_Instance().OpenUIWithoutMask("NewLevelRevivePage", &gameObject());
        addMask(kDarkMaskAlpha);
        SendMsg(NewLevelMessages::nl_onHideTip);
        pauseAllCarriers();
        // Without a revive page the offer cannot be taken: it counts as declined.
        if (!revive) model.setGameState(NL_LEVEL_STATE::OVER);
    } else if (name == NewLevelMessages::nl_game_level_revive_start) {
        startRoundTime();
    } else if (name == NewLevelMessages::nl_game_level_abort_revive) {
        model.setGameState(NL_LEVEL_STATE::OVER);
    } else if (name == NewLevelMessages::nl_game_level_over) {
        onLevelOver();
    } else if (name == NewLevelMessages::nl_game_level_entry) {
        onLevelEntry(kv ? kv->getOr<bool>(false) : false);
    } else if (name == NewLevelMessages::nl_scene_hit_x_target) {
        // During the tutorial a hit on a marked obstacle costs no revive: the level restarts, and
        // with the flag still set the warning runs again.
        if (m_isXTargetGuide) {
            SendMsg(msg::UI_pause_restart);
            return;
        }
        model.dieType = 1;
        if (!mIsXRevived) {
            mIsXRevived = true;
            model.setGameState(NL_LEVEL_STATE::X_REVIVE);
        } else {
            model.setGameState(NL_LEVEL_STATE::OVER);
        }
    } else if (name == NewLevelMessages::nl_check_round_over) {
        model.checkRoundOver();
    } else if (name == NewLevelMessages::nl_level_timer) {
        if (mTimeLabel && kv) mTimeLabel->setText(std::to_string(kv->getOr<int>(0)));
    } else if (name == NewLevelMessages::nl_level_targetScoreSet) {
        if (mLevelLabel) mLevelLabel->setText(nlFormat("ShootingLevelPage_level_title", {std::to_string(model.Level())}));
        if (mTargetLabel && kv)
            if (const std::string* s = kv->get<std::string>()) mTargetLabel->setText(*s);
    } else if (name == NewLevelMessages::nl_resumeAll) {
        resumeAllCarriers();
    } else if (name == msg::UI_pause_continue) {
        resumeAllCarriers();
        removeMask();
        startRoundTime();
        SendMsg(NewLevelMessages::nl_onShowTip);
        model.isPause = false;
    } else if (name == msg::UI_pause_restart) {
        if (!levelSettled()) onRestart();
    } else if (name == msg::UI_pause_exit) {
        onPauseExit();
    } else if (name == NewLevelMessages::UI_addMask) {
        addMask(kDarkMaskAlpha);
    } else if (name == msg::UI_removeMask) {
        removeMask();
    } else if (name == NewLevelMessages::nl_UI_del_blood) {
        showDamageNumber(kv);
    } else if (name == NewLevelMessages::nl_UI_gem_reward) {
        showGemTip();
    } else if (name == NewLevelMessages::nl_UI_flash) {
        showFlash();
    } else if (name == NewLevelMessages::nl_beforeLastTargetKill) {
        if (mCameraEmotion) mCameraEmotion->FocusObject(nullptr);
        // A running reload is cancelled before the last kill. The panel is switched off after
        // that, since the cancel sends nl_refill_done, whose showShootTips would turn it on again.
        SendMsg(NewLevelMessages::nl_removeRefillState);
        setTipPanel(false);
    } else if (name == NewLevelMessages::nl_onCheckShowNumberBlood) {
        restartRevealTimer();
    } else if (name == NewLevelMessages::nl_onShowTip) {
        if (!refilling && mAimHolder) mAimHolder->SetActive(true);
        if (mTipText && model.Level() <= NewShootDefines::TOUCH_TIP_LEVEL_LIMIT) setTipText(true);
    } else if (name == NewLevelMessages::nl_onHideTip) {
        if (mAimHolder) mAimHolder->SetActive(false);
        setTipText(false);
    } else if (name == NewLevelMessages::nl_onTouchTip) {
        setTipText(true);
        if (mAim) mAim->setShootEnable(false);
    } else if (name == NewLevelMessages::nl_offTouchTip) {
        // The words go first, because showGuideMaskOnTarget does nothing while they are visible.
        setTipText(false);
        if (model.isGuideMaskRound()) showGuideMaskOnTarget();
    } else if (name == NewLevelMessages::pool_recycle_hole || name == NewLevelMessages::pool_recycle_glow) {
        GameObject* const* o = kv ? kv->get<GameObject*>() : nullptr;
        if (!o || !*o) return;
        // A hole whose target broke comes back early: its own timer must not return it again.
        if (auto* d = (*o)->GetComponent<DecalDestroyer>(); d && d->isWorking()) {
            d->forceRecycle();
            return;
        }
        (name == NewLevelMessages::pool_recycle_hole ? mHolePool : mGlowPool)->Release(*o);
    } else if (name == NewLevelMessages::nl_refill) {
        // Tests slow mode just as the reload display does. If refilling were set while the display
        // refuses the request, no nl_refill_done would follow and the gun would stay blocked.
        if (mUseWeapon && !(mCameraEmotion && mCameraEmotion->isSlowMode())) {
            refilling = true;
            hideShootTips();
        }
    } else if (name == NewLevelMessages::nl_refill_done) {
        refilling = false;
        showShootTips();
    }
}

// ---------------------------------------------------------------- first-level spotlight

void NewShootLevelUI::rememberGuideTarget(engine::Transform* target) {
    mGuideTarget = target;
    // The weak handle tells later whether the target still exists; the raw pointer alone cannot,
    // and the spotlight may be asked for long after the target was named.
    mGuideTargetAlive = target ? target->gameObject().lifetime().weak() : std::weak_ptr<void>();
    showGuideMaskOnTarget();
}

// Only while the touch tip is not up: the tip speaks first, the spotlight follows the finger.
void NewShootLevelUI::showGuideMaskOnTarget() {
    if (!mGuideMask || !mLevelCamera || !mGuideTarget || mGuideTargetAlive.expired()) return;
    if (mTipText && mTipText->gameObject().activeInHierarchy()) return;
    GameObject& target = mGuideTarget->gameObject();
    GameObject* aimPoint = target.Find("p_hitCenter");
    const glm::vec3 at = aimPoint ? aimPoint->transform().position() : mGuideTarget->position() + glm::vec3(0, 0.6f, 0);
    const glm::vec3 screen = mLevelCamera->WorldToScreenPoint(at);
    // A depth of 0 or less means the point is not in front of the camera, where its screen
    // position has no use. The negated test also turns away a depth that is not a number.
    if (!(screen.z > 0)) return;
    mGuideMask->showMaskLocal(mLevelCamera, screen.x, screen.y);
}

void NewShootLevelUI::hideGuideMask() {
    // The target is forgotten too, or the next nl_offTouchTip could bring the spotlight back.
    mGuideTarget = nullptr;
    mGuideTargetAlive.reset();
    if (mGuideMask) mGuideMask->hideMask();
}

// ---------------------------------------------------------------- firing

float NewShootLevelUI::fireInterval() const {
    // A combo gun fires speed shots a second: speed 5 gives 0.2 seconds between shots. A speed of
    // 0 goes to the fixed interval, which avoids a division by zero.
    if (mUseWeapon && mUseWeapon->isComboGun && mUseWeapon->speed > 0) return 1.0f / mUseWeapon->speed;
    return kOtherGunInterval;
}

glm::vec2 NewShootLevelUI::aimScreenPoint() const {
    if (!mAimHolder) return engine::UI::screenSize() * 0.5f;
    return UIHelper::WorldToScreen(glm::vec2(mAimHolder->transform().position()));
}

void NewShootLevelUI::Update(float) { checkFire(); }

// After the frame's tweens, so the panel fades in step with its words.
void NewShootLevelUI::LateUpdate(float) { syncTipPanel(); }

// Runs every frame and fires as long as the touch is held and m_gunShootReady is true, so the
// cool-down sets the rate. Nothing is fired during a reload, a pause or the warning, after the
// round is over, or with an empty clip; a level without a gun skips the clip test.
void NewShootLevelUI::checkFire() {
    NewLevelModel& model = NewLevelModel::_Instance();
    if (!mStarted || mLeaving || refilling || !model.inTouch || model.isPause || !m_gunShootReady) return;
    if (!currentRoundView() || !mLevelCamera) return;
    if (mUseWeapon && model.bulletClip < 1) return;
    if (model.isGameOver() || model.isRoundOver()) return;
    if (mCaution && mCaution->activeSelf()) return;
    const glm::vec2 screen = aimScreenPoint();
    if (mUseWeapon && mUseWeapon->isShotGun()) firePellets(screen);
    else fireRay(screen);
}

// The collider may sit below the object that carries the component, so the hit object, its parent
// and its grandparent are searched, and no higher.
NewTargetCpt* NewShootLevelUI::targetOf(GameObject* hit) const {
    for (int i = 0; hit && i < 3; ++i, hit = hit->parent())
        if (auto* t = hit->GetComponent<NewTargetCpt>()) return t;
    return nullptr;
}

// Searches the same three steps for an obstacle but gives up at a target, so an obstacle further
// up than a target is not taken for the thing hit.
NewBlockCpt* NewShootLevelUI::blockOf(GameObject* hit) const {
    for (int i = 0; hit && i < 3; ++i, hit = hit->parent()) {
        if (hit->GetComponent<NewTargetCpt>()) return nullptr;
        if (auto* b = hit->GetComponent<NewBlockCpt>()) return b;
    }
    return nullptr;
}

// Handles one hit on an obstacle. fire is true for the hit that stands for the shot itself: it
// starts the cool-down and takes one bullet. Further pellets of the same shot pass false and only
// count, hit and spark. Callers test canHit first.
void NewShootLevelUI::hitBlock(NewBlockCpt* block, const engine::RaycastHit& hit, bool withSound, bool fire) {
    NewLevelModel& model = NewLevelModel::_Instance();
    model.hitBlockNumOfRound += 1;
    if (fire) {
        if (mAim) mAim->setShootEnable(true);
        gunShootCoolDown();
    }
    block->shootMe(hit, withSound);
    if (fire) model.setBulletClip(model.bulletClip - 1);
    placeSpark(hit.point - glm::vec3(0, 0, 0.1f));
}

// Fires one straight shot. A ray that meets nothing that can be hit costs no bullet and starts no
// cool-down, so checkFire tries again in the next frame and the gun goes off as soon as the
// crosshair is over something.
void NewShootLevelUI::fireRay(const glm::vec2& screen) {
    NewLevelModel& model = NewLevelModel::_Instance();
    const engine::Ray ray = mLevelCamera->ScreenPointToRay(screen);
    engine::RaycastHit hit;
    const bool met = engine::Physics::Raycast(ray, hit, kRayLength);
    NewTargetCpt* target = met ? targetOf(hit.gameObject) : nullptr;
    if (!target) {
        NewBlockCpt* block = met ? blockOf(hit.gameObject) : nullptr;
        if (block && block->canHit()) hitBlock(block, hit, true, true);
        else if (mAim) mAim->setShootEnable(false);
        return;
    }
    if (target->isDestoryed() || !target->canAddHole()) return;
    model.hitTargetNumOfRound += 1;
    if (mAim) mAim->setShootEnable(true);
    gunShootCoolDown();
    // The hole is hung on the hit object before shootMe, which may destroy the target; isDestoryed
    // afterwards tells whether this shot made the kill.
    placeHole(hit, ray.direction);
    placeSpark(hit.point);
    target->shootMe(hit, true, true, false);
    model.setBulletClip(model.bulletClip - 1);
    if (target->isDestoryed()) afterKill(target);
}

// Fires a shotgun's pellets as one shot: the first pellet that hits takes one bullet, starts the
// cool-down and brings the hit sound, and the others only do their damage. A burst with no hit
// costs nothing. Surviving targets play their hit effect once after the loop, however many pellets
// struck them.
void NewShootLevelUI::firePellets(const glm::vec2& screen) {
    NewLevelModel& model = NewLevelModel::_Instance();
    const int n = std::max(1, mUseWeapon ? mUseWeapon->getShootBullentNum() : 1);
    const float spread = mUseWeapon && mUseWeapon->isSuperShotGun() ? 1.5f : 1.0f;
    bool fired = false, sounded = false;
    std::vector<NewTargetCpt*> hitTargets;
    for (int i = 0; i < n; ++i) {
        const float r = ZorvUtils::Random();
        // The spread grows with the pellet's index. Pellet 0 goes straight to the crosshair;
        // pellet 4 with r 0.5 lands within 6 times 4, so 24 pixels, and within 36 for a super
        // shotgun.
        const glm::vec2 p = screen + insideUnitCircle() * ((2.0f * r + 5.0f) * static_cast<float>(i) * spread);
        const engine::Ray ray = mLevelCamera->ScreenPointToRay(p);
        engine::RaycastHit hit;
        const bool met = engine::Physics::Raycast(ray, hit, kRayLength);
        NewTargetCpt* target = met ? targetOf(hit.gameObject) : nullptr;
        if (!target) {
            NewBlockCpt* block = met ? blockOf(hit.gameObject) : nullptr;
            if (!block) continue;
            if (!block->canHit()) {
                if (mAim) mAim->setShootEnable(false);
                continue;
            }
            hitBlock(block, hit, !sounded, !fired);
            fired = sounded = true;
            continue;
        }
        // A target broken by an earlier pellet is passed over, so afterKill cannot count it twice
        // in one shot.
        if (target->isDestoryed() || !target->canAddHole()) continue;
        model.hitTargetNumOfRound += 1;
        if (!fired) {
            fired = true;
            if (mAim) mAim->setShootEnable(true);
            gunShootCoolDown();
            model.setBulletClip(model.bulletClip - 1);
        }
        placeHole(hit, ray.direction);
        placeSpark(hit.point);
        target->shootMe(hit, !sounded, false, false);
        sounded = true;
        if (std::find(hitTargets.begin(), hitTargets.end(), target) == hitTargets.end()) hitTargets.push_back(target);
        if (target->isDestoryed()) afterKill(target);
    }
    if (!fired && mAim) mAim->setShootEnable(false);
    for (NewTargetCpt* t : hitTargets)
        if (!t->isDestoryed()) t->playHitEffect();
}

// Counts the kill before comparing: with score 9 and target score 10 this kill makes 10 and its
// target is marked last. The population is told in either case, so it can refill its groups.
void NewShootLevelUI::afterKill(NewTargetCpt* target) {
    NewLevelModel& model = NewLevelModel::_Instance();
    model.setScore(model.score + 1);
    if (model.score >= model.targetScore) target->setLast(true);
    mPopulation->onKillATarget();
}

void NewShootLevelUI::placeHole(const engine::RaycastHit& hit, const glm::vec3& toward) {
    // Parented to the hit object, the hole moves along with it. It is set 0.1 back along the shot,
    // so it lies in front of the surface, and StartWork begins the time after which it returns to
    // its pool.
    GameObject* hole = mHolePool->Get(hit.gameObject);
    if (!hole) return;
    hole->transform().setPosition(hit.point - glm::normalize(toward) * 0.1f);
    if (auto* d = hole->GetComponent<DecalDestroyer>()) d->StartWork();
}

void NewShootLevelUI::placeSpark(const glm::vec3& at) {
    GameObject* view = currentRoundView();
    // The spark hangs in the round's area and not on the target, so it stays where the hit was. A
    // reused one has to have its particles started again.
    GameObject* spark = mGlowPool->Get(view);
    if (!spark) return;
    spark->transform().setPosition(at);
    for (auto* ps : spark->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
    if (auto* d = spark->GetComponent<DecalDestroyer>()) d->StartWork();
}

void NewShootLevelUI::gunShootCoolDown() {
    MediaManager::PlaySound(RES_SOUND_TYPE::SHOOT_GUN_4);
    if (mAim) mAim->doShoot();
    throwCase();
    m_gunShootReady = false;
    // An older timer is stopped first, otherwise it could make the gun ready too early.
    stopTask(mReadyTask);
    mReadyTask = delay(fireInterval(), [this] { m_gunShootReady = true; });
}

// Throws one of two case pictures, picked at even odds, across the case area and returns it to its
// pool after a second. The sideways motion starts slowly and the rise starts fast, which bends the
// path: at half time the case is about 29 percent across and 71 percent up.
void NewShootLevelUI::throwCase() {
    if (!mCaseArea) return;
    engine::ObjectPool* pool = mCasePools[ZorvUtils::Random() < 0.5f ? 0 : 1].get();
    GameObject* c = pool->Get(mCaseArea);
    if (!c || !c->rectTransform()) {
        if (c) pool->Release(c);
        return;
    }
    engine::RectTransform& rt = *c->rectTransform();
    const glm::vec2 area = mCaseArea->rectTransform() ? mCaseArea->rectTransform()->rect().size() : glm::vec2(100, 100);
    c->transform().setLocalEulerAngles({0, 0, ZorvUtils::Random() * 180.0f});
    const float s = 0.4f + 0.3f * ZorvUtils::Random();
    c->transform().setLocalScale(s);
    rt.setAnchoredPosition(0, 0);
    auto seq = engine::Sequence::Create();
    seq.SetOwner(c->lifetime());
    seq.Append(engine::DOAnchorPosX(rt, area.x, 1.0f).SetEase(engine::Ease::InSine));
    seq.Join(engine::DOLocalRotate(c->transform(), {0, 0, c->transform().localEulerAngles().z - 720.0f}, 1.0f).SetEase(engine::Ease::InSine));
    seq.Join(engine::DOScale(c->transform(), 1.5f * s, 1.0f).SetEase(engine::Ease::OutSine));
    seq.Join(engine::DOAnchorPosY(rt, area.y, 1.0f).SetEase(engine::Ease::OutSine));
    seq.AppendCallback([pool, c] { pool->Release(c); });
}

// ---------------------------------------------------------------- hit feedback

void NewShootLevelUI::showDamageNumber(const KeyAndValue* kv) {
    const auto* info = kv ? kv->get<std::vector<std::any>>() : nullptr;
    // The payload needs five values in this order: hit position, damage, kill, one-shot kill,
    // centre hit. A shorter list is ignored, but a value of another type makes any_cast throw.
    if (!info || info->size() < 5) return;
    const glm::vec3 P = std::any_cast<glm::vec3>((*info)[0]);
    const int D = std::any_cast<int>((*info)[1]);
    const bool K = std::any_cast<bool>((*info)[2]);
    const bool O = std::any_cast<bool>((*info)[3]);
    const bool C = std::any_cast<bool>((*info)[4]);
    const bool shotgun = mUseWeapon && mUseWeapon->isShotGun();

    float x = ZorvUtils::Random() * 60.0f - 35.0f;
    // Keeps the number off the sight: the random offset runs from -35 to 25 and is pushed 70
    // further out on its own side. A random 0.5 gives -5, then -75; 0.9 gives 19, then 89.
    x += x >= 0 ? 70.0f : -70.0f;
    const float y = shotgun ? ZorvUtils::Random() * 60.0f - 30.0f : 0.0f;
    GameObject* num = mNumberPool->Get(mEffectLayer);
    if (num && num->rectTransform()) {
        engine::RectTransform& rt = *num->rectTransform();
        const glm::vec2 local = UIHelper::WorldToLocal(mEffectLayer, aimScreenPoint() + glm::vec2(x, y));
        rt.setAnchoredPosition(local);
        num->transform().setLocalScale(1.0f);
        auto* rich = compAt<engine::Text>(num, "rich");
        auto* plain = num->GetComponent<engine::Text>();
        engine::Text* shown = nullptr;
        if (NewShootDefines::NUMBER_BLOOD_HIT_STYLE == 1 && rich) {
            rich->gameObject().SetActive(true);
            rich->setText("-" + std::to_string(D));
            // The plain text sits on the number's own object, above rich, so it is blanked rather
            // than switched off, which would hide rich too.
            if (plain) plain->setText("");
            shown = rich;
        } else {
            if (rich) rich->gameObject().SetActive(false);
            if (plain) plain->setText(std::to_string(D));
            shown = plain;
        }
        const float w = shown ? shown->preferredWidth() : 0.0f;
        const float sx = UIHelper::WorldToScreen(glm::vec2(num->transform().position())).x;
        const float screenW = engine::UI::screenSize().x;
        if (sx > screenW - w) rt.setAnchoredPosition(rt.anchoredPosition() - glm::vec2(w - 10, 0));
        else if (sx < w) rt.setAnchoredPosition(rt.anchoredPosition() + glm::vec2(w + 10, 0));
        const float normal = shotgun ? 0.7f : 1.0f;
        const float y0 = rt.anchoredPosition().y;
        num->transform().setLocalScale(0.01f);
        if (shown) setAlpha(shown, 1.0f);
        auto seq = engine::Sequence::Create();
        seq.SetOwner(num->lifetime());
        seq.Append(engine::DOScale(num->transform(), normal, 0.2f).SetEase(engine::Ease::OutSine));
        seq.Join(engine::DOAnchorPosY(rt, y0 + 70.0f, 0.2f).SetEase(engine::Ease::OutQuad));
        // The number pops up 70 within 0.2 seconds and climbs on to 220 over 0.8, but it has faded
        // out after at most 0.3 seconds of the climb.
        seq.Append(engine::DOAnchorPosY(rt, y0 + 220.0f, 0.8f).SetEase(engine::Ease::Linear));
        if (shown) seq.Join(engine::DOFade(*shown, 0.0f, shown == rich ? 0.15f : 0.3f).SetEase(engine::Ease::OutSine));
        engine::ObjectPool* pool = mNumberPool.get();
        seq.AppendCallback([pool, num, shown] {
            // Pooled objects are reused, so the faded alpha is put back before the release.
            if (shown) setAlpha(shown, 1.0f);
            pool->Release(num);
        });
    }
    if (!K) {
        lastMiao = false;
        return;
    }
    showKillTip(P, O, C);
}

// Shows the praise for a kill. One-shot kills give HitTip3 first and HitTip4 for those that follow
// directly; a hit without a kill or a slower kill resets this through lastMiao. Other kills show
// HitTipCenter for a centre hit or one of HitTip0 to HitTip2 at random, where 0.7 gives 2. English
// adds En to the name.
void NewShootLevelUI::showKillTip(const glm::vec3& worldPos, bool oneShot, bool centre) {
    GameObject* tip = mTipPool->Get(mEffectLayer);
    const std::string s = GameText::_Instance().isEn() ? "En" : "";
    std::string child;
    if (!oneShot) {
        child = centre ? "HitTipCenter" + s : "HitTip" + std::to_string(std::min(2, static_cast<int>(std::floor(3 * ZorvUtils::Random())))) + s;
        lastMiao = false;
    } else if (lastMiao) {
        child = "HitTip4" + s;
    } else {
        child = "HitTip3" + s;
        lastMiao = true;
    }
    if (!tip || !tip->rectTransform()) return;
    const glm::vec3 screen = mLevelCamera ? mLevelCamera->WorldToScreenPoint(worldPos) : glm::vec3(aimScreenPoint(), 0);
    engine::RectTransform& rt = *tip->rectTransform();
    // Damage numbers pop up beside the sight and rise from there, so the tip hangs below
    // the sight, under the hit; close to the bottom bar it goes above the numbers' climb.
    glm::vec2 at = UIHelper::WorldToLocal(mEffectLayer, glm::vec2(screen));
    const float sight = UIHelper::WorldToLocal(mEffectLayer, aimScreenPoint()).y;
    const float lowest = mEffectLayer->rectTransform() ? mEffectLayer->rectTransform()->rect().y + kKillTipLowest : -1e9f;
    at.y = sight - kKillTipDrop >= lowest ? sight - kKillTipDrop : sight + kKillTipLift;
    rt.setAnchoredPosition(at);
    tip->transform().setLocalScale(1.0f);
    GameObject* shown = nullptr;
    for (const auto& c : tip->children()) {
        const bool on = c->name() == child;
        c->SetActive(on);
        if (on) shown = c.get();
    }
    mLastKillTip = child;
    if (shown) {
        shown->transform().setLocalScale(0.0f);
        engine::DOScale(shown->transform(), 1.0f, 0.8f).SetEase(engine::Ease::OutElastic);
        if (auto* srt = shown->rectTransform()) {
            // Half the picture's width is compared with both screen edges, and the tip is moved
            // inwards by that half plus 10 if it would stick out.
            const float half = srt->rect().width * 0.5f;
            const float sx = UIHelper::WorldToScreen(glm::vec2(tip->transform().position())).x;
            if (sx + half > engine::UI::screenSize().x) rt.setAnchoredPosition(rt.anchoredPosition() - glm::vec2(half + 10, 0));
            else if (sx - half < 0) rt.setAnchoredPosition(rt.anchoredPosition() + glm::vec2(half + 10, 0));
        }
    }
    auto* group = tip->GetComponent<engine::CanvasGroup>();
    if (group) group->setAlpha(1.0f);
    auto seq = engine::Sequence::Create();
    seq.SetOwner(tip->lifetime());
    seq.Append(engine::DOAnchorPosY(rt, rt.anchoredPosition().y + 60.0f, 1.0f).SetEase(engine::Ease::Linear));
    if (group) seq.Join(engine::DOFade(*group, 0.0f, 1.0f).SetEase(engine::Ease::InSine));
    engine::ObjectPool* pool = mTipPool.get();
    seq.AppendCallback([pool, tip, group] {
        if (group) group->setAlpha(1.0f);
        pool->Release(tip);
    });
}

void NewShootLevelUI::showGemTip() {
    NewLevelModel& model = NewLevelModel::_Instance();
    // Only hits in a boss round announce a gem, and not when Start has found that the result shows
    // an unlock.
    if (!model.isBossRound() || !mAllowKillTargetAddGem) return;
    GameObject* tip = mGemTipPool->Get(mEffectLayer);
    if (!tip || !tip->rectTransform()) return;
    engine::RectTransform& rt = *tip->rectTransform();
    rt.setAnchoredPosition(UIHelper::WorldToLocal(mEffectLayer, aimScreenPoint() + glm::vec2(0, 50)));
    tip->transform().setLocalScale(1.0f);
    auto* text = tip->GetComponent<engine::Text>();
    if (text) text->setText("+");
    auto* icon = tip->GetComponentInChildren<engine::Image>();
    auto seq = engine::Sequence::Create();
    seq.SetOwner(tip->lifetime());
    seq.Append(engine::DOAnchorPosY(rt, rt.anchoredPosition().y + 50.0f, 1.0f).SetEase(engine::Ease::Linear));
    if (text) seq.Join(engine::DOFade(*text, 0.3f, 1.0f));
    if (icon) seq.Join(engine::DOFade(*icon, 0.3f, 1.0f));
    engine::ObjectPool* pool = mGemTipPool.get();
    seq.AppendCallback([pool, tip, text, icon] {
        // Both fades stop at 0.3, so full opacity is restored for the next use; setAlpha accepts a
        // missing text or icon.
        setAlpha(text, 1.0f);
        setAlpha(icon, 1.0f);
        pool->Release(tip);
    });
}

// The flash lasts 3.6 seconds in all: 0.3 to rise, 3 at full strength and 0.3 to fall, after which
// the layer is switched off.
void NewShootLevelUI::showFlash() {
    if (!mFlash) return;
    engine::DOKill(mFlash);
    mFlash->gameObject().SetActive(true);
    setAlpha(mFlash, 0.0f);
    auto seq = engine::Sequence::Create();
    seq.SetOwner(mFlash->gameObject().lifetime());
    seq.Append(engine::DOFade(*mFlash, 1.0f, 0.3f).SetEase(engine::Ease::OutSine));
    seq.AppendInterval(3.0f);
    seq.Append(engine::DOFade(*mFlash, 0.0f, 0.3f).SetEase(engine::Ease::OutSine));
    engine::Image* flash = mFlash;
    seq.AppendCallback([flash] { flash->gameObject().SetActive(false); });
}

void NewShootLevelUI::stopRevealTimer() { stopTask(mRevealTimer); }

// Each message starts the wait afresh, so the numbers appear only after NUMBER_BLOOD_SHOW_INTERVAL
// has passed without one. After the reveal the flag stops further waits until a round starts anew.
void NewShootLevelUI::restartRevealTimer() {
    if (mHasShowAllHitTip) return;
    stopTask(mRevealTimer);
    mRevealTimer = delay(NewShootDefines::NUMBER_BLOOD_SHOW_INTERVAL, [this] { revealAllNumbers(); });
}

void NewShootLevelUI::revealAllNumbers() {
    mHasShowAllHitTip = true;
    if (GameObject* view = currentRoundView())
        for (NewTargetCpt* t : view->GetComponentsInChildren<NewTargetCpt>()) t->showNumberBloodAction();
}
