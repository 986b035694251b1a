/*
 * Turns a running session into a recording by stamping inputs, save notices and HTTP answers with
 * the current frame and passing them to one writer. start() opens the writer, then installs the
 * object as the HTTP tap through which answers arrive. setFrame() has to come before a frame's
 * events, which take their number from it. Some events set a mark that makes afterStep() write a
 * state check, and finish() writes the ending and gives up the tap.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/StateDigest.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

SessionRecorder::~SessionRecorder() {
    // Another tap may have been installed since, so only this object's own registration is
    // cleared; left in place, it would point at a destroyed object.
    if (engine::HttpTap::current() == this) engine::HttpTap::install(nullptr);
}

bool SessionRecorder::start(const std::string& path, const engine::Recording::Header& header,
                            const engine::Recording::Save& save, std::size_t capBytes, std::string& error) {
    if (!writer_.open(path, header, save, capBytes, error)) return false;
    engine::HttpTap::install(this);
    engine::Log::info("recording this session to " + path);
    return true;
}

std::vector<std::string> SessionRecorder::sessionFiles(const std::string& dataDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(dataDir) / kFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && p.extension() == kExtension) out.push_back(p.string());
    }
    // Named after their start time, so the name orders them.
    std::sort(out.begin(), out.end());
    return out;
}

std::string SessionRecorder::newSessionPath(const std::string& dataDir, const std::string& stamp) {
    std::error_code ec;
    const fs::path dir = fs::path(dataDir) / kFolder;
    fs::create_directories(dir, ec);
    std::vector<std::string> old = sessionFiles(dataDir);
    // This session takes one of the kept places.
    while (old.size() >= size_t(kSessionsKept)) {
        fs::remove(old.front(), ec);
        old.erase(old.begin());
    }
    // Numbered within the second, so that names sort in start order.
    fs::path p;
    for (int n = 1;; ++n) {
        char seq[16];
        // Two digits keep text order equal to number order: -02 sorts before -10, while -2 would
        // sort after it.
        std::snprintf(seq, sizeof seq, "-%02d", n);
        p = dir / ("session-" + stamp + seq + kExtension);
        if (!fs::exists(p, ec) || n >= 99) break;
    }
    return p.string();
}

void SessionRecorder::input(const engine::InputEvent& e, bool marks) {
    writer_.input(frame_, e);
    marked_ = marked_ || marks;
}

void SessionRecorder::notice(const engine::KeyValueStore::Notice& n) {
    writer_.notice(frame_, n);
    marked_ = true;
}

void SessionRecorder::answered(uint64_t id, const engine::HttpResult& result) {
    writer_.http(frame_, id, result);
    marked_ = true;
}

void SessionRecorder::afterStep(long frame, const engine::KeyValueStore& store) {
    // Unmarked, frame 60 is checked and frame 61 is not; a mark gets 61 checked too.
    if (!marked_ && frame % kCheckEvery != 0) return;
    marked_ = false;
    writer_.check(frame, engine::StateDigest::of(store));
}

void SessionRecorder::finish(long frames, const engine::KeyValueStore& store) {
    // A second call must not write a second ending.
    if (finished_) return;
    finished_ = true;
    writer_.end(frames, engine::Recording::saveOf(store), engine::StateDigest::of(store));
    if (engine::HttpTap::current() == this) engine::HttpTap::install(nullptr);
}
