// Random tweens, sequences and callbacks that kill, restart, create and destroy
// while the manager is stepping. Under the sanitizers this checks memory safety;
// the counters check that nothing killed or owned by a destroyed object is ever
// written again.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Stands in for the object a tween writes to. After dead is set, each further write through the
// setter is counted as bad.
struct Rec {
    bool dead = false;
    float value = 0;
    int badWrites = 0;
};

// The test's own record of what a handle covers. Through recs, killing a sequence also marks the
// values of its children, which have entries of their own as well.
struct Entry {
    Tween handle;
    std::vector<Rec*> recs;  // a sequence lists its children's
    int target = -1;
    int group = -1;
    bool nested = false;
};

class Stress {
public:
    explicit Stress(unsigned seed) : rng_(seed) {
        // Filled before the first action, because tweens take their owner by dereferencing these
        // pointers.
        for (auto& g : groups_) g = std::make_unique<Lifetime>();
    }

    void run(int frames) {
        for (int f = 0; f < frames; ++f) {
            const int actions = pick(0, 4);
            for (int a = 0; a < actions; ++a) act();
            // About one update in ten has a step of zero, so callbacks and kills are also tried
            // when no time passes.
            m_.update(pick(0, 9) == 0 ? 0.0f : 1.0f / 60.0f);
        }
    }

    int badWrites() const {
        int n = 0;
        for (const Rec& r : recs_) n += r.badWrites;
        return n;
    }
    int writes() const { return writes_; }
    TweenManager& manager() { return m_; }

private:
    // All choices come from one generator, so a seed repeats a run. The order in which C++
    // evaluates arguments is unspecified and the distribution is up to the library, so another
    // toolchain may play the same seed differently.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void kill(Entry& e) {
        if (!e.handle.IsActive()) return;
        e.handle.Kill();
        for (Rec* r : e.recs) r->dead = true;
    }

    // Does one random thing, between updates or from a callback in the middle of one. Each branch
    // that kills also marks the records it covers, so the setters can tell a late write.
    void act() {
        if (entries_.size() > 400) {
            m_.KillAll();
            for (Entry& e : entries_)
                for (Rec* r : e.recs) r->dead = true;
            // Entries of finished tweens pile up until this point. The records stay in recs_,
            // since setters may hold pointers to them and their counters are added up at the end.
            entries_.clear();
            return;
        }
        switch (pick(0, 11)) {
        case 0: case 1: case 2: makeTween(false); break;
        case 3: case 4: makeSequence(); break;
        case 5:
            if (!entries_.empty()) kill(entries_[static_cast<size_t>(pick(0, static_cast<int>(entries_.size()) - 1))]);
            break;
        case 6: {  // an object is destroyed
            const int g = pick(0, 3);
            for (Entry& e : entries_)
                if (e.group == g)
                    for (Rec* r : e.recs) r->dead = true;
            // Replacing the pointer destroys the old owner, and the slot is reused at once. The
            // loop after it moves old entries off the slot number, so they are not taken for the
            // new owner's.
            groups_[static_cast<size_t>(g)] = std::make_unique<Lifetime>();
            for (Entry& e : entries_)
                if (e.group == g) e.group = -2;  // that owner is gone for good
            break;
        }
        case 7: {
            const int t = pick(0, 3);
            // Only the addresses of targets_ matter; the integers are not read. A sequence with
            // this target takes its children along, while a nested tween with it is killed alone.
            m_.Kill(&targets_[static_cast<size_t>(t)]);
            for (Entry& e : entries_)
                if (e.target == t)
                    for (Rec* r : e.recs) r->dead = true;
            break;
        }
        case 8:
            // The entry may be finished or killed already. If a restart revived a dead one, its
            // next write would be counted as bad.
            if (!entries_.empty()) entries_[static_cast<size_t>(pick(0, static_cast<int>(entries_.size()) - 1))].handle.Restart();
            break;
        case 9:
            if (!entries_.empty()) entries_[static_cast<size_t>(pick(0, static_cast<int>(entries_.size()) - 1))].handle.TogglePause();
            break;
        default: break;
        }
    }

    std::function<void()> randomCallback() {
        // Drawn once when the callback is made, so half of the callbacks act each time they are
        // called and the rest do nothing.
        const int what = pick(0, 5);
        return [this, what] {
            if (what <= 2) act();  // kill, create, destroy, restart ... from inside the update
        };
    }

    Tween makeTween(bool nested) {
        recs_.emplace_back();
        Rec* r = &recs_.back();
        Tween t = m_.To<float>([r] { return r->value; },
                               [this, r](float v) {
                                   ++writes_;
                                   // The write is carried out even when it is bad, so the run goes
                                   // on and the counter shows how many there were.
                                   if (r->dead) ++r->badWrites;
                                   r->value = v;
                               },
                               static_cast<float>(pick(-5, 5)), static_cast<float>(pick(0, 30)) / 60.0f);
        t.SetEase(static_cast<Ease>(pick(0, static_cast<int>(Ease::Count) - 1)));
        if (pick(0, 2) == 0) t.SetDelay(static_cast<float>(pick(0, 20)) / 60.0f);
        // Nested tweens get at least one loop, as an endless child would give its sequence no end.
        if (pick(0, 2) == 0) t.SetLoops(pick(nested ? 1 : -1, 3), static_cast<LoopType>(pick(0, 2)));
        if (pick(0, 3) == 0) t.SetRelative();
        if (pick(0, 5) == 0) t.From();
        if (pick(0, 3) == 0) t.OnUpdate(randomCallback());
        if (pick(0, 2) == 0) t.OnComplete(randomCallback());
        if (pick(0, 3) == 0) t.OnStepComplete(randomCallback());
        if (pick(0, 5) == 0) t.SetAutoKill(false);
        Entry e;
        e.handle = t;
        e.recs = {r};
        e.nested = nested;
        if (pick(0, 1) == 0) {
            e.target = pick(0, 3);
            t.SetTarget(&targets_[static_cast<size_t>(e.target)]);
        }
        if (pick(0, 1) == 0) {
            e.group = pick(0, 3);
            t.SetOwner(*groups_[static_cast<size_t>(e.group)]);
        }
        entries_.push_back(e);
        return t;
    }

    void makeSequence() {
        Sequence s = m_.NewSequence();
        Entry e;
        e.handle = s;
        const int children = pick(1, 4);
        for (int k = 0; k < children; ++k) {
            switch (pick(0, 4)) {
            case 0: s.Append(makeTween(true)); break;
            case 1: s.Join(makeTween(true)); break;
            case 2: s.Insert(static_cast<float>(pick(0, 20)) / 60.0f, makeTween(true)); break;
            // Continue skips the push below the switch, because intervals and callbacks have no
            // record.
            case 3: s.AppendInterval(static_cast<float>(pick(0, 10)) / 60.0f); continue;
            default: s.AppendCallback(randomCallback()); continue;
            }
            // makeTween adds its entry last, so back() is the child just made. Nothing may be
            // added to entries_ in between.
            e.recs.push_back(entries_.back().recs.front());
        }
        if (pick(0, 1) == 0) s.SetLoops(pick(-1, 3), pick(0, 1) ? LoopType::Yoyo : LoopType::Restart);
        // A scale of 0 leaves a sequence frozen but active, so it can still be killed, restarted
        // or lose its owner.
        if (pick(0, 2) == 0) s.SetTimeScale(static_cast<float>(pick(0, 3)));
        if (pick(0, 2) == 0) s.OnComplete(randomCallback());
        if (pick(0, 1) == 0) {
            e.target = pick(0, 3);
            s.SetTarget(&targets_[static_cast<size_t>(e.target)]);
        }
        if (pick(0, 1) == 0) {
            e.group = pick(0, 3);
            s.SetOwner(*groups_[static_cast<size_t>(e.group)]);
        }
        entries_.push_back(e);
    }

    // Declared first and so destroyed last, after the records its setters point to. The test calls
    // KillAll before that, which leaves no tween to write to them.
    TweenManager m_;
    std::mt19937 rng_;
    std::deque<Rec> recs_;  // stable addresses
    std::vector<Entry> entries_;
    std::unique_ptr<Lifetime> groups_[4];
    int targets_[4] = {};
    int writes_ = 0;
};

TEST(TweenStressTest, RandomCallbacksNeverTouchWhatIsGone) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Stress s(seed);
        s.run(900);
        // The trace names the seed, so a failing run can be repeated alone.
        EXPECT_EQ(s.badWrites(), 0);
        // Without this floor, a run in which nothing was written would pass the check above.
        EXPECT_GT(s.writes(), 1000);  // the run did real work
        s.manager().KillAll();
        EXPECT_EQ(s.manager().ActiveCount(), 0);
    }
}

}  // namespace
}  // namespace engine
