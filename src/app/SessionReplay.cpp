/*
 * Feeds a loaded recording back to the game frame by frame and judges whether the game still
 * behaves as it did. The per-frame methods all pick their entries through span(), which shares one
 * cursor over the recording, so frames must be asked for in rising order. As the HTTP tap, the
 * object holds the game's requests in waiting_ until the frame whose recorded answer names their
 * id. The first mismatch goes through diverged(), after which these methods and finish() return at
 * once, so the first report stands.
 */
#include "app/SessionReplay.h"

#include "engine/core/StateDigest.h"
#include "engine/platform/KeyValueStore.h"

namespace {
// "the save differs", "the save, the scene differ".
std::string differ(const std::string& parts) {
    return parts + (parts.find(',') == std::string::npos ? " differs" : " differ");
}
}  // namespace

SessionReplay::~SessionReplay() {
    // The tap is cleared only while it is still this object, so one installed later is left alone.
    if (engine::HttpTap::current() == this) engine::HttpTap::install(nullptr);
}

bool SessionReplay::load(const std::string& path, std::string& error) {
    return engine::Recording::read(path, rec_, error);
}

std::string SessionReplay::refusal(const std::string& game, const std::string& content) const {
    const auto& h = rec_.header;
    if (h.game != game)
        return "this recording was made by " + h.game + "; this is " + game +
               ", which plays differently, so it cannot be replayed here";
    if (h.content != content)
        return "this recording was made with other game content (" + h.content + "; here " + content +
               "), so it cannot be replayed here";
    return {};
}

std::string SessionReplay::buildNote(const std::string& build) const {
    if (rec_.header.build == build) return {};
    return "note: this recording was made by another build of " + rec_.header.game + " (build " +
           rec_.header.build + "; this is " + build + "); it is checked as it plays";
}

// The cursor only moves forward and stops at the first entry not older than the frame. It is not
// moved past the frame's own entries, so several methods can ask for the same frame in turn. With
// entries at frames 3, 5, 5 and 8, frame 5 gives [1, 3) and frame 6 gives the empty [3, 3).
void SessionReplay::span(long frame, size_t& first, size_t& last) {
    while (cursor_ < rec_.entries.size() && rec_.entries[cursor_].frame < frame) ++cursor_;
    first = last = cursor_;
    while (last < rec_.entries.size() && rec_.entries[last].frame == frame) ++last;
}

void SessionReplay::deliverAnswers(long frame) {
    if (stopped()) return;
    size_t first, last;
    span(frame, first, last);
    for (size_t i = first; i < last && !stopped(); ++i) {
        const engine::Recording::Entry& e = rec_.entries[i];
        if (e.type != engine::Recording::Entry::Type::Http) continue;
        auto it = waiting_.find(e.httpId);
        if (it == waiting_.end()) {
            // An answer with no waiting request means the game did not ask for it by the frame
            // where the recorded session was answered, which is itself a divergence.
            diverged(frame, "the recording answers request " + std::to_string(e.httpId) +
                                ", which the game has not made");
            return;
        }
        // The callback is taken out of the map before it runs, because it may make a new request
        // and so re-enter takeOver(), which changes waiting_. Erasing first also means each held
        // request is answered at most once.
        Deliver deliver = std::move(it->second);
        waiting_.erase(it);
        deliver(e.http);
    }
}

void SessionReplay::inputsAt(long frame, const std::function<void(const engine::InputEvent&)>& apply) {
    if (stopped()) return;
    size_t first, last;
    span(frame, first, last);
    for (size_t i = first; i < last && !stopped(); ++i)
        if (rec_.entries[i].type == engine::Recording::Entry::Type::Input) apply(rec_.entries[i].input);
}

void SessionReplay::noticesAt(long frame, const std::function<void(const engine::KeyValueStore::Notice&)>& post) {
    if (stopped()) return;
    size_t first, last;
    span(frame, first, last);
    for (size_t i = first; i < last; ++i)
        if (rec_.entries[i].type == engine::Recording::Entry::Type::Notice) post(rec_.entries[i].notice);
}

void SessionReplay::checkAfter(long frame, const engine::KeyValueStore& store) {
    if (stopped()) return;
    size_t first, last;
    span(frame, first, last);
    for (size_t i = first; i < last; ++i) {
        const engine::Recording::Entry& e = rec_.entries[i];
        if (e.type != engine::Recording::Entry::Type::Check) continue;
        const engine::StateDigest now = engine::StateDigest::of(store);
        if (now != e.digest) {
            diverged(frame, differ(now.differences(e.digest)) + " from the recording");
            return;
        }
        // Kept for the reports, so that a later divergence can be narrowed to the frames after
        // this one.
        lastMatched_ = frame;
    }
}

void SessionReplay::diverged(long frame, const std::string& what) {
    verdict_ = Verdict::Diverged;
    // lastMatched_ starts at -1, so a negative value means that no check has matched yet.
    report_ = "replay diverges at frame " + std::to_string(frame) + ": " + what +
              (lastMatched_ >= 0 ? " (it last matched at frame " + std::to_string(lastMatched_) + ")"
                                 : " (at its first check)") +
              "; the game no longer plays this session as it was recorded";
}

void SessionReplay::finish(long frames, const engine::KeyValueStore& store) {
    if (stopped()) return;
    const std::string played = std::to_string(frames) + " frames";
    // A replay cut short never reached the recorded ending, so it is judged only by the checks it
    // passed, not by the final save.
    if (frames < rec_.endFrame) {
        verdict_ = Verdict::Matched;
        report_ = "replay matches the recording to frame " + std::to_string(lastMatched_) + "; it was stopped after " +
                  played + " of " + std::to_string(rec_.endFrame);
        return;
    }
    // Without a proper close the end save and digest are not compared; having got here without
    // diverging counts as a match.
    if (rec_.ending != engine::Recording::Ending::Closed) {
        verdict_ = Verdict::Matched;
        report_ = "replay matches the recording to frame " + std::to_string(lastMatched_) + " of " + played + "; " +
                  (rec_.ending == engine::Recording::Ending::Full
                       ? "the recording reached its size limit there and the session went on unrecorded"
                       : "the session stopped there without closing (the game was killed or crashed)");
        return;
    }
    const engine::Recording::Save save = engine::Recording::saveOf(store);
    if (save != rec_.endSave) {
        std::string keys;
        std::map<std::string, const engine::Recording::Value*> recorded, replayed;
        for (const auto& v : rec_.endSave) recorded[v.key] = &v;
        for (const auto& v : save) replayed[v.key] = &v;
        // Names the keys that are gone or changed, then those that are new. Recorded a=1, b=2
        // against replayed a=1, b=3, c=4 gives "b, c".
        for (const auto& [k, v] : recorded)
            if (!replayed.count(k) || !(*replayed[k] == *v)) keys += (keys.empty() ? "" : ", ") + k;
        for (const auto& [k, v] : replayed)
            if (!recorded.count(k)) keys += (keys.empty() ? "" : ", ") + k;
        diverged(frames, "the final save differs from the recorded one (" + keys + ")");
        return;
    }
    // Compared even when the saves are equal, since the digest can still differ in its own parts.
    const engine::StateDigest now = engine::StateDigest::of(store);
    if (now != rec_.endDigest) {
        diverged(frames, differ(now.differences(rec_.endDigest)) + " from the recording at its end");
        return;
    }
    verdict_ = Verdict::Matched;
    report_ = "replay matches the recording: " + played + ", the same final save";
}

// Returning true claims the request, so it waits here for its recorded answer instead of going to
// the network. Requests are matched by id alone, not by address, so the game has to number them as
// it did when recorded.
bool SessionReplay::takeOver(uint64_t id, const std::string&, Deliver deliver) {
    waiting_[id] = std::move(deliver);
    return true;
}
