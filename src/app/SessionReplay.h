#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/platform/HttpTap.h"
#include "engine/platform/Recording.h"

namespace engine {
class KeyValueStore;
}

// Plays a recording back: hands the app each frame's inputs, answers the game's requests
// with the recorded answers at their recorded frames (no network), and compares the
// state's fingerprints with the recorded ones after every checked frame. The first
// mismatch stops the replay with the frame it happened at; nothing drifts on unnoticed.
class SessionReplay : public engine::HttpTap {
public:
    enum class Verdict { Playing, Matched, Diverged };

    ~SessionReplay() override;

    bool load(const std::string& path, std::string& error);
    // Why this program must not play the recording (another version, other content); empty when it may.
    std::string refusal(const std::string& game, const std::string& content) const;
    // A note when the recording comes from another build of the same version (played, and checked).
    std::string buildNote(const std::string& build) const;
    const engine::Recording& recording() const { return rec_; }
    // Frames to play: the recorded session's length.
    long endFrame() const { return rec_.endFrame; }

    void begin() { engine::HttpTap::install(this); }
    // Hands over the recorded answers due at this frame (before the frame's other work).
    void deliverAnswers(long frame);
    // Calls apply for each input of this frame, in the recorded order.
    void inputsAt(long frame, const std::function<void(const engine::InputEvent&)>& apply);
    // Calls post for each notice the save gave the player in this frame.
    void noticesAt(long frame, const std::function<void(const engine::KeyValueStore::Notice&)>& post);
    // Compares the state after this frame with the recording's check, if it has one.
    void checkAfter(long frame, const engine::KeyValueStore& store);
    // After the last frame (and the game's quit): the final save and state against the recording's end.
    // A replay stopped before its end (--frames, a closed window) is judged to where it got.
    void finish(long frames, const engine::KeyValueStore& store);

    Verdict verdict() const { return verdict_; }
    bool stopped() const { return verdict_ == Verdict::Diverged; }
    // What a person reads at the end: the match, or where and what diverged.
    const std::string& report() const { return report_; }

    // HttpTap
    bool takeOver(uint64_t id, const std::string& shownUrl, Deliver deliver) override;
    void answered(uint64_t, const engine::HttpResult&) override {}

private:
    void diverged(long frame, const std::string& what);
    // The entries of one frame: [first, last).
    void span(long frame, size_t& first, size_t& last);

    engine::Recording rec_;
    size_t cursor_ = 0;
    long lastMatched_ = -1;
    std::map<uint64_t, Deliver> waiting_;
    Verdict verdict_ = Verdict::Playing;
    std::string report_;
};
