#pragma once
#include <string>

#include "engine/platform/HttpTap.h"
#include "engine/platform/Recording.h"

namespace engine {
class KeyValueStore;
}

// Records the running session: the app hands it every outside input as it is applied, the
// network's answers come through the HTTP tap, and after each frame it writes the state's
// fingerprints when due (every checkEvery frames, and after every frame with a finger going
// down or up, a key, a trip to the background or back, or a clock jump).
//
// Without --record the desktop game records into the data folder's recordings/ folder:
// one file a session, named after its start time, at most kSessionCap bytes each, the
// newest kSessionsKept kept.
class SessionRecorder : public engine::HttpTap {
public:
    static constexpr std::size_t kSessionCap = 4u << 20;
    static constexpr std::size_t kRecordCap = 256u << 20;
    static constexpr int kSessionsKept = 3;
    static constexpr int kCheckEvery = 30;
    static constexpr const char* kFolder = "recordings";
    static constexpr const char* kExtension = ".zrec";

    SessionRecorder() = default;
    ~SessionRecorder() override;

    bool start(const std::string& path, const engine::Recording::Header& header, const engine::Recording::Save& save,
               std::size_t capBytes, std::string& error);
    // A new file for this session in <dataDir>/recordings/, older ones pruned to make room.
    static std::string newSessionPath(const std::string& dataDir, const std::string& stamp);
    // The recordings in <dataDir>/recordings/, oldest first.
    static std::vector<std::string> sessionFiles(const std::string& dataDir);

    void setFrame(long frame) { frame_ = frame; }
    // An input applied in the current frame; `marks` asks for a check after the frame.
    void input(const engine::InputEvent& e, bool marks);
    // Something the save told the player (now, in the current frame).
    void notice(const engine::KeyValueStore::Notice& n);
    void afterStep(long frame, const engine::KeyValueStore& store);
    void finish(long frames, const engine::KeyValueStore& store);
    const std::string& path() const { return writer_.path(); }

    // HttpTap
    bool takeOver(uint64_t, const std::string&, Deliver) override { return false; }
    void answered(uint64_t id, const engine::HttpResult& result) override;

private:
    engine::RecordingWriter writer_;
    long frame_ = 0;
    bool marked_ = false;
    bool finished_ = false;
};
