/*
 * Sounds are played on a fixed set of audio sources that Awake collects from the audio system.
 * Play takes an idle source, starts the clip and lists the source under the clip name; the clip's
 * end, Stop or a full return puts it back. A source is thus either idle or listed as playing, not
 * both. The static calls turn a sound kind into a clip name and forward to the current instance.
 */
#include "frame/sound/MediaManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/platform/Log.h"
#include "frame/host/GameHost.h"

ZORV_REGISTER_COMPONENT(MediaManager)

MediaManager::~MediaManager() {
    // Only the current instance clears the pointer, so destroying an older manager does not
    // disconnect its successor.
    if (instance_ == this) instance_ = nullptr;
}

void MediaManager::readFields(const engine::FieldReader& r) { r.get("playerCount", playerCount); }

void MediaManager::Awake() {
    instance_ = this;
    mAudioPlayerList.clear();
    if (auto* audio = engine::AudioSystem::current()) {
        // The smaller number wins: asking for 10 from a system with 8 players gives 8.
        const int n = std::min(playerCount, audio->playerCount());
        for (int i = 0; i < n; ++i) mAudioPlayerList.push_back(&audio->player(i));
    } else {
        engine::Log::warn("MediaManager: no audio system, sounds are off");
    }
}

void MediaManager::OnDestroy() {
    // Pending end-of-clip tasks capture this manager and must not run after it is gone.
    engine::Scheduler::main().cancelAll(this);
    if (instance_ == this) instance_ = nullptr;
}

bool MediaManager::validKind(RES_SOUND_TYPE stype) {
    const int v = int(stype);
    // NUMBER is the exclusive upper bound, not a playable kind.
    return v >= 0 && v < int(RES_SOUND_TYPE::NUMBER);
}

std::string MediaManager::clipName(RES_SOUND_TYPE stype) { return "zorv_gun_sound_" + std::to_string(int(stype)); }

void MediaManager::PlaySound(RES_SOUND_TYPE stype, bool loop) {
    // The sound setting blocks starts only; stopSound works whatever the setting is.
    if (!GameHost::get().soundOn()) return;
    if (!validKind(stype) || !instance_) return;
    instance_->Play(clipName(stype), loop);
}

void MediaManager::stopSound(RES_SOUND_TYPE stype) {
    if (!validKind(stype) || !instance_) return;
    instance_->Stop(clipName(stype));
}

void MediaManager::Play(const std::string& name, bool loop) {
    auto it = mAudioDict.find(name);
    if (it == mAudioDict.end()) {
        // The audio system looks in the "Audios/" folder and remembers missing clips too.
        auto* audio = engine::AudioSystem::current();
        // A null result is stored too, so a name without a clip is looked up once and skipped from
        // then on.
        it = mAudioDict.emplace(name, audio ? audio->clip(name) : nullptr).first;
    }
    const std::shared_ptr<engine::AudioClip>& clip = it->second;
    // When no source is idle, the new sound is dropped and those already playing go on.
    if (!clip || mAudioPlayerList.empty()) return;

    engine::AudioSource* player = mAudioPlayerList.front();
    // Sources leave at the front and return at the back, so the one idle longest is used next.
    mAudioPlayerList.erase(mAudioPlayerList.begin());
    player->setClip(clip);
    player->setLoop(loop);
    player->setMute(false);
    player->setVolume(1.0f);
    player->play();

    // A looping sound keeps an empty task handle: it holds its source until Stop or
    // returnAllPlayerToPool.
    Playing p{player, {}};
    if (!loop) {
        // Audio runs on real time, so the return to the pool does too.
        p.endTask = engine::Scheduler::main().delay(
            float(clip->length()), [this, name, player] { onClipEnded(name, player); }, this,
            engine::TimeMode::Unscaled);
    }
    mPlayingDict[name].push_back(p);
}

void MediaManager::onClipEnded(const std::string& name, engine::AudioSource* player) {
    auto it = mPlayingDict.find(name);
    if (it == mPlayingDict.end()) return;
    auto& list = it->second;
    // One clip may be playing on several sources, so the entry is matched by source. If it is not
    // found, the method returns without pooling, which keeps a source from entering the idle list
    // twice.
    auto pos = std::find_if(list.begin(), list.end(), [&](const Playing& p) { return p.player == player; });
    if (pos == list.end()) return;
    list.erase(pos);
    mAudioPlayerList.push_back(player);
}

void MediaManager::release(engine::AudioSource* player, engine::TaskHandle endTask) {
    // Without the cancel, the old task could fire after the source had started the same clip
    // again, and would hand it back to the pool in mid-play.
    if (endTask.valid()) engine::Scheduler::main().cancel(endTask);
    mAudioPlayerList.push_back(player);
}

void MediaManager::Stop(const std::string& name) {
    if (mAudioDict.find(name) == mAudioDict.end()) return;
    auto it = mPlayingDict.find(name);
    if (it == mPlayingDict.end()) return;
    std::vector<Playing> list;
    // The swap empties the playing list before its sources are released; the name stays in the map
    // with no entries.
    list.swap(it->second);
    for (const Playing& p : list) {
        p.player->setLoop(false);
        p.player->stop();
        release(p.player, p.endTask);
    }
}

int MediaManager::playingCount(const std::string& name) const {
    auto it = mPlayingDict.find(name);
    return it == mPlayingDict.end() ? 0 : int(it->second.size());
}

void MediaManager::pauseAllPlayingSound() {
    for (auto& [name, list] : mPlayingDict)
        for (const Playing& p : list) p.player->pause();
}

// Also ends sounds that pauseAllPlayingSound had paused, and resets mute, loop and volume before
// the sources are reused.
void MediaManager::returnAllPlayerToPool() {
    for (auto& [name, list] : mPlayingDict) {
        for (const Playing& p : list) {
            p.player->unpause();
            p.player->stop();
            p.player->setMute(false);
            p.player->setLoop(false);
            p.player->setVolume(1.0f);
            release(p.player, p.endTask);
        }
        list.clear();
    }
}

void MediaManager::gameDeactive() {
    engine::Log::info("MEDIA deactive");
    if (instance_) instance_->pauseAllPlayingSound();
}

// Sounds paused by gameDeactive are not resumed here but stopped.
void MediaManager::gameActive() {
    engine::Log::info("MEDIA active");
    if (instance_) instance_->returnAllPlayerToPool();
}

void MediaManager::stopAllSound() { gameActive(); }
