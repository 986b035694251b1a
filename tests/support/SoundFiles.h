#pragma once
#include <string>
#include <vector>

namespace testsupport {

// Writes sound files with known lengths for audio tests.
// A sine of `seconds` at `rate`, as PCM WAV with the given sample size (8 or 16 bits) and channels.
bool writeTestWav(const std::string& path, double seconds, int rate, int channels, int bits);
// The same, encoded as Ogg Vorbis (mono).
bool writeTestOgg(const std::string& path, double seconds, int rate);

}  // namespace testsupport
