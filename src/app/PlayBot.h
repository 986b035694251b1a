#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

class App;
namespace engine {
class FakeClock;
}

// A player made of code: it plays the real game in a headless App through the same
// pointer a finger uses (taps, drags, a held finger that steers the crosshair), sends
// it to the background and back, and moves the device clock on while it is away. It
// owns the wall clock of the run: a fake clock that moves one second for every sixty
// frames played and jumps while the player is away.
//
// The bot reads the screen (open pages, seats, the crosshair and targets) to decide,
// but changes the game only by touching it.
class PlayBot {
public:
    struct Habits {
        // Takes a rewarded video wherever one is offered (else the plain choice).
        bool watchVideos = false;
        // Watches the video of the daily gift (a casual player's one habit with videos).
        bool takeGifts = true;
        // Takes the day's sign-in reward.
        bool signIn = true;
        bool playLevels = true;
        bool playRange = true;
        // Starts the income speed-up when it is offered.
        bool speedUp = false;
        // Visits the store, the settings and the side menu now and then (the soak).
        bool browsePages = false;
    };

    struct Counters {
        long frames = 0;
        int videosWatched = 0;
        int videosDeclined = 0;
        int levelsPlayed = 0;
        int levelsWon = 0;
        // Levels lost by the clock and by a marked obstacle hit.
        int lostByTime = 0, lostByMark = 0;
        int rangeRounds = 0;
        int merges = 0;
        int buys = 0;
        int sells = 0;
        int supplyBoxes = 0;
        int awayTrips = 0;
        int pagesBrowsed = 0;
    };

    // Installs the fake clock at startEpoch; call before app.begin().
    static std::shared_ptr<engine::FakeClock> installClock(int64_t startEpoch);

    PlayBot(App& app, std::shared_ptr<engine::FakeClock> clock, Habits habits);

    // Runs one frame of the game (and whatever gesture is under way); false when the app ended.
    bool frame();
    // Called after every frame (the soak's invariant checks).
    void onFrame(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // Plays on the main screen until there is nothing left worth doing now (every
    // page answered, no merge, nothing affordable, the chosen modes played), at most
    // maxSeconds of game time. Returns the game seconds it took.
    float session(float maxSeconds, bool playModes = false);
    // Answers pages and lets the game run for a while without acting on the board.
    void idle(float seconds);
    // One visit to the shooting level and one range round, played to their end.
    bool playLevel();
    bool playRange();
    // Background, the clock moved on, foreground (offline income and the day's rules).
    void away(int64_t seconds);

    // Simulated seconds since the start.
    int64_t elapsed() const;
    int64_t now() const;
    const Counters& counters() const { return counters_; }
    const Habits& habits() const { return habits_; }
    Habits& habits() { return habits_; }
    // Seconds to wait, at the present income, until the buy button's price is met (0:
    // now; -1: never, no income).
    double secondsToNextBuy() const;
    // Why the last mode visit ended badly (empty when it went well), and pages that
    // stayed open far longer than a player would leave them.
    const std::string& lastProblem() const { return problem_; }
    const std::vector<std::string>& stuckPages() const { return stuck_; }
    // The pages open now, their opening frames kept for the stuck-page rule.
    std::vector<std::string> openPages() const;
    bool levelLoaded() const;
    // Where a picture of the screen goes when the bot meets a problem (none when empty).
    void setProblemShots(std::string folder) { shotFolder_ = std::move(folder); }
    bool rangeOpen() const;

private:
    struct Step {
        enum Kind { Down, Move, Up, Wait } kind;
        glm::vec2 at;
        int frames = 1;
    };
    bool busy() const { return !gesture_.empty(); }
    void runGesture();
    bool tapPath(const std::string& path);
    bool tapPoint(glm::vec2 screen);
    bool dragPaths(const std::string& from, const std::string& to, float seconds);
    bool dragPoints(glm::vec2 from, glm::vec2 to, float seconds);
    // Answers the top pop-up; true when a page needed an answer (acted or waiting).
    bool answerPages();
    bool answerPage(const std::string& page);
    bool answerComboGuide();
    bool boardMove();
    bool mainScreenMove(bool playModes);
    void steerLevel();
    void steerRange();
    void releaseFinger();
    // Lets a tap or drag under way end, then lifts the finger.
    void finishGesture();
    bool waitFrames(int n);

    App& app_;
    std::shared_ptr<engine::FakeClock> clock_;
    Habits habits_;
    Counters counters_;
    int64_t start_ = 0;
    int subSecondFrames_ = 0;
    std::vector<Step> gesture_;
    size_t gestureAt_ = 0;
    int gestureWait_ = 0;
    bool fingerDown_ = false;
    glm::vec2 finger_{0, 0};
    bool steering_ = false;
    std::function<void()> frameHook_;
    // Pages open and the frame each was first seen open.
    std::map<std::string, long> openSince_;
    std::map<std::string, long> lastAnswer_;
    std::map<std::string, int> answerTries_;
    bool videoOnScreen_ = false;
    bool videoClosedByMe_ = false;
    long rangeShotFrame_ = 0;
    long lastBrowse_ = -1000000;
    bool giftTried_ = false;
    bool speedUpTried_ = false;
    int browseTurn_ = 0;
    void problem(const std::string& what);
    std::string problem_;
    std::string shotFolder_;
    int shots_ = 0;
    int lossShots_ = 0;
    bool supplyTried_ = false;
    // The board move made last, judged by its effect once it has played out.
    enum class Move { None, Merge, Buy, Sell } lastMove_ = Move::None;
    std::vector<int> movedFrom_;
    long moveFrame_ = 0;
    long boardRestUntil_ = 0;
    int fruitless_ = 0;
    std::vector<std::string> stuck_;
};
