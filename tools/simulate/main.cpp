// Plays the real game headless and fast-forwarded with a bot that follows one player's
// habits for N days, and writes what the economy did: a CSV, SVG plots, the times to
// reach gun and challenge levels, and the stretches without progress. With --soak it
// plays the whole game for many hours with the invariants checked every frame.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/GameFactory.h"
#include "app/PlayBot.h"
#include "app/Soak.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "player/PlayerDataModel.h"
#include "SvgPlot.h"

namespace fs = std::filesystem;

namespace {

// Monday 4 January 2027, 08:00 UTC: the first morning of every run.
constexpr int64_t kFirstMorning = 1799049600;
constexpr int64_t kDay = 24 * 3600;

// The 2 becomes the exit code, which tells a bad command line from a failed run, which gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: simulate [--days N] [--strategy active|casual|video|all] [--out DIR] [--seed N]\n"
                 "       simulate --soak HOURS [--seed N] [--out DIR]\n"
                 "  --days N       simulated days (default 30)\n"
                 "  --strategy S   the player's habits (default all three, one after another)\n"
                 "  --out DIR      where the CSV, plots and report go (default simulate-out)\n"
                 "  --soak HOURS   plays the whole game for HOURS of game clock, checking invariants\n"
                 "  --shots        writes a picture of the screen (into DIR) whenever the bot meets a problem\n");
    return 2;
}

// One reading of the economy. Money and income are kept twice: the text goes to the CSV and the
// report, the double to the plots.
struct Sample {
    double t = 0;  // seconds since the first morning
    std::string money, incomeText;
    double moneyD = 0;
    double income = 0;
    int gun = 0, gems = 0, challenge = 0, gemLevel = 0, videos = 0;
};

// Runs from the last progress, not from when the lack of it was noticed, to the next progress or
// the end of the run.
struct Stall {
    double from = 0, to = 0;
    std::string why;
};

// What one strategy's run leaves behind once its game is gone. Empty samples mean that the game
// did not start.
struct Outcome {
    std::string strategy;
    std::vector<Sample> samples;
    // Milestone level to the time of the first sample that reached it. A level not reached has no
    // key, and report() prints '-' for it.
    std::map<int, double> gunAt, challengeAt;
    std::vector<Stall> stalls;
    PlayBot::Counters counters;
    double wallSeconds = 0;
    std::vector<std::string> problems;
};

// A temporary save folder, removed at the end.
struct SaveDir {
    fs::path path;
    explicit SaveDir(const std::string& name) {
        // In memory where the system has it: the save commits every change, and a month of
        // play is hundreds of thousands of commits.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps simultaneous runs out of each other's saves.
        path = base / ("zorv-simulate-" + name + "-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise carry its progress
        // into this run.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Errors are dropped here because an exception leaving a destructor would end the program.
    ~SaveDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One running game with its save folder and clock. `save` is declared first, so it is destroyed
// last, when the app that used the folder is gone.
struct Game {
    SaveDir save;
    std::shared_ptr<engine::FakeClock> clock;
    std::unique_ptr<App> app;
    std::unique_ptr<AppDelegate> game;
    // Callers must check this before using the game; the destructor uses it to call end() only
    // after a begin() that succeeded.
    bool started = false;
    Game(const std::string& name, uint64_t seed) : save(name) {
        CommandLine cl;
        cl.headless = true;
        cl.width = 720;
        cl.height = 1280;
        cl.sizeGiven = true;
        cl.seed = seed;
        cl.dataDir = save.path.string();
        cl.logLevel = "error";
        // Installed before the app is built, so that start-up already runs on simulated time.
        clock = PlayBot::installClock(kFirstMorning);
        app = std::make_unique<App>(cl);
        // Pictures are not looked at: a frame is drawn once in a long while.
        app->setHeadlessDrawInterval(1 << 30);
        game = createGame();
        started = app->begin(*game);
        // The bot cannot follow the tutorial's pointer yet: the game plays as if it did
        // not exist (its steps start only once its overlay is up, so without it none do).
        if (started)
            if (engine::GameObject* o = engine::GameObject::FindGlobal("GuideMaskUI")) engine::GameObject::Destroy(o);
    }
    // Undoes the start in order: the app is ended while the game it was begun with still exists,
    // then both are destroyed. The current clock is cleared last, before the member that shares it
    // is released.
    ~Game() {
        if (started) app->end();
        game.reset();
        app.reset();
        engine::Clock::setCurrent(nullptr);
    }
};

// Needs a running Game. The time and the video count come from the bot, the rest from the shared
// data model.
Sample sampleNow(const PlayBot& bot) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    Sample s;
    s.t = double(bot.elapsed());
    s.money = pd.GetMoney().toString();
    s.moneyD = pd.GetMoney().toDouble();
    s.income = pd.MoneySpeed().toDouble();
    s.incomeText = pd.MoneySpeed().toString();
    s.gun = pd.getMaxUnlock();
    s.gems = pd.GetGem();
    s.challenge = pd.ChallengeLevel();
    s.gemLevel = pd.gemLevel();
    s.videos = bot.counters().videosWatched;
    return s;
}

// What stands in the way when nothing moves.
std::string stallReason(const PlayBot& bot) {
    PlayerDataModel& pd = PlayerDataModel::_Instance();
    const double wait = bot.secondsToNextBuy();
    std::ostringstream o;
    int empty = 0;
    // An id of 0 is an empty place, and adding the comparison counts them: five zeros make the
    // text say 7/12.
    for (int id : pd.getGunList()) empty += id == 0;
    const PlayBot::Counters& c = bot.counters();
    o << "gun " << pd.getMaxUnlock() << ", challenge level " << pd.ChallengeLevel() << " (" << c.levelsWon << " of "
      << c.levelsPlayed << " levels won so far), board " << (12 - empty) << "/12, next buy (gun " << pd.currentBuyLevel() << ") ";
    // A negative wait is the bot's sign that no income will ever pay for the next gun.
    if (wait < 0) o << "never (no income)";
    else o << "in " << int(wait / 60) << " min of income";
    return o.str();
}

// Turns calls of note() into samples, milestone times and stalls. It writes into an Outcome it
// does not own, so that and the bot must outlive it. Times are only as fine as the calls: a gun
// unlocked between two of them gets the time of the second. finish() must come last, or a stall
// still open is lost.
class Recorder {
public:
    Recorder(Outcome& out, PlayBot& bot, bool playsLevels) : out_(out), bot_(bot), playsLevels_(playsLevels) {}
    void note() {
        Sample s = sampleNow(bot_);
        // The count() check keeps the first time. A jump from gun 8 to gun 23 between two samples
        // gives 10 and 20 the same time.
        for (int g = 10; g <= 70; g += 10)
            if (s.gun >= g && !out_.gunAt.count(g)) out_.gunAt[g] = s.t;
        for (int c : {10, 50, 100})
            if (s.challenge >= c && !out_.challengeAt.count(c)) out_.challengeAt[c] = s.t;
        // Progress: a new gun level or a challenge level won.
        if (s.gun > lastGun_ || s.challenge > lastChallenge_) {
            // Must come before progressAt_ moves on, as this sample's time ends the stall. Without
            // an open stall it does nothing.
            closeStall(s.t);
            lastGun_ = s.gun;
            lastChallenge_ = s.challenge;
            progressAt_ = s.t;
        } else if (s.t - progressAt_ >= kStallSeconds && !inStall_ && (s.gun < kTopGun || playsLevels_)) {
            // (At the top gun a player who does not shoot has nothing left to reach.)
            inStall_ = true;
            // Dated back to the last progress: with a new gun at hour 30 and none by hour 54, the
            // stall starts at 30. The reason is read now, so it describes hour 54.
            stallFrom_ = progressAt_;
            stallWhy_ = stallReason(bot_);
        }
        // Moves the sample away, so nothing after this may read s.
        out_.samples.push_back(std::move(s));
    }
    // Ends a stall that lasts to the end of the run; no later progress would close it.
    void finish() { closeStall(double(bot_.elapsed())); }

    // A day of play without a new gun or a won level.
    static constexpr double kStallSeconds = 24 * 3600.0;
    static constexpr int kTopGun = 70;

private:
    void closeStall(double t) {
        if (!inStall_) return;
        out_.stalls.push_back({stallFrom_, t, stallWhy_});
        inStall_ = false;
    }
    Outcome& out_;
    PlayBot& bot_;
    bool playsLevels_;
    // Starting from zero, the first sample that shows any gun counts as progress and sets
    // progressAt_.
    int lastGun_ = 0, lastChallenge_ = 0;
    double progressAt_ = 0;
    bool inStall_ = false;
    double stallFrom_ = 0;
    std::string stallWhy_;
};

// Fields not set here keep the defaults of PlayBot::Habits. Any other name gets the active habits,
// so main() checks the name first.
PlayBot::Habits habitsOf(const std::string& strategy) {
    PlayBot::Habits h;
    h.browsePages = false;
    if (strategy == "casual") {
        h.watchVideos = false;
        h.takeGifts = true;
        h.playLevels = false;
        h.playRange = false;
    } else if (strategy == "video") {
        h.watchVideos = true;
        h.takeGifts = true;
        h.speedUp = true;
    } else {  // active
        h.watchVideos = false;
        h.takeGifts = false;
    }
    return h;
}

// Leaves until the wall clock reads `at` (seconds since the first morning).
void awayUntil(PlayBot& bot, Recorder& rec, int64_t at) {
    // A visit that ran long leaves no gap: with 3900 seconds elapsed and the next visit due at
    // 3600, the result is -300. The visit then starts at once, without a trip or a sample.
    const int64_t gap = at - bot.elapsed();
    if (gap <= 0) return;
    bot.away(gap);
    // Sampled before the next visit begins, which separates what the absence changed from what
    // play changes.
    rec.note();
}

// Plays one strategy from an empty save to the end of the last day. An empty `shots` means no
// pictures. If the game does not start, the outcome has one problem and no samples.
Outcome simulate(const std::string& strategy, int days, uint64_t seed, const std::string& shots) {
    Outcome out;
    out.strategy = strategy;
    const auto t0 = std::chrono::steady_clock::now();
    Game g(strategy, seed);
    if (!g.started) {
        out.problems.push_back("the game did not start");
        return out;
    }
    // Declared after g, so it is destroyed before the app it refers to.
    PlayBot bot(*g.app, g.clock, habitsOf(strategy));
    if (!shots.empty()) bot.setProblemShots(shots);
    Recorder rec(out, bot, bot.habits().playLevels);
    bot.idle(2.0f);  // the board comes up
    rec.note();
    const int64_t end = int64_t(days) * kDay;
    // Keeps the first 30 problems, so that one that recurs on each visit cannot flood the report.
    // Days count from 1: 90000 seconds elapsed is "day 2".
    auto problem = [&](const std::string& what) {
        if (out.problems.size() < 30)
            out.problems.push_back("day " + std::to_string(bot.elapsed() / kDay + 1) + ": " + what);
    };
    // Visits: the active players come back every hour from 08:00 to 23:00, the casual
    // one four times a day; each night is eight hours away or more.
    const bool casual = strategy == "casual";
    // Hours after 08:00, where time zero lies, so the casual player's 12 is 20:00.
    const std::vector<int> hours = casual ? std::vector<int>{0, 4, 8, 12} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int64_t day = 0; day * kDay < end; ++day) {
        for (size_t v = 0; v < hours.size(); ++v) {
            const int64_t at = day * kDay + hours[v] * 3600;
            if (at >= end) break;
            awayUntil(bot, rec, at);
            bot.session(180.0f);
            const PlayBot::Habits& h = bot.habits();
            if (h.playLevels) {
                // A failure is noted and the run goes on, so one bad level does not cost the
                // remaining days.
                if (!bot.playLevel()) problem("shooting level: " + bot.lastProblem());
                bot.session(60.0f);
            }
            // Every fourth visit of the day, v = 3, 7, 11 and 15, which is 11:00, 15:00, 19:00 and
            // 23:00, and only once gun 9 is unlocked.
            if (h.playRange && v % 4 == 3 && PlayerDataModel::_Instance().getMaxUnlock() >= 9) {
                if (!bot.playRange()) problem("range: " + bot.lastProblem());
                bot.session(60.0f);
            }
            // A running speed-up is sat out on the board: it ends on the game's own timer.
            if (PlayerDataModel::_Instance().mSpeedUpRatio > 1) bot.idle(205.0f);
            // Closes the visit with a sample; guns and levels gained during it get this time.
            rec.note();
        }
    }
    // Adds the last night, so that the strategies are compared at the same simulated time and not
    // after their last visits.
    awayUntil(bot, rec, end);
    rec.finish();
    out.counters = bot.counters();
    for (const std::string& p : bot.stuckPages()) problem("page left open: " + p);
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

std::string hoursText(double s) {
    char buf[64];
    if (s < 3600 * 48) std::snprintf(buf, sizeof buf, "%.1f h", s / 3600.0);
    else std::snprintf(buf, sizeof buf, "%.1f d", s / 86400.0);
    return buf;
}

// Writes money and income as the game's own text, not through the doubles the plots use.
void writeCsv(const Outcome& o, const fs::path& path) {
    std::ofstream f(path);
    f << "time_s,day,money,income_per_s,highest_gun,gems,challenge_level,range_gem_level,videos_watched\n";
    for (const Sample& s : o.samples) {
        char day[32];
        // Days since the first morning, starting at 0: 129600 seconds is 1.500.
        std::snprintf(day, sizeof day, "%.3f", s.t / 86400.0);
        f << int64_t(s.t) << ',' << day << ',' << s.money << ',' << s.incomeText << ',' << s.gun << ',' << s.gems << ','
          << s.challenge << ',' << s.gemLevel << ',' << s.videos << '\n';
    }
}

// Writes one file per chart with one line per outcome. The prefix keeps sets in the same folder
// from overwriting each other.
void writePlots(const std::vector<Outcome>& all, const fs::path& dir, const std::string& prefix) {
    struct Chart {
        const char* file;
        const char* title;
        bool log;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        double (*value)(const Sample&);
    };
    const Chart charts[] = {
        {"money.svg", "Money (log scale)", true, [](const Sample& s) { return s.moneyD; }},
        {"income.svg", "Income per second (log scale)", true, [](const Sample& s) { return s.income; }},
        {"highest-gun.svg", "Highest gun level", false, [](const Sample& s) { return double(s.gun); }},
        {"challenge-level.svg", "Challenge level", false, [](const Sample& s) { return double(s.challenge); }},
        {"gems.svg", "Gems", false, [](const Sample& s) { return double(s.gems); }},
        {"range-gem-level.svg", "Range gem level", false, [](const Sample& s) { return double(s.gemLevel); }},
        {"videos.svg", "Videos watched", false, [](const Sample& s) { return double(s.videos); }},
    };
    for (const Chart& c : charts) {
        SvgPlot plot(c.title, "day", c.log);
        for (const Outcome& o : all) {
            std::vector<std::pair<double, double>> pts;
            for (const Sample& s : o.samples) pts.emplace_back(s.t / 86400.0, c.value(s));
            plot.addSeries(o.strategy, pts);
        }
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the next chart.
        std::ofstream(dir / (prefix + c.file)) << plot.svg();
    }
}

// Builds the text in Markdown. Each outcome must have at least one sample, because back() on an
// empty vector is undefined; main() stops before that.
std::string report(const std::vector<Outcome>& all, int days) {
    std::ostringstream r;
    r << "Economy over " << days << " simulated days\n\n";
    r << "Time to reach (from the first start; '-' = not within the run)\n\n";
    r << "| milestone |";
    for (const Outcome& o : all) r << ' ' << o.strategy << " |";
    r << "\n|---|";
    for (size_t i = 0; i < all.size(); ++i) r << "---|";
    r << '\n';
    auto row = [&](const std::string& name, auto pick) {
        r << "| " << name << " |";
        for (const Outcome& o : all) {
            // `pick` returns a map and a key. std::cref makes the pair hold a reference to the
            // outcome's own map, so m stays valid after the temporary pair is gone.
            const std::map<int, double>& m = pick(o).first;
            auto it = m.find(pick(o).second);
            r << ' ' << (it == m.end() ? std::string("-") : hoursText(it->second)) << " |";
        }
        r << '\n';
    };
    // These milestones must match those in Recorder::note(). One added only here would show '-' in
    // each column; one added only there would not be printed.
    for (int gun = 10; gun <= 70; gun += 10)
        row("gun " + std::to_string(gun), [gun](const Outcome& o) { return std::make_pair(std::cref(o.gunAt), gun); });
    for (int c : {10, 50, 100})
        row("challenge level " + std::to_string(c), [c](const Outcome& o) { return std::make_pair(std::cref(o.challengeAt), c); });
    r << "\nAt the end\n\n";
    for (const Outcome& o : all) {
        const Sample& s = o.samples.back();
        const PlayBot::Counters& c = o.counters;
        r << "- " << o.strategy << ": gun " << s.gun << ", challenge level " << s.challenge << ", range gem level " << s.gemLevel
          << ", gems " << s.gems << ", money " << s.money << ", income " << s.incomeText << "/s; " << c.levelsWon << " of "
          << c.levelsPlayed << " levels won (lost " << c.lostByTime << " to the clock, " << c.lostByMark << " to a marked obstacle), " << c.rangeRounds << " range rounds, " << c.videosWatched << " videos watched ("
          << c.videosDeclined << " declined), " << c.buys << " buys, " << c.merges << " merges, " << c.sells << " sold, "
          << c.supplyBoxes << " supply boxes; " << c.frames << " frames played in " << o.wallSeconds << " s\n";
    }
    r << "\nStalls (a day or more of play without a new gun or a won level)\n\n";
    bool any = false;
    for (const Outcome& o : all)
        for (const Stall& st : o.stalls) {
            any = true;
            r << "- " << o.strategy << ": day " << std::fixed;
            r.precision(1);
            r << st.from / 86400.0 << " to " << st.to / 86400.0 << " (" << hoursText(st.to - st.from) << "); at its start: " << st.why
              << '\n';
            // The fixed format would otherwise stay on for whatever is streamed next.
            r.unsetf(std::ios::fixed);
        }
    if (!any) r << "- none\n";
    bool problems = false;
    for (const Outcome& o : all)
        for (const std::string& p : o.problems) {
            // The heading waits for the first problem, so a run without any has no such section.
            if (!problems) r << "\nProblems met by the bot\n\n";
            problems = true;
            r << "- " << o.strategy << ", " << p << '\n';
        }
    return r.str();
}

// Returns 0 when no invariant failed, and 1 for a failure or a game that did not start, so a
// script can act on the exit code.
int runSoak(double hours, uint64_t seed, const fs::path& out, const std::string& shots) {
    Game g("soak", seed);
    if (!g.started) {
        std::fprintf(stderr, "simulate: the game did not start\n");
        return 1;
    }
    // The default habits, unlike the economy runs, which switch page browsing off.
    PlayBot::Habits h;
    PlayBot bot(*g.app, g.clock, h);
    if (!shots.empty()) bot.setProblemShots(shots);
    Soak soak(bot);
    const auto t0 = std::chrono::steady_clock::now();
    int told = 0;
    Soak::Figures f = soak.run(hours, seed, -1, [&](const Soak::Figures& now) {
        // One line for each 50 hours passed: 49.9 gives 0 and stays silent, 50.1 gives 1 and
        // prints. A jump from 40 to 160 hours prints once and sets told to 3.
        if (int(now.hoursSimulated / 50) > told) {
            told = int(now.hoursSimulated / 50);
            std::fprintf(stderr, "soak: %.0f h, %ld frames, %d levels, %ld KiB\n", now.hoursSimulated, now.frames, now.levels,
                         now.rssEndKiB);
        }
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::ostringstream r;
    r << "Soak: " << f.hoursSimulated << " hours simulated, " << f.frames << " frames, " << f.cycles << " visits, " << f.levels
      << " shooting levels, " << f.rangeRounds << " range rounds, " << f.awayTrips << " trips away, " << f.pagesBrowsed
      << " pages browsed, " << f.videos << " videos; " << wall << " s\n";
    r << "Resident memory at quiet moments: " << f.rssStartKiB << " KiB when warm, " << f.rssEndKiB << " KiB at the end, peak "
      << f.rssPeakKiB << " KiB\n";
    r << "Objects " << f.objectsStart << " when warm (highest " << f.objectsMax << "), tweens " << f.tweensStart << " ("
      << f.tweensMax << "), timers " << f.timersStart << " (" << f.timersMax << "), message listeners " << f.listenersStart
      << " (" << f.listenersMax << ")\n";
    if (f.failures.empty()) r << "Invariants held on every frame.\n";
    for (const std::string& e : f.failures) r << "FAILED " << e << '\n';
    fs::create_directories(out);
    std::ofstream(out / "soak.txt") << r.str();
    // The result goes to standard output and progress to standard error, so the result can be
    // piped on its own.
    std::printf("%s", r.str().c_str());
    return f.failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int days = 30;
    std::string strategy = "all";
    fs::path out = "simulate-out";
    uint64_t seed = 1;
    double soakHours = -1;
    // Only a flag while the arguments are read, since --out may come after --shots; the real
    // folder is filled in later.
    std::string shotsDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        // next() consumes the following argument. For an option at the end of the line it gives
        // null, so the test fails and the chain falls through to usage().
        if (a == "--days" && (v = next())) days = std::atoi(v);
        else if (a == "--strategy" && (v = next())) strategy = v;
        else if (a == "--out" && (v = next())) out = v;
        else if (a == "--seed" && (v = next())) seed = std::strtoull(v, nullptr, 10);
        else if (a == "--soak" && (v = next())) soakHours = std::atof(v);
        else if (a == "--shots") shotsDir = "1";
        else return usage();
    }
    // atoi gives 0 for text that is not a number, so "--days abc" is refused here too.
    if (days < 1 || (strategy != "all" && strategy != "active" && strategy != "casual" && strategy != "video")) return usage();
    // The tool lives in build/<preset>/tools; the assets beside it one folder up.
    if (!std::getenv("ZORV_ASSETS")) {
        // Skipped when the variable is set, which leaves the choice of folder to it. SDL allocates
        // this string, so it is copied into dir and then freed.
        char* base = SDL_GetBasePath();
        fs::path dir = base ? fs::path(base) / ".." / "assets" : "assets";
        SDL_free(base);
        // canonical() throws for a path that does not exist, hence the check first. It also
        // resolves the "..".
        if (fs::exists(dir)) engine::Paths::setAssetsDir(fs::canonical(dir).string());
    }
    fs::create_directories(out);
    if (!shotsDir.empty()) shotsDir = out.string();
    if (soakHours > 0) return runSoak(soakHours, seed, out, shotsDir);

    std::vector<std::string> strategies = strategy == "all" ? std::vector<std::string>{"active", "casual", "video"}
                                                            : std::vector<std::string>{strategy};
    fs::create_directories(out);
    std::vector<Outcome> all;
    // One after another, never in parallel: each Game installs its clock for the whole process.
    for (const std::string& s : strategies) {
        Outcome o = simulate(s, days, seed, shotsDir);
        // Ends the whole tool without plots or a report; CSV files of strategies already played
        // remain.
        if (o.samples.empty()) {
            std::fprintf(stderr, "simulate: %s: %s\n", s.c_str(), o.problems.empty() ? "no data" : o.problems[0].c_str());
            return 1;
        }
        writeCsv(o, out / (s + ".csv"));
        std::fprintf(stderr, "simulate: %s, %d days in %.1f s (%ld frames)\n", s.c_str(), days, o.wallSeconds, o.counters.frames);
        all.push_back(std::move(o));
    }
    // Each strategy's plots on their own, and side by side when several ran.
    for (const Outcome& o : all) writePlots({o}, out, o.strategy + "-");
    if (all.size() > 1) writePlots(all, out, "all-");
    // Named after the option, so the default run writes all-report.md and a single strategy does
    // not overwrite it.
    const std::string text = report(all, days);
    std::ofstream(out / (strategy + "-report.md")) << text;
    std::printf("%s", text.c_str());
    return 0;
}
