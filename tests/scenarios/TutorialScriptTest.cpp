// The packaged tutorial script, replayed in process through the script player: a fresh
// player follows the whole beginner track, tapping what the tutorial points at.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/messages/MsgHandler.h"
#include "frame/messages/TutorialMessages.h"
#include "frame/pages/UIManager.h"
#include "guide/GuideMnger.h"
#include "player/PlayerDataModel.h"
#include "support/PackagedScript.h"
#include "support/GameHarness.h"
#include "support/PixelChecks.h"
#include "support/SaveOnDisk.h"

namespace {

// The "guide" events of the local analytics database, their properties as stored.
std::vector<std::string> guideEvents(const std::string& dataDir) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir + "/analytics.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT properties FROM events WHERE name = 'guide' ORDER BY rowid", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                out.push_back(p ? p : "");
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Each control the overlay is asked to show itself over, with the step running then.
class ShowLog {
public:
    ShowLog() {
        MessageCenter::_Instance().AddListener(
            msg::UI_tutorial_show, MsgHandler::slot(this, msg::UI_tutorial_show, [this](const KeyAndValue* kv) {
                                       GameObject* o = kv ? kv->getOr<engine::GameObject*>(nullptr) : nullptr;
                                       const std::string line = std::string(GuideMnger::stepName(GuideMnger::_Instance().Step())) +
                                                                " " + (o ? o->name() : "null");
                                       if (shows.empty() || shows.back() != line) shows.push_back(line);
                                   }).tiedTo(life_));
    }
    std::vector<std::string> shows;

private:
    using GameObject = engine::GameObject;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

TEST(TutorialScript, AFreshPlayerFollowsTheWholeBeginnerTrack) {
    std::vector<std::string> shots;
    const std::string script = testsupport::loadScript("tutorial.play", "", shots);
    ASSERT_GE(shots.size(), 8u);

    testsupport::GameHarness::Options o;
    o.drawInterval = 100000;
    o.tutorial = true;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ShowLog log;
    ASSERT_TRUE(h.run(script)) << h.error();
    for (const std::string& p : shots) EXPECT_TRUE(std::filesystem::exists(p)) << p;

    // Every step pointed at its own control, in the order of the track.
    EXPECT_EQ(log.shows, (std::vector<std::string>{"NEW_SHOOT BtnShootLevel", "NEW_BUY1 Buy_Button", "NEW_MERGE MakHelper",
                                                   "NEW_UNLOCK btn_get", "NEW_SHOW MakHelper", "NEW_SHOOT2 BtnShootLevel",
                                                   "NEW_BUY2 Buy_Button"}));
    EXPECT_EQ(GuideMnger::_Instance().Step(), GUIDE_STEP::NEW_DONE);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    EXPECT_FALSE(pd.IsNew());
    EXPECT_EQ(pd.getMaxUnlock(), 2);
    EXPECT_EQ(pd.DoubleSeat(), 2);
    EXPECT_EQ(testsupport::storedOnDisk(h.dataDir(), "isNew"), "0");
    for (const char* page : {"UnlockNewGunPage", "GetItemPage", "PausePage", "NewLevelResultPage"})
        EXPECT_FALSE(UIManager::_Instance().isOpen(page)) << page;
    // The script's taps beside the hole reached nothing (nothing in it would close these).
    for (const char* page : {"WeaponStore", "SpeedUpPage", "Gift"})
        EXPECT_FALSE(UIManager::_Instance().isOpen(page)) << page;
    EXPECT_EQ(guideEvents(h.dataDir()),
              (std::vector<std::string>{"{\"guidest\":1}", "{\"guidest\":2}", "{\"guidest\":3}", "{\"guidest\":4}",
                                        "{\"guidest\":5}", "{\"guidest\":6}", "{\"guidest\":7}"}));
}

}  // namespace
