// What the player is told about the save, played through the whole game: a damaged
// save, a folder where the save belongs, no readable backup, and a full disk that
// empties again. Each notice shows once, in the player's words, on the toast layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "frame/pages/ToastMessage.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "player/PlayerDataModel.h"
#include "support/FaultyVfs.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BigInteger;
using engine::GameObject;

// Every toast text seen on screen so far (a toast lives a few seconds).
struct ToastWatch {
    void look() {
        GameObject* layer = engine::SceneManager::get().Find("ToastPopUI");
        if (!layer) return;
        std::vector<ToastMessage*> found;
        collect(layer, found);
        for (ToastMessage* t : found) {
            if (!t->txtChat) continue;
            const void* id = t;
            bool known = false;
            for (const void* k : ids) known = known || k == id;
            if (known) continue;
            ids.push_back(id);
            texts.push_back(t->txtChat->text());
        }
    }
    void play(testsupport::GameHarness& h, float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) {
            ASSERT_TRUE(h.wait(0.25f)) << h.error();
            look();
        }
    }
    int containing(const std::string& part) const {
        int n = 0;
        for (const auto& t : texts) n += t.find(part) != std::string::npos;
        return n;
    }
    static void collect(GameObject* o, std::vector<ToastMessage*>& out) {
        if (auto* t = o->GetComponent<ToastMessage>(); t && o->activeInHierarchy()) out.push_back(t);
        for (int i = 0; i < o->childCount(); ++i) collect(o->GetChild(i), out);
    }
    std::vector<const void*> ids;
    std::vector<std::string> texts;
};

std::vector<int> seats() {
    GameObject* o = GameObject::FindGlobal("BagUI");
    std::vector<int> ids;
    for (GridUI* g : o->GetComponent<BagUI>()->gridGroup) ids.push_back(g->getWeaponId());
    return ids;
}

// One session that buys a gun and quits (which leaves a backup).
void playOnce(const std::string& dir) {
    testsupport::GameHarness::Options o;
    o.dataDir = dir;
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
}

TEST(SaveNoticeScenario, ADamagedSaveIsRestoredAndThePlayerToldOnceWhereTheDamagedOneIs) {
    struct Case {
        const char* name;
        bool folder;       // a folder stands where the save belongs
        bool noBackup;     // and every backup is unreadable
        const char* says;  // part of what the player reads
    };
    for (const Case c : {Case{"damaged", false, false, "so the backup from"},
                         Case{"folder", true, false, "so the backup from"},
                         Case{"no backup", false, true, "no backup was readable"}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("notice");
        playOnce(dir.str());
        ASSERT_FALSE(fs::is_empty(dir.file("backups")));
        fs::remove(dir.file("prefs.db"));
        fs::remove(dir.file("prefs.db-wal"));
        if (c.folder) fs::create_directories(dir.file("prefs.db/photos"));
        else std::ofstream(dir.file("prefs.db")) << std::string(9000, 'x');
        if (c.noBackup)
            for (auto& b : fs::directory_iterator(dir.file("backups"))) std::ofstream(b.path()) << "not a save";

        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        ToastWatch toasts;
        toasts.play(h, 1.0f);
        ASSERT_EQ(toasts.containing(c.says), 1) << (toasts.texts.empty() ? "no toast" : toasts.texts[0]);
        EXPECT_EQ(toasts.containing("prefs.db.damaged-"), 1) << "says where the damaged save is";
        if (!c.noBackup) {
            EXPECT_EQ(seats()[1], 1) << "the bought gun came back with the backup";
        }
        h.screenshot(std::string("save_notice_") + (c.folder ? "folder" : c.noBackup ? "no_backup" : "damaged"));
        toasts.play(h, 14.0f);
        EXPECT_EQ(toasts.containing(c.says), 1) << "told once";
        // And the game saves again: a purchase now is there at the next start.
        ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
        ASSERT_TRUE(h.wait(0.5f)) << h.error();
        EXPECT_TRUE(PlayerDataModel::_Instance().store().allSaved());
        EXPECT_TRUE(PlayerDataModel::_Instance().store().writable());
    }
}

TEST(SaveNoticeScenario, AFullDiskIsToldOnceAndEveryActionIsSavedWhenRoomReturns) {
    testsupport::TempDir dir("notice-full");
    testsupport::FaultyVfs::makeDefault(true);
    struct Restore {
        ~Restore() {
            testsupport::FaultyVfs::makeDefault(false);
            testsupport::FaultyVfs::reset();
        }
    } restore;
    std::vector<int> board;
    BigInteger money;
    {
        testsupport::GameHarness::Options o;
        o.dataDir = dir.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        ToastWatch toasts;
        toasts.play(h, 0.5f);
        testsupport::FaultyVfs::setDiskFull(true);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(h.tap("Buy_Button")) << h.error();
            toasts.play(h, 0.5f);
        }
        EXPECT_FALSE(PlayerDataModel::_Instance().store().allSaved());
        h.screenshot("save_notice_disk_full");
        toasts.play(h, 12.0f);
        EXPECT_EQ(toasts.containing("can't be saved"), 1) << (toasts.texts.empty() ? "no toast" : toasts.texts[0]);
        testsupport::FaultyVfs::setDiskFull(false);
        toasts.play(h, 3.0f);  // the store retries on its own
        EXPECT_TRUE(PlayerDataModel::_Instance().store().allSaved());
        EXPECT_EQ(toasts.containing("can't be saved"), 1);
        board = seats();
        money = PlayerDataModel::_Instance().GetMoney();
        // A kill now (no quit, no last save) keeps it all: copy the files as they stand.
        fs::create_directories(dir.file("killed"));
        for (const char* f : {"prefs.db", "prefs.db-wal"})
            if (fs::exists(dir.file(f))) fs::copy_file(dir.file(f), dir.file(std::string("killed/") + f));
    }
    EXPECT_EQ(std::count(board.begin(), board.begin() + 12, 1), 6) << "five guns bought on a full disk";
    engine::KeyValueStore killed(dir.file("killed"));
    EXPECT_EQ(killed.getString("moneyStr"), money.toString());
    EXPECT_NE(killed.getString("gunList").find("1,1,1,1,1,1"), std::string::npos) << killed.getString("gunList");
}

}  // namespace
