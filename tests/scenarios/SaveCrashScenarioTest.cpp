// The game killed at every single disk write of its save while a player buys, merges,
// swaps, moves, sells and signs in: each kill must leave a save that the next start
// opens as it is and that holds exactly the actions finished before the kill (the one
// being saved at that moment may be in or out, never half of it).
//
// A kill leaves on the disk every write made before it and none after, so a copy of the
// save's files taken just before a write is what that kill leaves; a second copy with
// half of the write applied is a kill in the middle of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "frame/messages/KeyAndValue.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "main/board/BagUI.h"
#include "main/store/Cell_weaponData.h"
#include "main/board/GridUI.h"
#include "main/rewards/SignPage.h"
#include "player/PlayerDataModel.h"
#include "config/WeaponModel.h"
#include "support/FaultyVfs.h"
#include "support/GameHarness.h"
#include "support/PageTap.h"
#include "support/TempDir.h"
#include "support/ScreenQueries.h"

namespace {

using namespace screenquery;

namespace fs = std::filesystem;
using engine::BigInteger;
using engine::GameObject;
using Values = std::map<std::string, std::string>;

std::string seatName(int i) { return i == 12 ? "DoubleSeat" : "Seat" + std::to_string(i); }

// The save without the moments the game records on its own every few seconds of play
// (each such write stands alone and belongs to no action).
Values valuesOf(const engine::KeyValueStore& s) {
    Values v;
    for (const auto& k : s.keys())
        if (k != "lastOfflineAt" && k != "latestSeenAt") v[k] = s.getString(k);
    return v;
}

// What a kill leaves: the save's files as they stand, optionally with part of one write.
struct KillPoint {
    int stepsDone = 0;  // player actions finished when the write began
    bool torn = false;
    bool opened = false;
    std::string why;
    Values values;
};

class Snapshots {
  public:
    Snapshots(std::string dataDir, std::string scratch) : data_(std::move(dataDir)), scratch_(std::move(scratch)) {}

    void beforeWrite(const std::string& file, const void* bytes, int size, int64_t offset) {
        const std::string db = data_ + "/prefs.db";
        if (file != db && file != db + "-wal") return;
        ++writes;
        take(nullptr, {}, nullptr, 0, 0);
        if (bytes && size > 1) take(&file, file, bytes, size / 2, offset);
    }

    int writes = 0;
    int stepsDone = 0;
    std::vector<KillPoint> points;

  private:
    void take(const std::string* tornFile, const std::string& tornName, const void* bytes, int size, int64_t offset) {
        const std::string dir = scratch_ + "/kill";
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        for (const char* ext : {"", "-wal"}) {
            const std::string from = data_ + "/prefs.db" + ext;
            if (fs::exists(from)) fs::copy_file(from, dir + "/prefs.db" + ext);
        }
        if (tornFile) {
            const std::string copy = dir + "/" + fs::path(tornName).filename().string();
            std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
            if (!f) std::ofstream(copy, std::ios::binary).close(), f.open(copy, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(offset);
            f.write(static_cast<const char*>(bytes), size);
        }
        KillPoint p;
        p.stepsDone = stepsDone;
        p.torn = tornFile != nullptr;
        {
            engine::KeyValueStore s(dir);
            p.opened = s.openState() == engine::KeyValueStore::OpenState::Opened && !s.takeNotice();
            if (!p.opened) p.why = "opened as state " + std::to_string(int(s.openState()));
            p.values = valuesOf(s);
        }
        points.push_back(std::move(p));
        fs::remove_all(dir, ec);
    }

    std::string data_;
    std::string scratch_;
};

// Seats holding guns, and pairs for each kind of move.
int seatWith(const std::vector<int>& ids, bool gun, int skip = -1) {
    for (int i = 0; i < 12; ++i)
        if (i != skip && (ids[size_t(i)] != 0) == gun) return i;
    return -1;
}
std::pair<int, int> equalPair(const std::vector<int>& ids) {
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            if (ids[size_t(a)] != 0 && ids[size_t(a)] == ids[size_t(b)]) return {a, b};
    return {-1, -1};
}
std::pair<int, int> differentPair(const std::vector<int>& ids) {
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            if (ids[size_t(a)] != 0 && ids[size_t(b)] != 0 && ids[size_t(a)] != ids[size_t(b)]) return {a, b};
    return {-1, -1};
}

TEST(SaveCrashScenario, AKillAtAnyWriteKeepsEveryFinishedActionAndNoHalfOfOne) {
    testsupport::TempDir data("crash-data");
    testsupport::TempDir scratch("crash-kill");
    testsupport::FaultyVfs::makeDefault(true);
    struct Restore {
        ~Restore() {
            testsupport::FaultyVfs::makeDefault(false);
            testsupport::FaultyVfs::reset();
        }
    } restore;

    testsupport::GameHarness::Options o;
    o.dataDir = data.str();
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // Guns earn nothing here, so every write of the save belongs to a player action.
    for (int level = 1; level <= 70; ++level)
        if (WeaponModel* w = TableManager::GetWeaponV2(level)) w->income = BigInteger(0);
    pd.setIsNew(0);
    // Merges stay below the best gun so far: the new-gun page does not cover the board.
    pd.UnlockNewFood(12);
    ASSERT_TRUE(h.wait(4.5f)) << h.error();
    ASSERT_TRUE(h.tap("UnlockNewGunPage/TopBar/Close")) << h.error();
    ASSERT_TRUE(h.wait(0.5f)) << h.error();
    if (GameObject* ad = GameObject::FindGlobal("AdPlaceholderInterstitial"); ad && ad->activeInHierarchy()) {
        ASSERT_TRUE(h.tap("AdPlaceholderInterstitial/Close")) << h.error();
        ASSERT_TRUE(h.wait(0.5f)) << h.error();
    }
    ASSERT_FALSE(UIManager::_Instance().isOpen("UnlockNewGunPage"));

    Snapshots snaps(data.str(), scratch.str());
    std::vector<Values> after;  // the save after each finished action
    std::vector<std::string> names;
    after.push_back(valuesOf(pd.store()));
    testsupport::FaultyVfs::setBeforeWrite(
        [&](const std::string& f, const void* b, int n, int64_t off) { snaps.beforeWrite(f, b, n, off); });

    auto step = [&](const std::string& name, const std::function<void()>& act) {
        act();
        ASSERT_TRUE(h.wait(0.5f)) << h.error();
        after.push_back(valuesOf(pd.store()));
        names.push_back(name);
        snaps.stepsDone = int(after.size()) - 1;
    };
    auto drag = [&](int from, int to) {
        ASSERT_GE(from, 0);
        ASSERT_GE(to, 0);
        ASSERT_TRUE(h.drag(seatName(from), seatName(to))) << h.error();
    };

    for (int i = 0; i < 7; ++i) step("buy", [&] { ASSERT_TRUE(h.tap("Buy_Button")) << h.error(); });
    step("a gem reward", [&] { pd.UpdateGem(200, "test"); });
    step("buy with gems", [&] {
        Cell_weaponData offer{TableManager::GetWeaponV2(1), Cell_Weapon_TYPE::GEM, false};
        MessageCenter::_Instance().SendMsg("UI_Store_BuyWeapon", KeyAndValue(std::string("weapon"), offer));
    });
    for (int round = 0; round < 3; ++round) {
        step("merge", [&] {
            auto [a, b] = equalPair(seats());
            drag(a, b);
        });
        step("swap", [&] {
            auto [a, b] = differentPair(seats());
            drag(a, b);
        });
        step("move", [&] {
            const auto ids = seats();
            drag(seatWith(ids, true), seatWith(ids, false));
        });
        step("to the double seat", [&] { drag(seatWith(seats(), true), 12); });
        step("from the double seat", [&] { drag(12, seatWith(seats(), false)); });
        step("buy", [&] { ASSERT_TRUE(h.tap("Buy_Button")) << h.error(); });
    }
    step("sell", [&] { ASSERT_TRUE(h.drag(seatName(seatWith(seats(), true)), "Recycle", 0.05f)) << h.error(); });
    step("sign in", [&] {
        auto* page = dynamic_cast<SignPage*>(UIManager::_Instance().OpenUI("SignPage"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(h.wait(0.6f));
        ASSERT_TRUE(testsupport::tapOn(h, page, "btnNormal")) << h.error();
    });
    testsupport::FaultyVfs::setBeforeWrite(nullptr);

    // Every action did change the save (the script played as meant).
    for (size_t k = 1; k < after.size(); ++k) EXPECT_NE(after[k], after[k - 1]) << names[k - 1] << " saved nothing";

    int inconsistent = 0, lost = 0, unopened = 0, torn = 0;
    for (const KillPoint& p : snaps.points) {
        torn += p.torn;
        if (!p.opened) {
            ++unopened;
            ADD_FAILURE() << "kill after " << p.stepsDone << " actions: the save did not open as it was (" << p.why
                          << ")";
            continue;
        }
        const size_t k = size_t(p.stepsDone);
        if (p.values == after[k] || (k + 1 < after.size() && p.values == after[k + 1])) continue;
        bool older = false;
        for (size_t j = 0; j < k; ++j) older = older || p.values == after[j];
        if (older) {
            ++lost;
            ADD_FAILURE() << "kill during \"" << (k < names.size() ? names[k] : "the end")
                          << "\": an earlier finished action was lost";
        } else {
            ++inconsistent;
            std::string diff;
            for (const auto& [key, v] : after[k])
                if (auto it = p.values.find(key); it == p.values.end() || it->second != v)
                    diff += " " + key + "=" + (it == p.values.end() ? "<none>" : it->second) + " (was " + v + ")";
            ADD_FAILURE() << "kill during \"" << (k < names.size() ? names[k] : "the end")
                          << "\" left half an action; differs from the save before it in:" << diff;
        }
    }
    std::printf("save crash test: %zu actions, %d writes, %zu kills (%d in the middle of a write), "
                "%d inconsistent saves, %d lost actions, %d saves that did not open\n",
                names.size(), snaps.writes, snaps.points.size(), torn, inconsistent, lost, unopened);
    EXPECT_GE(snaps.writes, int(names.size()));
    EXPECT_EQ(inconsistent + lost + unopened, 0);
}

}  // namespace
