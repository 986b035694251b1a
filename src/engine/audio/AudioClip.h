#pragma once
#include <string>

struct Mix_Chunk;

namespace engine {

// A loaded sound. On the silent backend it has a length but no samples.
class AudioClip {
public:
    AudioClip(std::string name, double length, Mix_Chunk* chunk) : name_(std::move(name)), length_(length), chunk_(chunk) {}
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds.
    double length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    double length_;
    Mix_Chunk* chunk_;
};

}  // namespace engine
