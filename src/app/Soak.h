#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class App;
class PlayBot;

// A long play of the whole game by the bot: the board, every page it can reach, the
// shooting level, the range, trips to the background and clock jumps, with the
// game's invariants checked after every frame and the engine's counts of objects,
// tweens, timers and message listeners compared at every quiet moment (the main
// screen with nothing open), so that anything a closed page or an unloaded level
// leaves behind shows up as growth.
class Soak {
public:
    struct Figures {
        double hoursSimulated = 0;
        long frames = 0;
        int cycles = 0;
        int levels = 0, rangeRounds = 0, awayTrips = 0, pagesBrowsed = 0, videos = 0;
        // Resident memory (KiB) at the first and the last quiet moments, and the highest seen.
        long rssStartKiB = 0, rssEndKiB = 0, rssPeakKiB = 0;
        // Counts at the first quiet moment after warm-up and the highest since (objects:
        // those outside the cached pages).
        long objectsStart = 0, objectsMax = 0, tweensStart = 0, tweensMax = 0, timersStart = 0, timersMax = 0,
             listenersStart = 0, listenersMax = 0;
        std::vector<std::string> failures;
    };

    // Checks as the bot plays; call before the bot's first frame.
    explicit Soak(PlayBot& bot);
    // Plays until hours of game clock have passed (or the first failure, or maxFrames);
    // progress, when given, is told about every cycle.
    Figures run(double hours, uint64_t seed, long maxFrames = -1,
                const std::function<void(const Figures&)>& progress = {});

    // The process's resident memory in KiB (0 where it cannot be read).
    static long residentKiB();

private:
    void checkFrame();
    void quietPoint();
    void fail(const std::string& what);

    PlayBot& bot_;
    Figures f_;
    int quietPoints_ = 0;
    bool warm_ = false;
    int pageKinds_ = 0;
    long pageObjects_ = 0;
    std::map<std::string, long> warmCensus_;
};
