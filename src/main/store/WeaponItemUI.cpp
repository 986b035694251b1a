/*
 * Draws one store row for the offer it is given and turns taps into store messages. SetWeapon is
 * the entry: it remembers the cell by pointer, resets the parts of a reused row, shows what the
 * offer's type calls for, and ends with refreshBuyLook, which greys the button by the player's
 * funds. The normal colours are read once by findWidgets before any greying. Buying checks the
 * funds, sends the offer and then draws the row again.
 */
#include "main/store/WeaponItemUI.h"

#include <filesystem>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVisitor.h"
#include "engine/ui/Text.h"
#include "frame/text/GameText.h"
#include "frame/messages/MessageCenter.h"
#include "frame/core/UGUITools.h"
#include "frame/pages/UIHelper.h"
#include "frame/core/ZorvUtils.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "main/rewards/RewardHelper.h"
#include "frame/messages/BoardMessages.h"

ZORV_REGISTER_COMPONENT(WeaponItemUI)

void WeaponItemUI::visitRefs(engine::RefVisitor& v) {
    v.ref("mImgGem", mImgGem);
    v.ref("mImgMoney", mImgMoney);
    v.ref("mPanelPrice", mPanelPrice);
    v.ref("mLabelPrice", mLabelPrice);
    v.ref("mBtnBuy", mBtnBuy);
    v.ref("mBtnFree", mBtnFree);
    v.ref("mBtnFreeEn", mBtnFreeEn);
}

void WeaponItemUI::methods(engine::MethodSink& m) {
    m.add("onTouchBuy", [this] { onTouchBuy(); });
    m.add("onTouchFreeGun", [this] { onTouchFreeGun(); });
}

void WeaponItemUI::Awake() { findWidgets(); }

// Called from Awake and from SetWeapon, so a row can be filled whichever runs first; found_ keeps
// it to one pass.
void WeaponItemUI::findWidgets() {
    if (found_) return;
    found_ = true;
    auto text = [this](const char* name) -> engine::Text* {
        engine::GameObject* o = gameObject().Find(name);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };
    mLabelLevel = text("LevelText");
    mLabelName = text("WeaponName");
    mImgUnknow = gameObject().Find("Unknow");
    mWeapon = gameObject().Find("Weapon");
    mWatchVideo = gameObject().Find("WatchVideo");
    mImgLock = gameObject().Find("Lock");
    if (mBtnBuy) {
        mBuyImage = mBtnBuy->GetComponent<engine::Image>();
        mBuyShine = mBtnBuy->Find("Shine");
        if (mBuyImage) {
            // These must be the colours from the layout: read after refreshBuyLook has greyed the
            // button, they would make the disabled look permanent.
            mBuyColor = mBuyImage->color();
            mBuyOutline = mBuyImage->outlineColor();
        }
    }
    if (mLabelPrice) mPriceColor = mLabelPrice->color();
}

void WeaponItemUI::refreshBuyLook() {
    if (!mCell || !mCell->weaponModel) return;
    const WeaponModel& gun = *mCell->weaponModel;
    auto& player = PlayerDataModel::_Instance();
    // Stays false for UNKNOW and LOCK, which have no price to compare. With 500 money a GOLD gun
    // at 800 turns grey and one at 500 does not.
    bool enabled = false;
    if (mCell->showType == Cell_Weapon_TYPE::GOLD) enabled = player.GetMoney() >= gun.getNowBuyPrice();
    else if (mCell->showType == Cell_Weapon_TYPE::GEM) enabled = player.GetGem() >= gun.getNowBuyGemPrice();
    buyEnabled_ = enabled;
    static const engine::Color kDisabled = *engine::Color::fromHex("#6b7590");
    static const engine::Color kDisabledOutline = *engine::Color::fromHex("#3a4157");
    static const engine::Color kDisabledText = *engine::Color::fromHex("#b9c0d4");
    if (mBuyImage) {
        mBuyImage->setColor(enabled ? mBuyColor : kDisabled);
        mBuyImage->setOutline(mBuyImage->outline(), enabled ? mBuyOutline : kDisabledOutline);
    }
    if (mBuyShine) mBuyShine->SetActive(enabled);
    if (mLabelPrice) mLabelPrice->setColor(enabled ? mPriceColor : kDisabledText);
    // An unknown level has nothing to buy; a price out of reach still answers a tap with
    // the not-enough message.
    if (auto* b = mBtnBuy ? mBtnBuy->GetComponent<engine::Button>() : nullptr)
        b->setInteractable(mCell->showType != Cell_Weapon_TYPE::UNKNOW);
}

void WeaponItemUI::showGunPicture(const std::string& path) {
    if (!mWeapon) return;
    std::error_code ec;
    // A .json beside the picture path selects the view set up by UIHelper. The error code makes a
    // failed lookup count as no file, where the plain overload would throw.
    if (std::filesystem::is_regular_file(engine::Paths::asset(path + ".json"), ec)) {
        UIHelper::checkSetWeaponView(mWeapon, path);
        return;
    }
    // Plain gun pictures: one image filling the holder's height, in the picture's proportions.
    UGUITools::removeAllChildren(mWeapon);
    engine::GameObject* pic = engine::GameObject::CreateUI("gun", mWeapon);
    auto* image = pic->AddComponent<engine::Image>();
    image->setSprite(path);
    image->setRaycastTarget(false);
    auto* rt = pic->rectTransform();
    // Without a rect on the holder the height is 96; with kGunAspect at 2, for instance, the
    // picture would be 192 by 96.
    const float h = mWeapon->rectTransform() ? mWeapon->rectTransform()->sizeDelta().y : 96.0f;
    rt->setSizeDelta({h * kGunAspect, h});
}

engine::GameObject* WeaponItemUI::freeMarker() const {
    // && binds before ?:, so a missing English marker falls back to mBtnFree in English too.
    return GameText::_Instance().isEn() && mBtnFreeEn ? mBtnFreeEn : mBtnFree;
}

void WeaponItemUI::SetWeapon(Cell_weaponData* cell) {
    findWidgets();
    // The pointer is kept, not a copy, so the cell must outlive its stay in this row. A null cell
    // leaves the old look in place and makes the touch handlers do nothing.
    mCell = cell;
    if (!cell || !cell->weaponModel) return;
    const WeaponModel& gun = *cell->weaponModel;
    const bool locked = cell->showType == Cell_Weapon_TYPE::LOCK;
    // The switch below changes only what differs from these defaults. Skipping them would let a
    // reused row keep its former offer's icons.
    if (mImgGem) mImgGem->SetActive(false);
    if (mImgMoney) mImgMoney->SetActive(true);
    if (mPanelPrice) mPanelPrice->SetActive(false);
    // Done here because a LOCK row does not call showGunPicture and would otherwise show the last
    // gun.
    if (mWeapon) UGUITools::removeAllChildren(mWeapon);
    if (mLabelLevel) mLabelLevel->setText(std::to_string(gun.id));
    if (locked) {
        if (mLabelName) mLabelName->setText("???");
    } else {
        showGunPicture(gun.BigPath());
        if (mLabelName) mLabelName->setText(gun.weaponName);
    }
    // Both markers go off first, since a language change between two calls would leave the other
    // one on.
    if (mBtnFree) mBtnFree->SetActive(false);
    if (mBtnFreeEn) mBtnFreeEn->SetActive(false);
    if (engine::GameObject* free = freeMarker()) free->SetActive(cell->hasFreeAd);
    if (mWatchVideo) mWatchVideo->SetActive(cell->hasFreeAd);
    if (mImgLock) mImgLock->SetActive(locked);
    if (mImgUnknow) mImgUnknow->SetActive(locked);
    if (mBtnBuy) mBtnBuy->SetActive(!locked);
    auto& player = PlayerDataModel::_Instance();
    switch (cell->showType) {
        case Cell_Weapon_TYPE::UNKNOW:
            if (mPanelPrice) mPanelPrice->SetActive(true);
            if (mImgMoney) mImgMoney->SetActive(false);
            if (mLabelPrice) mLabelPrice->setText("????");
            break;
        case Cell_Weapon_TYPE::GEM:
            if (mPanelPrice) mPanelPrice->SetActive(true);
            if (mImgMoney) mImgMoney->SetActive(false);
            if (mImgGem) mImgGem->SetActive(true);
            if (mLabelPrice) mLabelPrice->setText(std::to_string(player.getFoodGemPrice(gun.id, -1)));
            break;
        case Cell_Weapon_TYPE::GOLD:
            if (mPanelPrice) mPanelPrice->SetActive(true);
            if (mLabelPrice) mLabelPrice->setText(ZorvUtils::getPriceString(player.getPreferenceNowPrice(gun.id, -1)));
            break;
        case Cell_Weapon_TYPE::LOCK:
            break;
    }
    refreshBuyLook();
}

void WeaponItemUI::onTouchBuy() {
    if (!mCell || !mCell->weaponModel) return;
    const WeaponModel& gun = *mCell->weaponModel;
    if (mCell->showType == Cell_Weapon_TYPE::GOLD) {
        if (!RewardHelper::checkMoneyEnough(gun.getNowBuyPrice())) return;
    } else if (mCell->showType == Cell_Weapon_TYPE::GEM) {
        if (!RewardHelper::checkGemEnough(gun.getNowBuyGemPrice())) return;
    } else {
        return;
    }
    KeyAndValue kv(std::string("store"), *mCell);
    MessageCenter::_Instance().SendMsg(msg::UI_Store_BuyWeapon, kv);
    // The purchase may change the money and the next price, so the row is drawn again after the
    // message.
    SetWeapon(mCell);
}

// No price is involved, so it sends the offer without a funds check and without redrawing the row.
void WeaponItemUI::onTouchFreeGun() {
    if (!mCell) return;
    KeyAndValue kv(std::string("store"), *mCell);
    MessageCenter::_Instance().SendMsg(msg::UI_Store_FreeAdWeapon, kv);
}
