#pragma once
#include <optional>
#include <string>

namespace engine {

// Reads how long a sound file plays without decoding it or opening a device,
// so the silent backend keeps the same timing as a real one.
class AudioFile {
public:
    // Seconds of audio in a WAV or an Ogg Vorbis file; nothing when the file is unreadable.
    static std::optional<double> length(const std::string& path);
    static std::optional<double> wavLength(const std::string& path);
    static std::optional<double> oggLength(const std::string& path);
};

}  // namespace engine
