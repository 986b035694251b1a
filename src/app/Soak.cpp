#include "app/Soak.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>

#include "app/PlayBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/BigInteger.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "frame/messages/MessageCenter.h"
#include "frame/pages/UIManager.h"
#include "main/board/BagUI.h"
#include "main/board/GridUI.h"
#include "player/PlayerDataModel.h"

namespace {

constexpr int kMaxGun = 70;
// Growth allowed over the warm figures before a quiet moment counts as a leak: room
// for what the main screen has in flight at any moment (a supply plane, a hint, a
// burst of coins), far below what one page or one level leaves when it leaks.
constexpr long kObjectSlack = 300, kPageObjectSlack = 400, kTweenSlack = 40, kTimerSlack = 24, kListenerSlack = 24;

bool gunOk(int id) { return id >= 0 && id <= kMaxGun; }

// Objects under each path of the scene tree, a few levels deep: where growth lives.
long census(const engine::GameObject& o, const std::string& path, int depth, std::map<std::string, long>& out) {
    long n = 1;
    for (const auto& c : o.children()) n += census(*c, path + "/" + c->name(), depth + 1, out);
    if (depth <= 6) out[path] = n;
    return n;
}
std::map<std::string, long> census() {
    std::map<std::string, long> out;
    for (engine::Scene* sc : engine::SceneManager::get().loadedScenes())
        for (const auto& r : sc->roots()) census(*r, r->name(), 0, out);
    return out;
}
// The deepest places that grew by more than a few objects.
std::string growth(const std::map<std::string, long>& before, const std::map<std::string, long>& now) {
    std::vector<std::pair<long, std::string>> grown;
    for (const auto& [path, n] : now) {
        auto it = before.find(path);
        const long d = n - (it == before.end() ? 0 : it->second);
        if (d < 20) continue;
        bool deeper = false;  // a child path that grew as much says it better
        for (auto c = now.upper_bound(path + "/"); c != now.end() && c->first.rfind(path + "/", 0) == 0; ++c) {
            auto b = before.find(c->first);
            if (c->second - (b == before.end() ? 0 : b->second) >= d - 5) deeper = true;
        }
        if (!deeper) grown.emplace_back(d, path);
    }
    std::sort(grown.rbegin(), grown.rend());
    std::string text;
    for (size_t i = 0; i < grown.size() && i < 4; ++i) text += " +" + std::to_string(grown[i].first) + " " + grown[i].second;
    return text.empty() ? "" : " (grew:" + text + ")";
}

}  // namespace

long Soak::residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Soak::Soak(PlayBot& bot) : bot_(bot) {
    bot_.onFrame([this] { checkFrame(); });
}

void Soak::fail(const std::string& what) {
    if (f_.failures.size() < 20) f_.failures.push_back("at " + std::to_string(bot_.elapsed()) + " s: " + what);
}

void Soak::checkFrame() {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    if (pd.GetMoney() < engine::BigInteger(0)) fail("money below zero: " + pd.GetMoney().toString());
    if (pd.GetGem() < 0) fail("gems below zero: " + std::to_string(pd.GetGem()));
    for (int id : pd.getGunList())
        if (!gunOk(id)) fail("a stored seat holds gun " + std::to_string(id));
    if (!gunOk(pd.DoubleSeat())) fail("the double seat holds gun " + std::to_string(pd.DoubleSeat()));
    if (engine::GameObject* o = engine::GameObject::FindGlobal("BagUI"))
        if (auto* bag = o->GetComponent<BagUI>())
            for (GridUI* g : bag->gridGroup)
                if (g && !gunOk(g->getWeaponId())) fail("seat shows gun " + std::to_string(g->getWeaponId()));
    if (bot_.stuckPages().size() > f_.failures.size())
        fail("page stuck open: " + bot_.stuckPages().back());
}

void Soak::quietPoint() {
    // Nothing open, nothing loaded: what is alive now is the main screen and the pages
    // built so far, which stay cached by design.
    bot_.idle(3.0f);
    if (!bot_.openPages().empty() || bot_.levelLoaded()) return;
    UIManager& pages = UIManager::_Instance();
    const long inPages = pages.cachedObjectCount();
    // Objects outside the pages and the prefab templates, both caches that fill once.
    const long outside = engine::GameObject::liveCount() - inPages - engine::Prefab::cachedObjectCount();
    const long tweens = engine::TweenManager::Current().ActiveCount();
    const long timers = engine::Scheduler::main().pendingCount();
    const long listeners = MessageCenter::_Instance().heldCount();
    const int pageKinds = pages.cachedCount();
    const long rss = residentKiB();
    f_.rssPeakKiB = std::max(f_.rssPeakKiB, rss);
    f_.rssEndKiB = rss;
    const PlayBot::Counters& c = bot_.counters();
    // Warm once the level and (when open) the range have been visited.
    if (!warm_) {
        if (c.levelsPlayed < 1 || (c.rangeRounds < 1 && PlayerDataModel::_Instance().getMaxUnlock() >= 9)) return;
        warm_ = true;
        f_.rssStartKiB = rss;
        f_.objectsStart = f_.objectsMax = outside;
        f_.tweensStart = f_.tweensMax = tweens;
        f_.timersStart = f_.timersMax = timers;
        f_.listenersStart = f_.listenersMax = listeners;
        pageKinds_ = pageKinds;
        pageObjects_ = inPages;
        warmCensus_ = census();
        return;
    }
    ++quietPoints_;
    // A page built for the first time brings its objects, handlers and resources for good.
    if (pageKinds != pageKinds_) {
        f_.listenersStart = std::max(f_.listenersStart, listeners);
        f_.objectsStart = std::max(f_.objectsStart, outside);
        pageKinds_ = pageKinds;
        pageObjects_ = inPages;
        warmCensus_ = census();
    }
    auto check = [&](const char* what, long now, long start, long& max, long slack) {
        max = std::max(max, now);
        if (now > start + slack)
            fail(std::string(what) + " left behind: " + std::to_string(now) + " at a quiet moment, " + std::to_string(start) +
                 " when warm" + (what[0] == 'o' ? growth(warmCensus_, census()) : std::string()));
    };
    long pagesMax = pageObjects_;
    check("objects", outside, f_.objectsStart, f_.objectsMax, kObjectSlack);
    check("objects in closed pages", inPages, pageObjects_, pagesMax, kPageObjectSlack);
    check("tweens", tweens, f_.tweensStart, f_.tweensMax, kTweenSlack);
    check("timers", timers, f_.timersStart, f_.timersMax, kTimerSlack);
    check("message listeners", listeners, f_.listenersStart, f_.listenersMax, kListenerSlack);
}

Soak::Figures Soak::run(double hours, uint64_t seed, long maxFrames, const std::function<void(const Figures&)>& progress) {
    std::mt19937_64 rng(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const int64_t end = int64_t(hours * 3600.0);
    PlayBot::Habits& habits = bot_.habits();
    habits.browsePages = true;
    habits.playLevels = true;
    habits.playRange = true;
    auto fill = [&] {
        const PlayBot::Counters& c = bot_.counters();
        f_.hoursSimulated = double(bot_.elapsed()) / 3600.0;
        f_.frames = c.frames;
        f_.levels = c.levelsPlayed;
        f_.rangeRounds = c.rangeRounds;
        f_.awayTrips = c.awayTrips;
        f_.pagesBrowsed = c.pagesBrowsed;
        f_.videos = c.videosWatched;
    };
    while (bot_.elapsed() < end && f_.failures.empty() && (maxFrames < 0 || bot_.counters().frames < maxFrames)) {
        ++f_.cycles;
        // Some visits take every video, some none; some take the speed-up.
        habits.watchVideos = chance(0.5);
        habits.speedUp = chance(0.3);
        bot_.session(40.0f);
        if (chance(0.7) && !bot_.playLevel()) fail("shooting level: " + bot_.lastProblem());
        bot_.session(20.0f);
        if (PlayerDataModel::_Instance().getMaxUnlock() >= 9 && chance(0.35) && !bot_.playRange())
            fail("range: " + bot_.lastProblem());
        bot_.session(15.0f);
        quietPoint();
        // Away: a short break, an afternoon, a night; now and then the clock is set back.
        static const int64_t breaks[] = {120, 900, 2700, 3 * 3600, 9 * 3600};
        bot_.away(breaks[std::uniform_int_distribution<int>(0, 4)(rng)]);
        if (chance(0.05)) bot_.away(-600);
        fill();
        if (progress) progress(f_);
    }
    fill();
    return f_;
}
