#pragma once
#include <string>

// The one way a lower layer asks the game above it something (is this a new player, is
// the sound on, which shooting level is reached) or hands it something to show. The
// game installs its host once at start-up; without one (a test of a single piece) the
// answers are the plain ones written here. Things that merely happened travel as
// messages instead.
class GameHost {
public:
    virtual ~GameHost() = default;

    // The player record.
    virtual bool isNewPlayer() const { return false; }
    virtual bool soundOn() const { return true; }
    virtual bool vibrationOn() const { return true; }

    // The tutorial: whether one of its steps is running now.
    virtual bool guideRunning() const { return false; }

    // The shooting modes, for the pieces the main screen lends them.
    virtual int shootLevel() const { return 1; }
    virtual int timedLevel() const { return 1; }
    virtual int rangeLastScore() const { return 0; }
    virtual int rangeComboCount() const { return 0; }
    // Whether the range's bonus round is on (the pause page shows its own panel then).
    virtual bool rangeBonus() const { return false; }
    // The timed level's round, for the range's sight and fire control serving it: whether
    // it is shooting, its clip, and the clip's changes through the level's own setter (which
    // announces the clip and asks for a reload when it runs dry).
    virtual bool timedLevelShooting() const { return false; }
    virtual int timedLevelClip() const { return 0; }
    virtual bool timedLevelClipFull() const { return true; }
    virtual void setTimedLevelClip(int clip) { (void)clip; }
    // A full clip of `full` rounds, which becomes the clip's size.
    virtual void refillTimedLevelClip(int full) { (void)full; }

    // Shows the text of a text key as a toast; logs it when no toast layer is up.
    virtual void toast(const std::string& textKey);
    // The range's best score rose to score: the platform's leaderboard hears of it.
    virtual void reportBestScore(int score) { (void)score; }

    // The installed host, or the plain one.
    static GameHost& get();
    // nullptr restores the plain host.
    static void install(GameHost* host);
    static bool installed();
};
