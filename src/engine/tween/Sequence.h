#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, nested sequences and callbacks. The children are
// driven by the sequence only: their own time scale and pause state are not
// used. A sequence is built before it first updates; later additions are
// refused with a log line. Infinite loops of a child play once; incremental
// loops of a sequence play like restart loops.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    // A new sequence in TweenManager::Current().
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const TweenBase& tween);
    // At the same time as the last appended, joined or inserted item.
    Sequence& Join(const TweenBase& tween);
    Sequence& Insert(float time, const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything later by the given time.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);
};

}  // namespace engine
