/*
 * Plays a text script of touches, waits, clock jumps and app events against a ScriptHost. Parsing
 * turns each line into a Command and checks its verb, argument count and plain numbers, while
 * targets are looked up only when the command runs, since the screen may have changed by then.
 * update() drives it frame by frame: it first works off the wait, tap release or drag left in the
 * members by an earlier command, then runs further commands until one leaves the player busy. An
 * error in parsing or playing sets failed_, which stops playback.
 */
#include "app/ScriptPlayer.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"

namespace {
// The whole string must be consumed, so "1.5x" fails. The plus sign is skipped by hand because
// from_chars does not accept one.
bool number(const std::string& s, float& out) {
    if (s.empty()) return false;
    const char* b = s.data() + (s[0] == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(b, s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// Reads "x,y". When false is returned, out.x may already have been overwritten.
bool point(const std::string& s, glm::vec2& out) {
    auto comma = s.find(',');
    return comma != std::string::npos && number(s.substr(0, comma), out.x) && number(s.substr(comma + 1), out.y);
}
struct Arity {
    const char* verb;
    size_t min, max;
};
// Argument counts exclude the verb. A verb added here also needs a branch in execute(), which
// would otherwise accept it and do nothing.
const Arity kVerbs[] = {{"wait", 1, 1},       {"tap", 1, 1},        {"press", 1, 1},      {"release", 0, 1},
                        {"drag", 2, 3},       {"screenshot", 1, 1}, {"background", 0, 0}, {"foreground", 0, 0},
                        {"clock", 1, 1},      {"quit", 0, 0},       {"move", 1, 2}};
}  // namespace

// The first jump swaps a real clock for a fake one that starts at the present time; later jumps
// find that fake clock and add to it.
void ScriptHost::moveClock(int64_t seconds) {
    auto* fake = dynamic_cast<engine::FakeClock*>(&engine::Clock::current());
    if (!fake) {
        auto clock = engine::FakeClock::startingNow();
        fake = clock.get();
        engine::Clock::setCurrent(clock);
    }
    fake->advance(seconds);
}

bool ScriptPlayer::parse(const std::string& text, const std::string& label) {
    label_ = label;
    commands_.clear();
    next_ = 0;
    failed_ = false;
    error_.clear();
    return append(text);
}

// An unreadable file fails before parse(), so commands loaded earlier stay in place but update()
// no longer plays them.
bool ScriptPlayer::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        failed_ = true;
        error_ = "script " + path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

bool ScriptPlayer::append(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number0 = commands_.empty() ? 0 : commands_.back().line;
    int n = number0;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream words(line);
        Command c;
        c.line = n;
        // Blank lines and comments are still counted, which keeps error positions right. A '#'
        // later in a line is an ordinary argument.
        if (!(words >> c.verb) || c.verb[0] == '#') continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        const Arity* a = nullptr;
        for (const Arity& k : kVerbs)
            if (c.verb == k.verb) a = &k;
        if (!a) return fail(c, "unknown command '" + c.verb + "'");
        if (c.args.size() < a->min || c.args.size() > a->max) return fail(c, "wrong number of arguments for " + c.verb);
        float f = 0;
        if (c.verb == "wait" && (!number(c.args[0], f) || f < 0)) return fail(c, "wait takes seconds");
        if (c.verb == "drag" && c.args.size() == 3 && (!number(c.args[2], f) || f < 0))
            return fail(c, "drag takes seconds as its third argument");
        if (c.verb == "move" && c.args.size() == 2 && (!number(c.args[1], f) || f < 0))
            return fail(c, "move takes seconds as its second argument");
        // The sign is compulsory: "+60" passes and "60" is refused.
        if (c.verb == "clock" && ((c.args[0][0] != '+' && c.args[0][0] != '-') || !number(c.args[0], f)))
            return fail(c, "clock takes +SECONDS or -SECONDS");
        commands_.push_back(std::move(c));
    }
    return true;
}

// Returns false in every case, so callers can report and leave in one statement.
bool ScriptPlayer::fail(const Command& c, const std::string& message) {
    failed_ = true;
    error_ = label_ + ":" + std::to_string(c.line) + ": " + message;
    engine::Log::error(error_);
    return false;
}

// Tries "x,y" first and treats anything else as an object name. With a canvas scale of 2 and a
// screen 1920 high, "100,200" becomes (200, 1520).
bool ScriptPlayer::resolveTarget(const std::string& target, glm::vec2& out, std::string& why) {
    glm::vec2 screen = engine::UI::screenSize();
    glm::vec2 p;
    if (point(target, p)) {
        // Reference canvas pixels, y down: through the root canvas scale, then y up.
        float s = 1;
        for (engine::Canvas* c : engine::Canvas::ordered())
            if (c->isRootCanvas()) {
                s = c->scaleFactor();
                break;
            }
        out = {p.x * s, screen.y - p.y * s};
        return true;
    }
    engine::GameObject* obj = engine::GameObject::FindGlobal(target);
    if (!obj || !obj->activeInHierarchy()) {
        why = "no active object '" + target + "'";
        return false;
    }
    const engine::RectTransform* rt = obj->rectTransform();
    if (!rt) {
        why = "'" + target + "' is not on a canvas";
        return false;
    }
    // Layout runs before the corners are read, so the position takes in changes still waiting to
    // be laid out.
    engine::UI::layout();
    glm::vec3 w[4];
    rt->GetWorldCorners(w);
    // Corners 0 and 2 are diagonal opposites, so their average is the centre.
    out = (glm::vec2(w[0]) + glm::vec2(w[2])) * 0.5f;
    return true;
}

bool ScriptPlayer::execute(ScriptHost& host, const Command& c) {
    engine::EventSystem* events = host.events();
    auto target = [&](const std::string& t, glm::vec2& p) {
        std::string why;
        if (!resolveTarget(t, p, why)) return fail(c, why);
        return true;
    };
    float f = 0;
    if (c.verb == "wait") {
        // The result can be ignored here, as append() has already refused bad numbers.
        number(c.args[0], f);
        waiting_ = f;
    } else if (c.verb == "tap" || c.verb == "press" || c.verb == "drag" || c.verb == "release") {
        if (!events) return fail(c, "there is no event system to take the touch");
        glm::vec2 p;
        if (c.verb == "release" && c.args.empty()) p = events->pointerPosition();
        else if (!target(c.args[0], p)) return false;
        if (c.verb == "tap") {
            events->pointerDown(p);
            tapUp_ = true;  // released next frame, so the press is seen for a frame
            tapPoint_ = p;
        } else if (c.verb == "press") {
            events->pointerDown(p);
        } else if (c.verb == "release") {
            // A held finger is first moved to the release point, so the lift does not come from a
            // place the pointer never reached.
            if (events->isPointerDown()) events->pointerMove(p);
            events->pointerUp(p);
        } else {
            glm::vec2 to;
            // Both ends are resolved before the press below, so a missing end target leaves no
            // finger down.
            if (!target(c.args[1], to)) return false;
            dragFrom_ = p;
            dragTo_ = to;
            dragDuration_ = 0.25f;
            if (c.args.size() == 3) number(c.args[2], dragDuration_);
            dragTime_ = 0;
            dragging_ = true;
            liftAfterDrag_ = true;
            events->pointerDown(p);
        }
    } else if (c.verb == "move") {
        if (!events) return fail(c, "there is no event system to take the touch");
        if (!events->isPointerDown()) return fail(c, "move needs a finger that is down (press first)");
        glm::vec2 to;
        if (!target(c.args[0], to)) return false;
        // Starts from where the finger is now, and leaves it down at the end so that moves can be
        // chained until a release.
        dragFrom_ = events->pointerPosition();
        dragTo_ = to;
        dragDuration_ = 0;
        if (c.args.size() == 2) number(c.args[1], dragDuration_);
        dragTime_ = 0;
        liftAfterDrag_ = false;
        if (dragDuration_ <= 0) {
            events->pointerMove(to);
        } else {
            dragging_ = true;
        }
    } else if (c.verb == "screenshot") {
        host.screenshot(c.args[0]);
    } else if (c.verb == "background") {
        host.background();
    } else if (c.verb == "foreground") {
        host.foreground();
    } else if (c.verb == "clock") {
        number(c.args[0], f);
        // The cast drops any fraction: "+1.9" moves the clock by 1 second.
        host.moveClock(int64_t(f));
    } else if (c.verb == "quit") {
        quit_ = true;
        host.quit();
    }
    return true;
}

void ScriptPlayer::update(ScriptHost& host, float elapsed) {
    if (failed_ || quit_) return;
    engine::EventSystem* events = host.events();
    if (waiting_ > 0) {
        waiting_ -= elapsed;
        // The small tolerance keeps float rounding from costing an extra frame. A wait of 1 at
        // 0.25 per update ends on the fourth, and the next command runs in that same update.
        if (waiting_ > 1e-5f) return;
        waiting_ = 0;
        elapsed = 0;
    }
    if (tapUp_) {
        tapUp_ = false;
        if (events) events->pointerUp(tapPoint_);
        // Leaving here puts the next command in a later update than the lift, so two taps in a row
        // stay separate.
        return;
    }
    if (dragging_) {
        dragTime_ += elapsed;
        // Capped at 1 so a long frame cannot overshoot. With 0.25 seconds and frames of 0.1, t
        // runs 0.4, 0.8, 1; a zero duration goes straight to the end.
        float t = dragDuration_ > 0 ? std::min(1.0f, dragTime_ / dragDuration_) : 1.0f;
        if (events) events->pointerMove(dragFrom_ + (dragTo_ - dragFrom_) * t);
        if (t < 1) return;
        dragging_ = false;
        if (events && liftAfterDrag_) events->pointerUp(dragTo_);
        return;
    }
    while (next_ < commands_.size() && !failed_ && !quit_) {
        // next_ advances before the command runs, so a command is not repeated.
        const Command& c = commands_[next_++];
        if (!execute(host, c)) return;
        if (busy()) return;
    }
}
