#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Scheduler.h"
#include "frame/sound/RES_SOUND_TYPE.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Plays the game's sound kinds on a fixed pool of players taken from the audio
// system when the manager comes up. Every static call does nothing while there is
// no manager.
class MediaManager : public engine::Component {
    ZORV_COMPONENT(MediaManager)
public:
    MediaManager() = default;
    MediaManager(const MediaManager& o) : Component(o), playerCount(o.playerCount) {}
    ~MediaManager() override;

    static MediaManager* _Instance() { return instance_; }

    static void PlaySound(RES_SOUND_TYPE stype, bool loop = false);
    static void stopSound(RES_SOUND_TYPE stype);
    static void gameDeactive();
    static void gameActive();
    static void stopAllSound();
    static std::string clipName(RES_SOUND_TYPE stype);

    void Play(const std::string& name, bool loop);
    void Stop(const std::string& name);
    void pauseAllPlayingSound();
    void returnAllPlayerToPool();

    void Awake() override;
    void OnDestroy() override;
    void readFields(const engine::FieldReader& r) override;

    // How many pool players the manager owns (content of the scene).
    int playerCount = 10;

    // For tests and diagnostics.
    int idleCount() const { return int(mAudioPlayerList.size()); }
    int playingCount(const std::string& name) const;

private:
    struct Playing {
        engine::AudioSource* player;
        engine::TaskHandle endTask;
    };
    static bool validKind(RES_SOUND_TYPE stype);
    void release(engine::AudioSource* player, engine::TaskHandle endTask);
    void onClipEnded(const std::string& name, engine::AudioSource* player);

    std::map<std::string, std::shared_ptr<engine::AudioClip>> mAudioDict;
    std::map<std::string, std::vector<Playing>> mPlayingDict;
    std::vector<engine::AudioSource*> mAudioPlayerList;
    static inline MediaManager* instance_ = nullptr;
};
