/*
 * Plays the game by itself with pointer events, as a player's finger would. session(), playLevel()
 * and playRange() are loops that answer open pages first, then make a move or steer, then call
 * frame(). frame() is the heartbeat: it sends the due part of the current gesture, runs one
 * application frame and updates the counters, clock and list of open pages. Taps and drags merely
 * queue steps, so their effect shows some frames later. Waits and time limits are measured in
 * counters_.frames, not in real time.
 */
#include "app/PlayBot.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>

#include "app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Collider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "frame/pages/UIManager.h"
#include "level/NewLevelModel.h"
#include "level/NewShootLevelUI.h"
#include "level/NewTargetCpt.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "main/board/MainUI.h"
#include "main/store/UnlockNewGunPage.h"
#include "player/PlayerDataModel.h"
#include "range/RangeAimUI.h"
#include "range/RangeModel.h"
#include "range/RangeTargetUI.h"
#include "range/ShootRangePage.h"

using engine::GameObject;

namespace {

// Turns seconds into frames throughout the bot; it has to match the application's fixed 60 Hz
// step.
constexpr int kFps = 60;
// A page a player would have answered long ago.
constexpr long kStuckFrames = 90L * kFps;
// Names of the scene objects that stand for a playing video and an interstitial; they are found by
// name, not through UIManager.
constexpr const char* kVideoPlaceholder = "AdPlaceholderVideo";
constexpr const char* kInterstitial = "AdPlaceholderInterstitial";

// What the bot presses on each page: with videos, then without (first shown wins).
struct PageAnswer {
    // Compared with the page name UIManager reports, and must match it exactly.
    const char* page;
    // Tried in this order when videos are wanted, before the plain paths.
    std::vector<const char*> video;
    // Tried in this order without videos, and as the fallback after the video paths.
    std::vector<const char*> plain;
};
// Built once on first use. Order within a row matters: answerPage() moves on to a later path after
// three presses on an earlier one.
const std::vector<PageAnswer>& answers() {
    static const std::vector<PageAnswer> table = {
        {"UnlockNewGunPage", {"UnlockNewGunPage/btn_get"}, {"UnlockNewGunPage/btn_get", "UnlockNewGunPage/TopBar/Close"}},
        {"GetItemPage", {"GetItemPage/Panel/btnOk"}, {"GetItemPage/Panel/btnOk", "GetItemPage/Panel/Close"}},
        {"AgainRewardPage", {"AgainRewardPage/Panel/btnOk"}, {"AgainRewardPage/Panel/btnClose"}},
        {"GoldGetPage", {"GoldGetPage/Panel/btnOk"}, {"GoldGetPage/Panel/btnClose", "GoldGetPage/Panel/Close"}},
        {"NewLevelResultPage",
         {"NewLevelResultPage/allPanel/successButtons/btn_doubleget", "NewLevelResultPage/allPanel/successButtons/btn_get_boldly",
          "NewLevelResultPage/allPanel/failButtons/btn_return"},
         {"NewLevelResultPage/allPanel/successButtons/btn_get", "NewLevelResultPage/allPanel/successButtons/btn_get_boldly",
          "NewLevelResultPage/allPanel/failButtons/btn_return"}},
        {"NewLevelRevivePage", {"NewLevelRevivePage/Panel/btn_start"}, {"NewLevelRevivePage/Panel/btnClose"}},
        {"OfflineRewardPage", {"OfflineRewardPage/Panel/btnOk"}, {"OfflineRewardPage/Panel/btn_get"}},
        {"RangeResultPage", {"RangeResultPage/Panel/btn_double", "RangeResultPage/Panel/btn_return"},
         {"RangeResultPage/Panel/btn_get", "RangeResultPage/Panel/btn_return"}},
        {"RangeShowBonusPage", {"RangeShowBonusPage/Panel/btn_start"}, {"RangeShowBonusPage/Panel/btn_start"}},
        {"SignPage", {"SignPage/Panel/btnDouble", "SignPage/Panel/Close"}, {"SignPage/Panel/btnNormal", "SignPage/Panel/Close"}},
        {"SpeedUpPage", {"SpeedUpPage/Panel/btnSpeed", "SpeedUpPage/Panel/Close"}, {"SpeedUpPage/Panel/btnSpeed", "SpeedUpPage/Panel/Close"}},
        {"SupplyBoxOpenPage", {"SupplyBoxOpenPage/Panel/btnOpen"}, {"SupplyBoxOpenPage/Panel/btnOpen", "SupplyBoxOpenPage/Panel/Close"}},
        {"EnergyGetPage", {"EnergyGetPage/Panel/btnOk"}, {"EnergyGetPage/Panel/Close"}},
        {"Gift", {"Gift/Panel/btnGet"}, {"Gift/Panel/btnGet", "Gift/Panel/btnClose", "Gift/Panel/Close"}},
        {"PausePage", {"PausePage/Panel/Group1/btnContinue"}, {"PausePage/Panel/Group1/btnContinue"}},
        {"Setting", {"Setting/Panel/Close"}, {"Setting/Panel/Close"}},
        {"WeaponStore", {"WeaponStore/Panel/Close", "WeaponStore/Close"}, {"WeaponStore/Panel/Close", "WeaponStore/Close"}},
    };
    return table;
}

// False for an object that is missing as well as for one that is hidden, so callers can ask about
// pages that were never created.
bool shownAt(const std::string& path) {
    GameObject* o = GameObject::FindGlobal(path);
    return o && o->activeInHierarchy();
}

// Null while the board does not exist; boardMove() then reports that there is nothing to do.
BagUI* board() {
    GameObject* o = GameObject::FindGlobal("BagUI");
    return o ? o->GetComponent<BagUI>() : nullptr;
}

// Null when the level's driver object is not found; steerLevel() and the give-up path both test
// for it.
NewShootLevelUI* levelDriver() {
    GameObject* o = engine::SceneManager::get().Find("NewShootLevelUI");
    return o ? o->GetComponent<NewShootLevelUI>() : nullptr;
}

// The cast gives null both for a page that is not cached and for one of another type.
ShootRangePage* rangePage() {
    return dynamic_cast<ShootRangePage*>(UIManager::_Instance().cachedPage(ShootRangePage::kName));
}

// The centre of an object on a canvas, in screen points; false when it is not shown.
bool centreOf(const std::string& path, glm::vec2& out) {
    std::string why;
    return ScriptPlayer::resolveTarget(path, out, why);
}

// The centre of a shown object on a canvas, in screen points.
bool centreOfObject(const GameObject* o, glm::vec2& out) {
    if (!o || !o->activeInHierarchy() || !o->rectTransform()) return false;
    // Lays the UI out first, so the corners belong to the current frame and not to an earlier one.
    engine::UI::layout();
    glm::vec3 w[4];
    o->rectTransform()->GetWorldCorners(w);
    out = (glm::vec2(w[0]) + glm::vec2(w[2])) * 0.5f;
    return true;
}

// Points on the border count as inside.
bool inside(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }

}  // namespace

// The clock becomes the game's current one and is also returned. Pass the same object to the
// constructor, so that the time the bot advances is the time the game reads.
std::shared_ptr<engine::FakeClock> PlayBot::installClock(int64_t startEpoch) {
    auto clock = std::make_shared<engine::FakeClock>(startEpoch, 0);
    engine::Clock::setCurrent(clock);
    return clock;
}

PlayBot::PlayBot(App& app, std::shared_ptr<engine::FakeClock> clock, Habits habits)
    : app_(app), clock_(std::move(clock)), habits_(habits) {
    // The zero point of elapsed(). Without a clock both now() and elapsed() stay at 0.
    start_ = clock_ ? clock_->now() : 0;
}

int64_t PlayBot::now() const { return clock_ ? clock_->now() : 0; }
int64_t PlayBot::elapsed() const { return now() - start_; }

bool PlayBot::levelLoaded() const { return engine::SceneManager::get().IsSceneLoaded(MainUI::kLevelScene); }
bool PlayBot::rangeOpen() const { return UIManager::_Instance().isOpen(ShootRangePage::kName); }

std::vector<std::string> PlayBot::openPages() const { return UIManager::_Instance().openNames(); }

// Returns false when the application wants to stop, and the loops that test it end there. The
// gesture goes first, so the application sees the pointer events in this same frame. Calls to
// app_.frame() made elsewhere skip all this bookkeeping and do not count as bot frames.
bool PlayBot::frame() {
    runGesture();
    const bool more = app_.frame();
    ++counters_.frames;
    // Game time moves in whole seconds, one for each 60 frames, however fast the frames really
    // run.
    if (clock_ && ++subSecondFrames_ >= kFps) {
        subSecondFrames_ = 0;
        clock_->advance(1);
    }
    // Videos: one that closes by itself was watched to its end.
    const bool video = shownAt(kVideoPlaceholder);
    // A new video starts with the flag cleared, so an earlier close is not held against it.
    if (video && !videoOnScreen_) videoClosedByMe_ = false;
    if (!video && videoOnScreen_) {
        if (videoClosedByMe_) ++counters_.videosDeclined;
        else ++counters_.videosWatched;
    }
    videoOnScreen_ = video;
    // Pages left open.
    std::map<std::string, long> seen;
    // Rebuilds the table from the pages open now. A page that closed drops out, and when it opens
    // again its age starts from zero.
    for (const std::string& name : openPages()) {
        auto it = openSince_.find(name);
        const long since = it == openSince_.end() ? counters_.frames : it->second;
        seen[name] = since;
        // The range's own page stays open through its round; the level's pages through the level.
        const bool longLived = name == ShootRangePage::kName || name.rfind("NewShootLevel", 0) == 0;
        // Equality, not "at least": the age grows by one a frame, so a stuck page is noted once,
        // at 5400 frames, and not again in each frame after.
        if (!longLived && counters_.frames - since == kStuckFrames) stuck_.push_back(name);
    }
    openSince_ = std::move(seen);
    if (frameHook_) frameHook_();
    return more;
}

// Gives up early with false when the application ends.
bool PlayBot::waitFrames(int n) {
    for (int i = 0; i < n; ++i)
        if (!frame()) return false;
    return true;
}

// ---- gestures ----

void PlayBot::runGesture() {
    // Sends the queued steps. A step acts at once and then holds for its number of frames. For a
    // tap, {Down, 1} and {Up, 1}: the first frame sends Down, the second sends Up, the third finds
    // the list at its end and clears it. So a tap occupies gesture_ for three calls.
    if (gesture_.empty()) return;
    engine::EventSystem& ev = app_.eventSystem();
    if (gestureWait_ > 0) {
        --gestureWait_;
        if (gestureWait_ > 0) return;
        ++gestureAt_;
    }
    while (gestureAt_ < gesture_.size()) {
        const Step& s = gesture_[gestureAt_];
        switch (s.kind) {
            case Step::Down:
                ev.pointerDown(s.at);
                fingerDown_ = true;
                // finger_ follows the last point sent, so releaseFinger() can lift the finger
                // where it really is.
                finger_ = s.at;
                break;
            case Step::Move:
                ev.pointerMove(s.at);
                finger_ = s.at;
                break;
            case Step::Up:
                ev.pointerUp(s.at);
                fingerDown_ = false;
                break;
            case Step::Wait:
                break;
        }
        // A step with zero frames would run straight on into the next one within the same frame.
        if (s.frames > 0) {
            gestureWait_ = s.frames;
            return;
        }
        ++gestureAt_;
    }
    gesture_.clear();
    gestureAt_ = 0;
}

// Queues the tap and returns; true means accepted, not that something was hit. It is refused while
// a gesture runs or the finger is held down, as there is a single finger.
bool PlayBot::tapPoint(glm::vec2 screen) {
    if (busy() || fingerDown_) return false;
    gesture_ = {{Step::Down, screen, 1}, {Step::Up, screen, 1}};
    gestureAt_ = 0;
    gestureWait_ = 0;
    return true;
}

bool PlayBot::tapPath(const std::string& path) {
    glm::vec2 p;
    if (!centreOf(path, p)) return false;
    return tapPoint(p);
}

bool PlayBot::dragPoints(glm::vec2 from, glm::vec2 to, float seconds) {
    if (busy() || fingerDown_) return false;
    // At 0.25 s this is 15 moves, one a frame. The minimum of 2 gives even an instant drag some
    // movement between down and up.
    const int n = std::max(2, int(seconds * kFps));
    gesture_.clear();
    gesture_.push_back({Step::Down, from, 1});
    // The last move has i equal to n and lands exactly on the target, so the release happens where
    // the finger already is.
    for (int i = 1; i <= n; ++i) gesture_.push_back({Step::Move, from + (to - from) * (float(i) / float(n)), 1});
    gesture_.push_back({Step::Up, to, 1});
    gestureAt_ = 0;
    gestureWait_ = 0;
    return true;
}

bool PlayBot::dragPaths(const std::string& from, const std::string& to, float seconds) {
    glm::vec2 a, b;
    // Both ends are resolved before the finger goes down, so a missing target never leaves a
    // half-done drag.
    if (!centreOf(from, a) || !centreOf(to, b)) return false;
    return dragPoints(a, b, seconds);
}

// Drops whatever is left of the gesture and sends the Up itself, so the game is not left with a
// held finger. Does nothing when the finger is already up.
void PlayBot::releaseFinger() {
    if (!fingerDown_) return;
    gesture_.clear();
    gestureAt_ = 0;
    gestureWait_ = 0;
    app_.eventSystem().pointerUp(finger_);
    fingerDown_ = false;
    steering_ = false;
}

// ---- pages ----

bool PlayBot::answerComboGuide() {
    GameObject* page = GameObject::FindGlobal("ComboGunGuidePage");
    if (!page || !page->activeInHierarchy()) return false;
    if (busy()) return true;
    if (shownAt("ComboGunGuidePage/btnStart")) {
        tapPath("ComboGunGuidePage/btnStart");
        return true;
    }
    // The lesson: hold the practice grip and pull it down for a couple of seconds.
    glm::vec2 grip;
    GameObject* slider = page->Find("ShootSlider");
    if (!slider || !slider->activeInHierarchy() || !centreOf(slider->path(), grip)) return true;
    // Screen y points up, so the pull goes to lower values. The grip is held 50 below its start
    // for 150 frames, which is 2.5 seconds, and the 30 frames after the release keep the next
    // action from coming too soon.
    gesture_ = {{Step::Down, grip, 2}, {Step::Move, grip + glm::vec2(0, -30), 2}, {Step::Move, grip + glm::vec2(0, -50), 150},
                {Step::Up, grip + glm::vec2(0, -50), 30}};
    gestureAt_ = 0;
    gestureWait_ = 0;
    return true;
}

// Picks a button for one page. It returns true even when it just waits, so the caller does not act
// behind the page.
bool PlayBot::answerPage(const std::string& name) {
    const long since = openSince_.count(name) ? openSince_[name] : counters_.frames;
    // Let it pop in before pressing, and give a press time to work before the next.
    if (counters_.frames - since < 40) return true;
    if (lastAnswer_.count(name) && counters_.frames - lastAnswer_[name] < 45) return true;
    const PageAnswer* row = nullptr;
    for (const PageAnswer& a : answers())
        if (name == a.page) row = &a;
    std::vector<std::string> choices;
    if (row) {
        // takeGifts alone is enough to want the video on the Gift page.
        bool video = habits_.watchVideos || (habits_.takeGifts && name == "Gift");
        if (name == "UnlockNewGunPage" && !video) {
            // Without videos the claim button is taken only when it pays at once.
            auto* page = dynamic_cast<UnlockNewGunPage*>(UIManager::_Instance().cachedPage(name));
            // Puts Close first here. The plain list appended below adds nothing, since both paths
            // are already present; when videoShown() is false the plain order applies, with the
            // claim button first.
            if (page && page->videoShown()) choices = {"UnlockNewGunPage/TopBar/Close", "UnlockNewGunPage/btn_get"};
        }
        // The video choice first (when wanted), then the plain ones: a press that led
        // nowhere (a gift already claimed, a video with no fill) falls through to them.
        if (choices.empty() && video)
            for (const char* c : row->video) choices.emplace_back(c);
        // Skips paths already in the list. A repeated path would get a second turn of three
        // presses.
        for (const char* c : row->plain)
            if (std::find(choices.begin(), choices.end(), c) == choices.end()) choices.emplace_back(c);
    } else {
        // A page the bot has not met: the usual ways out.
        for (const char* c : {"/Panel/Close", "/Panel/btnClose", "/Close", "/btnClose", "/Panel/btnOk", "/btnOk"})
            choices.push_back(name + c);
    }
    // A press that led nowhere is not repeated for ever: the next choice is tried.
    const int tries = answerTries_[name];
    // Hidden buttons are dropped before the pick, so the index counts those on screen.
    std::vector<std::string> shown;
    for (const std::string& c : choices)
        if (shownAt(c)) shown.push_back(c);
    if (shown.empty()) return true;  // its buttons are still coming in
    // Presses 1 to 3 go to the first shown button, 4 to 6 to the second and so on; from then on
    // the last one is kept.
    const std::string& pick = shown[std::min<size_t>(size_t(tries / 3), shown.size() - 1)];
    // A tap that was not accepted counts neither as a try nor as an answer, so it is attempted
    // again in the next frame.
    if (tapPath(pick)) {
        lastAnswer_[name] = counters_.frames;
        ++answerTries_[name];
    }
    return true;
}

// True means that a gesture or page has the bot's attention and the caller should just run a
// frame; false means the way is free. The order goes from the top layer down: video, interstitial,
// combo guide, then ordinary pages.
bool PlayBot::answerPages() {
    if (busy()) return true;
    if (shownAt(kVideoPlaceholder)) {
        bool giftOpen = UIManager::_Instance().isOpen("Gift");
        if (habits_.watchVideos || (habits_.takeGifts && giftOpen)) return true;  // watched to its end
        // The flag keeps the close to one press for a video and tells frame() to count it as
        // declined.
        if (!videoClosedByMe_ && tapPath(std::string(kVideoPlaceholder) + "/Close")) videoClosedByMe_ = true;
        return true;
    }
    if (shownAt(kInterstitial)) {
        tapPath(std::string(kInterstitial) + "/Close");
        return true;
    }
    if (answerComboGuide()) return true;
    // The newest page first: it sits on top.
    std::string top;
    // Two pages first seen in the same frame tie, and the strict comparison keeps the one whose
    // name sorts first.
    long newest = -1;
    for (const auto& [name, since] : openSince_) {
        if (name == ShootRangePage::kName || name == "ComboGunGuidePage") continue;
        // openSince_ dates from the last frame; a page may have closed since.
        if (!UIManager::_Instance().isOpen(name)) continue;
        if (since > newest) {
            newest = since;
            top = name;
        }
    }
    // Forgets the tries of pages that have closed, so a page that opens again starts with its
    // first choice.
    for (auto it = answerTries_.begin(); it != answerTries_.end();)
        it = openSince_.count(it->first) ? std::next(it) : answerTries_.erase(it);
    if (top.empty()) return false;
    return answerPage(top);
}

// The text is stored before the early return, so the reason survives when no picture is taken. At
// most 20 pictures are saved.
void PlayBot::problem(const std::string& what) {
    problem_ = what;
    if (shotFolder_.empty() || shots_ >= 20) return;
    app_.setHeadlessDrawInterval(1);
    // Runs the application directly, so this extra frame for the picture advances neither the
    // bot's frame count nor its clock.
    app_.frame();
    app_.setHeadlessDrawInterval(1 << 30);
    std::string open;
    for (const std::string& n : openPages()) open += " " + n;
    const std::string path = shotFolder_ + "/bot-problem-" + std::to_string(++shots_) + ".png";
    app_.renderer().savePng(path);
    problem_ += " (open:" + open + "; " + path + ")";
}

// ---- the board ----

double PlayBot::secondsToNextBuy() const {
    // Returns 0 when a gun is affordable now and -1 when there is no income to wait for. With a
    // price of 100, 40 in hand and 3 a second the answer is 20.
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    const engine::BigInteger price = pd.ui_currentLevelMoney;
    const engine::BigInteger money = pd.GetMoney();
    if (money >= price) return 0;
    const double speed = pd.MoneySpeed().toDouble();
    if (speed <= 0) return -1;
    // Subtracts as big integers first; two huge amounts turned into doubles could lose their small
    // difference.
    return (price - money).toDouble() / speed;
}

// Does at most one thing a call: judge the last move, merge, buy or sell. True means a move was
// made or is being waited for; false means the board has nothing to offer now.
bool PlayBot::boardMove() {
    BagUI* bag = board();
    if (!bag || bag->gridGroup.size() < 12) return false;
    std::vector<int> ids;
    // A missing seat reads as 0, the same as an empty one.
    for (GridUI* g : bag->gridGroup) ids.push_back(g ? g->getWeaponId() : 0);
    // The last move is judged by what it did: one that changed nothing (the board was
    // busy, the game said no) is not repeated at once.
    if (lastMove_ != Move::None) {
        // Gives the move 20 frames to play out; judged earlier, an unchanged board would look like
        // a refusal.
        if (counters_.frames - moveFrame_ < 20) return true;
        if (ids == movedFrom_) {
            // Two seconds of rest. During it the function still returns true, so session() does
            // not take the pause for the end of its work.
            boardRestUntil_ = counters_.frames + 2 * kFps;
            ++fruitless_;
        } else if (lastMove_ == Move::Merge) {
            ++counters_.merges;
        } else if (lastMove_ == Move::Buy) {
            ++counters_.buys;
        } else {
            ++counters_.sells;
        }
        if (ids != movedFrom_) fruitless_ = 0;
        lastMove_ = Move::None;
    }
    // A few fruitless moves in a row: the board is left alone for this visit.
    if (fruitless_ >= 4) return false;
    if (counters_.frames < boardRestUntil_) return true;
    // Remembers the board before the move, which the next calls compare with to see whether it
    // worked.
    auto made = [&](Move m) {
        lastMove_ = m;
        movedFrom_ = ids;
        moveFrame_ = counters_.frames;
        return true;
    };
    // Merge the highest pair first: it is worth the most.
    int bestA = -1, bestB = -1, bestLevel = 0;
    // Looks at each pair of seats once. With seats holding 3, 5, 3, 5 it picks the two 5s; between
    // pairs of equal level the first one found stays. Ids of 70 and up are left alone.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            if (ids[a] > 0 && ids[a] == ids[b] && ids[a] < 70 && ids[a] > bestLevel) {
                bestLevel = ids[a];
                bestA = a;
                bestB = b;
            }
    if (bestA >= 0 && dragPaths("Seat" + std::to_string(bestA), "Seat" + std::to_string(bestB), 0.25f)) return made(Move::Merge);
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    const int empty = int(std::count(ids.begin(), ids.end(), 0));
    const bool affordable = pd.GetMoney() >= pd.ui_currentLevelMoney;
    // A purchase is noted when the tap was accepted. If the button could not be tapped, nothing is
    // recorded and the call returns false.
    if (empty > 0 && affordable) return tapPath("Buy_Button") && made(Move::Buy);
    // A full board with no pair: the lowest gun makes room when a new one is worth more.
    if (empty == 0 && affordable) {
        int low = 0;
        for (int i = 1; i < 12; ++i)
            if (ids[i] < ids[low]) low = i;
        // With a lowest gun of 2 and a buy level of 5, the 2 is dragged to the recycler. The freed
        // seat is filled by a later call, once this one has been judged.
        const int buyLevel = pd.currentBuyLevel();
        const bool pairs = std::count(ids.begin(), ids.end(), buyLevel) > 0;
        if ((ids[low] < buyLevel || pairs) && dragPaths("Seat" + std::to_string(low), "FeaturesUI/Recycle", 0.3f))
            return made(Move::Sell);
    }
    return false;
}

// Tries one thing a call, in a fixed order: supply box, sign-in, gift, speed-up, browsing, and the
// board last. The "tried" flags are cleared by session(), so they last for one visit.
bool PlayBot::mainScreenMove(bool) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // A box is tried once a visit: it may open for a video only, or not at all (the day's
    // boxes are used up), and the board must not wait on it.
    if (!supplyTried_ && shownAt("SupplyBox/SupplyImage") && tapPath("SupplyBox/SupplyImage")) {
        supplyTried_ = true;
        ++counters_.supplyBoxes;
        return true;
    }
    if (habits_.signIn && !pd.isTodaySign()) {
        if (shownAt("ExpansionUI/Panel/Sign")) {
            if (tapPath("ExpansionUI/Panel/Sign")) return true;
        }
    }
    // With watchVideos the gift is opened again and again until the daily count runs out;
    // otherwise once a visit.
    if (habits_.takeGifts && pd.getDailyGiftAdsLeftCount() > 0 && shownAt("FeaturesUI/GiftPackage") &&
        (habits_.watchVideos || !giftTried_)) {
        giftTried_ = true;
        if (tapPath("FeaturesUI/GiftPackage")) return true;
    }
    if (habits_.speedUp && pd.MoneySpeed() > engine::BigInteger(0) && !speedUpTried_ && shownAt("FeaturesUI/Accelerate")) {
        speedUpTried_ = true;
        if (tapPath("FeaturesUI/Accelerate")) return true;
    }
    if (habits_.browsePages && counters_.frames - lastBrowse_ > 20L * kFps) {
        // Set before the tap, so a place that is not shown still uses up its turn and the next one
        // comes 1200 frames later.
        lastBrowse_ = counters_.frames;
        static const char* const places[] = {"FeaturesUI/WeaponStore", "ExpansionUI/Panel/Setting", "ExpansionUI/Panel/btn_slider",
                                             "FeaturesUI/Accelerate", "FeaturesUI/GiftPackage"};
        const char* place = places[browseTurn_++ % 5];
        if (shownAt(place) && tapPath(place)) {
            ++counters_.pagesBrowsed;
            return true;
        }
    }
    return boardMove();
}

// Plays one visit to the main screen and returns the seconds it took, which can be less than
// maxSeconds when there is nothing left to do.
float PlayBot::session(float maxSeconds, bool) {
    const long start = counters_.frames;
    const long limit = long(maxSeconds * kFps);
    giftTried_ = false;
    speedUpTried_ = false;
    supplyTried_ = false;
    fruitless_ = 0;
    int quiet = 0;
    while (counters_.frames - start < limit) {
        // The main screen gets its turn when no gesture runs and no page wants an answer.
        bool acted = busy() || answerPages();
        if (!acted) acted = mainScreenMove(false);
        if (acted) {
            quiet = 0;
            // A board move waits for its animation before the next is judged.
            if (!frame()) break;
            continue;
        }
        // Nothing for now: a little longer, since pages and pops arrive late.
        if (++quiet > 90) break;
        if (!frame()) break;
    }
    return float(counters_.frames - start) / kFps;
}

// Lets time pass and keeps answering pages, but makes no moves on the main screen.
void PlayBot::idle(float seconds) {
    const long end = counters_.frames + long(seconds * kFps);
    while (counters_.frames < end) {
        if (!busy()) answerPages();
        if (!frame()) return;
    }
}

// The order matters: the clock jumps between background() and foreground(), with a frame after
// each, so the game meets the lost time on its return as it would on a phone. The gesture is
// finished first, so no finger is down when it leaves.
void PlayBot::away(int64_t seconds) {
    finishGesture();
    app_.background();
    frame();
    if (clock_) clock_->advance(seconds);
    app_.foreground();
    ++counters_.awayTrips;
    frame();
}

// ---- the shooting level ----

void PlayBot::steerLevel() {
    // Moves the held finger so that the aim point drifts to the nearest visible target. It sends
    // pointer events directly instead of queueing a gesture, one small correction a frame.
    NewShootLevelUI* d = levelDriver();
    NewLevelModel& m = NewLevelModel::_Instance();
    if (!d || !d->mLevelCamera || m.GameState() != NL_LEVEL_STATE::SHOOTING || d->refilling) {
        if (fingerDown_ && !busy()) releaseFinger();
        return;
    }
    engine::GameObject* view = d->currentRoundView();
    if (!view) return;
    const glm::vec2 aim = d->aimScreenPoint();
    const glm::vec2 screen = engine::UI::screenSize();
    glm::vec2 best{0, 0};
    // Also the mark for "nothing found": it is still this large after the loop when no target
    // qualified.
    float bestD = 1e9f;
    for (NewTargetCpt* t : view->GetComponentsInChildren<NewTargetCpt>()) {
        if (t->isDestoryed() || !t->gameObject().activeInHierarchy()) continue;
        auto* col = t->gameObject().GetComponentInChildren<engine::Collider>();
        if (!col || !col->gameObject().activeInHierarchy()) continue;
        const glm::vec3 c = (col->boundsMin() + col->boundsMax()) * 0.5f;
        const glm::vec3 s = d->mLevelCamera->WorldToScreenPoint(c);
        // A z of zero or less lies behind the camera, where the projected x and y mean nothing.
        if (s.z <= 0 || !inside(glm::vec2(s), {0, 0}, screen)) continue;
        const float dist = glm::length(glm::vec2(s) - aim);
        if (dist < bestD) {
            bestD = dist;
            best = glm::vec2(s);
        }
    }
    if (bestD >= 1e9f) return;  // nothing in sight yet: the finger waits where it is
    engine::EventSystem& ev = app_.eventSystem();
    // A little below the middle, and well inside the area tested further down.
    const glm::vec2 centre = screen * glm::vec2(0.5f, 0.45f);
    if (!fingerDown_) {
        ev.pointerDown(centre);
        finger_ = centre;
        fingerDown_ = true;
        steering_ = true;
        return;
    }
    // Covers 30 percent of the gap, at most 30 points a frame. A gap of 200 would give 60 and is
    // cut to 30; a gap of 50 gives 15, so the aim slows as it closes in.
    glm::vec2 step = (best - aim) * 0.3f;
    const float len = glm::length(step);
    if (len > 30.0f) step *= 30.0f / len;
    const glm::vec2 next = finger_ + step;
    // Out of room on the pad: lift and put the finger down again in the middle.
    if (!inside(next, screen * glm::vec2(0.1f, 0.22f), screen * glm::vec2(0.9f, 0.78f))) {
        // Lifts at the last point sent. The next call finds the finger up and sets it down in the
        // centre, from where there is room again.
        ev.pointerUp(finger_);
        fingerDown_ = false;
        return;
    }
    ev.pointerMove(next);
    finger_ = next;
}

// Brings the bot back to a free finger and no open pages. Each loop has its own limit, 10, 20 and
// 10 seconds, so a page that never closes cannot hang the bot. The last one lets a tap queued by
// answerPages() finish.
void PlayBot::finishGesture() {
    for (int i = 0; i < 10 * kFps && busy(); ++i) frame();
    releaseFinger();
    // Pages still up are answered first: a pop-up sits over the buttons.
    for (int i = 0; i < 20 * kFps && (busy() || answerPages()); ++i) frame();
    for (int i = 0; i < 10 * kFps && busy(); ++i) frame();
}

// True means that the level ran to its end, won or lost; false means it did not start or had to be
// given up, with the reason in problem_.
bool PlayBot::playLevel() {
    problem_.clear();
    finishGesture();
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    // Compared again after the level, as a higher number is how a win is recognised.
    const int before = pd.ChallengeLevel();
    if (!levelLoaded() && pd.DoubleSeat() == 0) {
        tapPath("BtnShootLevel");  // the first tap seats the best gun
        waitFrames(40);
    }
    // The button may not answer at once (the board is still coming up): a few tries.
    for (int attempt = 0; attempt < 3 && !levelLoaded(); ++attempt) {
        if (!tapPath("BtnShootLevel")) {
            problem("the level button is not on screen");
            return false;
        }
        for (int i = 0; i < 2 * kFps && !levelLoaded(); ++i) frame();
    }
    if (!levelLoaded()) {
        problem("the level did not load");
        return false;
    }
    ++counters_.levelsPlayed;
    // 18000 frames, or five minutes of game time.
    const long limit = counters_.frames + 300L * kFps;
    // A level where nothing moves for a long while (no round, score, state or clock
    // change) is not going to end by itself.
    NewLevelModel& lm = NewLevelModel::_Instance();
    // A snapshot of what should change while the level is alive. Any difference restarts the
    // 45-second wait, so a countdown in lm.time alone keeps it going.
    auto mark = [&] { return std::make_tuple(lm.roundIdx, lm.score, int(lm.GameState()), lm.time, openPages().size()); };
    auto lastMark = mark();
    long markFrame = counters_.frames;
    bool frozen = false;
    while (levelLoaded() && counters_.frames < limit) {
        if (mark() != lastMark) {
            lastMark = mark();
            markFrame = counters_.frames;
        } else if (counters_.frames - markFrame > 45L * kFps) {
            frozen = true;
            break;
        }
        bool paged = false;
        for (const std::string& n : openPages())
            if (n != ShootRangePage::kName) paged = true;
        if (paged || shownAt(kVideoPlaceholder)) {
            if (fingerDown_ && !busy()) releaseFinger();
            // The first few lost levels are pictured, the way the player saw them end.
            if (!shotFolder_.empty() && lossShots_ < 3 && UIManager::_Instance().isOpen("NewLevelRevivePage") &&
                counters_.frames - openSince_["NewLevelRevivePage"] == 50) {
                // Draws one extra frame for the picture. The exact age of 50 frames makes it
                // happen once for each opening of the page.
                app_.setHeadlessDrawInterval(1);
                app_.frame();
                app_.setHeadlessDrawInterval(1 << 30);
                app_.renderer().savePng(shotFolder_ + "/bot-level-lost-" + std::to_string(++lossShots_) + ".png");
            }
            answerPages();
        } else if (!busy()) {
            steerLevel();
        }
        if (!frame()) break;
    }
    releaseFinger();
    if (levelLoaded()) {
        problem(std::string(frozen ? "the level stood still for 45 s" : "the level did not end within five minutes") +
                " (level " + std::to_string(pd.ChallengeLevel()) + ", round " + std::to_string(NewLevelModel::_Instance().roundIdx) +
                ", state " + std::to_string(int(NewLevelModel::_Instance().GameState())) + ")");
        // A player gives up through the pause page's exit.
        std::string keep = problem_;
        glm::vec2 pause;
        NewShootLevelUI* d = levelDriver();
        if (d && centreOfObject(d->mPause, pause) && tapPoint(pause)) waitFrames(40);
        if (tapPath("PausePage/Panel/Group2/btnExit")) waitFrames(90);
        problem_ = keep;
        return false;
    }
    // A second for the main screen to come back and its pages to be answered before the result is
    // read.
    idle(1.0f);
    if (pd.ChallengeLevel() > before) ++counters_.levelsWon;
    else if (NewLevelModel::_Instance().dieType == 1) ++counters_.lostByMark;
    else ++counters_.lostByTime;
    return true;
}

// ---- the range ----

void PlayBot::steerRange() {
    // Handles both kinds of gun: a combo gun is fired by holding its grip, a single-shot gun by
    // tapping when the sight is near the centre.
    ShootRangePage* page = rangePage();
    RangeModel& m = RangeModel::_Instance();
    const bool bonus = m.GameState() == SHOOT_STATE::GEM_BONUS;
    if (!page || !page->mAimPanel || !page->mTargetPanel || (m.GameState() != SHOOT_STATE::SHOOTING && !bonus)) {
        if (fingerDown_ && !busy()) releaseFinger();
        return;
    }
    if (busy()) return;
    if (shownAt(page->gameObject().path() + "/Shoot2") || (page->findChild("Shoot2") && page->findChild("Shoot2")->activeInHierarchy())) {
        // A combo gun fires while its grip is held; a steady half pull holds the recoil.
        GameObject* slider = page->findChild("ShootSlider");
        glm::vec2 grip;
        if (!fingerDown_ && slider && centreOf(slider->path(), grip)) {
            // Has no Up step, so the finger stays on the grip when the list runs out.
            // releaseFinger() lifts it when shooting stops, another page opens or the range
            // closes.
            gesture_ = {{Step::Down, grip, 2}, {Step::Move, grip + glm::vec2(0, -20), 2}, {Step::Move, grip + glm::vec2(0, -35), 1}};
            gestureAt_ = 0;
            gestureWait_ = 0;
        }
        return;
    }
    GameObject* centre = page->mTargetPanel->center;
    GameObject* fire = page->findChild("Shoot1");
    if (!centre || !fire || !fire->activeInHierarchy() || m.bulletClip <= 0) return;
    const glm::vec2 sight = glm::vec2(page->mAimPanel->gameObject().transform().position());
    const glm::vec2 bull = glm::vec2(centre->transform().position());
    // The bonus gem is big and still: every shot is worth firing.
    if (!bonus && glm::length(sight - bull) > page->mTargetPanel->interval * 1.2f) return;
    // At least 8 frames between shots, which also leaves the previous tap time to finish.
    if (counters_.frames - rangeShotFrame_ < 8) return;
    glm::vec2 p;
    if (centreOf(fire->path(), p) && tapPoint(p)) rangeShotFrame_ = counters_.frames;
}

// Plays one round of the range, with the same contract as playLevel(): false comes with a reason
// in problem_.
bool PlayBot::playRange() {
    problem_.clear();
    finishGesture();
    for (int attempt = 0; attempt < 3 && !rangeOpen(); ++attempt) {
        if (!tapPath("BtnShootRange")) {
            problem("the range button is not on screen");
            return false;
        }
        for (int i = 0; i < 2 * kFps && !rangeOpen(); ++i) frame();
    }
    if (!rangeOpen()) {
        problem("the range did not open");
        return false;
    }
    ++counters_.rangeRounds;
    // 24000 frames, or 400 seconds of game time.
    const long limit = counters_.frames + 400L * kFps;
    while (rangeOpen() && counters_.frames < limit) {
        bool paged = shownAt(kVideoPlaceholder) || shownAt("ComboGunGuidePage");
        for (const std::string& n : openPages())
            if (n != ShootRangePage::kName) paged = true;
        if (paged) {
            // The finger stays down for the combo guide, because its lesson is itself a held pull.
            if (fingerDown_ && !busy() && !shownAt("ComboGunGuidePage")) releaseFinger();
            answerPages();
        } else {
            steerRange();
        }
        if (!frame()) break;
    }
    releaseFinger();
    if (rangeOpen()) {
        problem("the range did not close within its round");
        return false;
    }
    // One more second, so pages that follow the round are answered before the caller goes on.
    idle(1.0f);
    return true;
}
