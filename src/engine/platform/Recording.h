#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StateDigest.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/InputEvent.h"

namespace engine {

class KeyValueStore;

// A recorded session: what the game started from and everything that reached it from
// outside, each stamped with the fixed-step frame it was applied before. Text, one JSON
// value a line, so a person can read it:
//
//   {"recording":"zorvgun session recording","format":1,"game":...,"build":...,"content":...,
//    "seed":"...","clock":...,"utcOffset":...,"canvas":[720,1280],"checkEvery":30,"settings":{...}}
//   {"save":{"gold":10,"moneyStr":"500",...}}           the saved values at the start
//   [12,"down",360,640]  [13,"move",362.5,641]  [14,"up",362.5,641]   the finger (canvas pixels, y up)
//   [20,"wheel",x,y,notches]  [30,"key",code,mods,1]  [31,"button",code,1]  [40,"cancel"]
//   [50,"background"]  [90,"foreground"]  [91,"clock",1767225600,3600]  [92,"canvas",720,1560]
//   [95,"http",1,200,"body","error"]                    the answer to the game's first request
//   [96,"notice",5,"text","backup time","kept as"]      the save told the player something (full disk)
//   [120,"check",save,scene,random,time,sum]            fingerprints after that frame (StateDigest)
//   [500,"end",save,scene,random,time,{...save...},sum]  the session closed after 500 frames
//   [500,"full",sum]                                    the recording reached its size limit
//
// `sum` is a checksum of every byte before its line, so a recording changed by hand (or
// damaged) is found and refused rather than replayed into nonsense.
class Recording {
public:
    static constexpr const char* kMagic = "zorvgun session recording";
    static constexpr int kFormat = 1;

    struct Header {
        std::string game;     // the version text of the game that made it
        std::string build;    // that program's build id
        std::string content;  // fingerprint of the packaged content it played with
        uint64_t seed = 0;
        int64_t clock = 0;
        int utcOffset = 0;
        int canvasWidth = 0, canvasHeight = 0;
        int checkEvery = 30;
        std::map<std::string, std::string> settings;
        std::string started;  // local date and time, for people
        // What the save had to tell the player at the start (a backup restored, say).
        std::vector<KeyValueStore::Notice> notices;
    };
    struct Value {
        std::string key;
        bool integer = false;
        int64_t number = 0;
        std::string text;
        bool operator==(const Value&) const = default;
    };
    using Save = std::vector<Value>;
    static Save saveOf(const KeyValueStore& store);
    static void restore(KeyValueStore& store, const Save& save);

    struct Entry {
        enum class Type { Input, Http, Check, Notice };
        long frame = 0;
        Type type = Type::Input;
        InputEvent input;
        uint64_t httpId = 0;
        HttpResult http;
        StateDigest digest;
        KeyValueStore::Notice notice{KeyValueStore::Notice::Kind::CannotSave, {}, {}, {}};
    };
    enum class Ending {
        Closed,  // an end line: the session closed and its last state is known
        Full,    // the recorder stopped at its size limit
        Cut,     // no end line: the game stopped without closing (a crash, a kill)
    };

    Header header;
    Save startSave;
    std::vector<Entry> entries;
    Ending ending = Ending::Cut;
    long endFrame = 0;  // frames played (Closed, Full) or the last frame with an entry, plus one (Cut)
    Save endSave;       // Closed only
    StateDigest endDigest;

    // False with a message for the player when the file cannot be used.
    static bool read(const std::string& path, Recording& out, std::string& error);
    static bool parse(std::string_view text, Recording& out, std::string& error);
};

// Writes a recording as the session goes. Each line reaches the file when written
// (flushed at every check), so a crash keeps all but the last moments.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // capBytes: the file stops growing there (a "full" line ends it).
    bool open(const std::string& path, const Recording::Header& header, const Recording::Save& save,
              std::size_t capBytes, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void input(long frame, const InputEvent& e);
    void http(long frame, uint64_t id, const HttpResult& r);
    void notice(long frame, const KeyValueStore::Notice& n);
    void check(long frame, const StateDigest& d);
    void end(long frame, const Recording::Save& save, const StateDigest& d);
    bool full() const { return full_; }
    std::size_t bytes() const { return bytes_; }
    const std::string& path() const { return path_; }

private:
    void write(const std::string& line, bool mayFill = true);
    void close();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::size_t cap_ = 0;
    std::size_t bytes_ = 0;
    uint64_t sum_ = 0;
    bool full_ = false;
    long lastFrame_ = 0;
};

}  // namespace engine
