#include "engine/platform/Recording.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
using nlohmann::json;

constexpr uint64_t kSumStart = 0xcbf29ce484222325ull;

// Takes the running sum as its start, so summing line by line gives the same result as summing the
// whole text at once; the writer and parse() both rely on that.
uint64_t sumOf(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hex64(uint64_t v) {
    // Sixteen digits and the terminating zero. The fixed width with leading zeros matters because
    // parse() compares sums as text.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

json saveJson(const Recording::Save& save) {
    json o = json::object();
    // The JSON type carries the integer flag: a number comes back as an integer and a string as
    // text, so the text "5" and the number 5 stay distinct.
    for (const Recording::Value& v : save) o[v.key] = v.integer ? json(v.number) : json(v.text);
    return o;
}

bool readSave(const json& o, Recording::Save& out) {
    if (!o.is_object()) return false;
    out.clear();
    for (auto it = o.begin(); it != o.end(); ++it) {
        Recording::Value v;
        v.key = it.key();
        if (it->is_number_integer()) {
            v.integer = true;
            v.number = it->get<int64_t>();
        } else if (it->is_string()) {
            v.text = it->get<std::string>();
        } else {
            return false;
        }
        out.push_back(std::move(v));
    }
    return true;
}

json digestJson(json line, const StateDigest& d) {
    for (int part = 0; part < 4; ++part) line.push_back(d.hex(part));
    return line;
}

bool readDigest(const json& a, size_t at, StateDigest& d) {
    if (a.size() < at + 4) return false;
    // The order here must match the part numbers 0 to 3 that digestJson() passes to hex(). In a
    // check line at is 2, so the parts sit at indexes 2 to 5 and the checksum follows at 6.
    uint32_t* parts[4] = {&d.save, &d.scene, &d.random, &d.time};
    for (int i = 0; i < 4; ++i)
        if (!a[at + i].is_string() || !StateDigest::parseHex(a[at + i].get<std::string>(), *parts[i])) return false;
    return true;
}

json noticeJson(const KeyValueStore::Notice& n) {
    return json::array({int(n.kind), n.text, n.backupTime, n.keptAs});
}

// The size must match exactly: a notice is an array of 4 in the header, read with at 0, and of 6
// as an entry, where the frame and verb come first.
bool readNotice(const json& a, size_t at, KeyValueStore::Notice& n) {
    if (a.size() != at + 4 || !a[at].is_number_integer() || !a[at + 1].is_string() || !a[at + 2].is_string() ||
        !a[at + 3].is_string())
        return false;
    const int kind = a[at].get<int>();
    // Kinds are stored as numbers, so renumbering them changes the meaning of existing recordings,
    // and one outside Restored to CannotSave is refused here.
    if (kind < int(KeyValueStore::Notice::Kind::Restored) || kind > int(KeyValueStore::Notice::Kind::CannotSave))
        return false;
    n.kind = KeyValueStore::Notice::Kind(kind);
    n.text = a[at + 1].get<std::string>();
    n.backupTime = a[at + 2].get<std::string>();
    n.keptAs = a[at + 3].get<std::string>();
    return true;
}

// These words are part of the file format: readInput() compares against the same spellings, so
// both must change together. The fallback matches none of them and would make parse() fail.
const char* verbOf(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::Down: return "down";
        case InputEvent::Kind::Move: return "move";
        case InputEvent::Kind::Up: return "up";
        case InputEvent::Kind::Cancel: return "cancel";
        case InputEvent::Kind::Wheel: return "wheel";
        case InputEvent::Kind::Key: return "key";
        case InputEvent::Kind::Button: return "button";
        case InputEvent::Kind::Background: return "background";
        case InputEvent::Kind::Foreground: return "foreground";
        case InputEvent::Kind::Clock: return "clock";
        case InputEvent::Kind::Canvas: return "canvas";
    }
    return "?";
}

// Accepts whole numbers as well as fractions. A float written as a double and narrowed here comes
// back unchanged.
bool number(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = float(v.get<double>());
    return true;
}
bool integer(const json& v, int64_t& out) {
    if (!v.is_number_integer()) return false;
    out = v.get<int64_t>();
    return true;
}

// One input line into an event; false when it is not one we know.
bool readInput(const json& a, const std::string& verb, InputEvent& e) {
    int64_t i0 = 0, i1 = 0, i2 = 0;
    // The frame and the verb take the first two places, so a down with x and y has size 4 and a
    // bare cancel has size 2.
    auto args = [&](size_t n) { return a.size() == n + 2; };
    if (verb == "down" || verb == "move" || verb == "up") {
        e.kind = verb == "down" ? InputEvent::Kind::Down : verb == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
        return args(2) && number(a[2], e.point.x) && number(a[3], e.point.y);
    }
    if (verb == "wheel") {
        e.kind = InputEvent::Kind::Wheel;
        return args(3) && number(a[2], e.point.x) && number(a[3], e.point.y) && number(a[4], e.amount);
    }
    if (verb == "cancel" || verb == "background" || verb == "foreground") {
        e.kind = verb == "cancel" ? InputEvent::Kind::Cancel
                 : verb == "background" ? InputEvent::Kind::Background : InputEvent::Kind::Foreground;
        return args(0);
    }
    if (verb == "key") {
        e.kind = InputEvent::Kind::Key;
        if (!args(3) || !integer(a[2], i0) || !integer(a[3], i1) || !integer(a[4], i2)) return false;
        e.code = int(i0), e.mods = int(i1), e.pressed = i2 != 0;
        return true;
    }
    if (verb == "button") {
        e.kind = InputEvent::Kind::Button;
        if (!args(2) || !integer(a[2], i0) || !integer(a[3], i1)) return false;
        e.code = int(i0), e.pressed = i1 != 0;
        return true;
    }
    if (verb == "clock") {
        e.kind = InputEvent::Kind::Clock;
        if (!args(2) || !integer(a[2], e.clock) || !integer(a[3], i1)) return false;
        e.utcOffset = int(i1);
        return true;
    }
    if (verb == "canvas") {
        e.kind = InputEvent::Kind::Canvas;
        // The size is checked as 64-bit before narrowing to int, so a huge number cannot wrap into
        // the accepted 1 to 100000.
        if (!args(2) || !integer(a[2], i0) || !integer(a[3], i1) || i0 <= 0 || i1 <= 0 || i0 > 100000 || i1 > 100000)
            return false;
        e.width = int(i0), e.height = int(i1);
        return true;
    }
    return false;
}
}  // namespace

Recording::Save Recording::saveOf(const KeyValueStore& store) {
    Save out;
    for (const std::string& key : store.keys()) {
        Value v;
        v.key = key;
        v.integer = store.isInteger(key);
        if (v.integer) v.number = store.getInt(key);
        else v.text = store.getString(key);
        out.push_back(std::move(v));
    }
    return out;
}

void Recording::restore(KeyValueStore& store, const Save& save) {
    // step lives until the function returns, so the removals and the new values fall within the
    // same transaction. Keys absent from save are gone afterwards.
    auto step = store.transaction();
    for (const std::string& key : store.keys()) store.remove(key);
    for (const Value& v : save) {
        if (v.integer) store.setInt(v.key, v.number);
        else store.setString(v.key, v.text);
    }
}

bool Recording::read(const std::string& path, Recording& out, std::string& error) {
    // Binary mode keeps the bytes as written; newline translation would change the checksum.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the recording " + path + " cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!parse(ss.str(), out, error)) {
        error = "the recording " + path + " " + error;
        return false;
    }
    return true;
}

bool Recording::parse(std::string_view text, Recording& out, std::string& error) {
    out = Recording{};
    uint64_t sum = kSumStart;
    size_t pos = 0;
    int lineNo = 0;
    bool sawEnd = false;
    long lastFrame = 0;
    auto fail = [&](const std::string& why) {
        error = lineNo > 0 ? "is damaged or was changed by hand: line " + std::to_string(lineNo) + " " + why
                           : "is not a session recording";
        return false;
    };
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        const bool complete = nl != std::string_view::npos;
        const std::string_view line = text.substr(pos, complete ? nl - pos : std::string_view::npos);
        const size_t next = complete ? nl + 1 : text.size();
        // Counting starts at 1. The first two lines are read even without a final newline, but a
        // later line without one is dropped whole.
        ++lineNo;
        // The last moments of a session that was killed: a line cut short is not an entry.
        if (!complete && lineNo > 2) break;
        if (sawEnd) return fail("follows the end of the session");
        json v = json::parse(line, nullptr, false);
        if (v.is_discarded()) {
            if (lineNo == 1) {
                error = "is not a session recording";
                return false;
            }
            return fail("is not readable");
        }
        if (lineNo == 1) {
            if (!v.is_object() || v.value("recording", std::string()) != kMagic) {
                error = "is not a session recording";
                return false;
            }
            const int format = v.value("format", 0);
            // Compared before the fields below are read, so a recording in another format is named
            // as such and not reported as damaged.
            if (format != kFormat) {
                error = "is in recording format " + std::to_string(format) + "; this game reads format " +
                        std::to_string(kFormat);
                return false;
            }
            Header& h = out.header;
            h.game = v.value("game", std::string());
            h.build = v.value("build", std::string());
            h.content = v.value("content", std::string());
            const std::string seed = v.value("seed", std::string());
            // stoull throws both for text without digits, which a missing seed gives as well, and
            // for a number too large for 64 bits.
            try {
                h.seed = std::stoull(seed);
            } catch (...) {
                return fail("has no seed");
            }
            h.clock = v.value("clock", int64_t(0));
            h.utcOffset = v.value("utcOffset", 0);
            const json canvas = v.value("canvas", json::array());
            if (!canvas.is_array() || canvas.size() != 2 || !canvas[0].is_number_integer() ||
                !canvas[1].is_number_integer())
                return fail("has no canvas size");
            h.canvasWidth = canvas[0].get<int>();
            h.canvasHeight = canvas[1].get<int>();
            if (h.canvasWidth <= 0 || h.canvasHeight <= 0 || h.canvasWidth > 100000 || h.canvasHeight > 100000)
                return fail("has a canvas size no screen has");
            h.checkEvery = v.value("checkEvery", 30);
            h.started = v.value("started", std::string());
            const json notices = v.value("notices", json::array());
            if (notices.is_array())
                for (const json& n : notices) {
                    KeyValueStore::Notice notice{KeyValueStore::Notice::Kind::CannotSave, {}, {}, {}};
                    if (!readNotice(n, 0, notice)) return fail("has a notice this game does not know");
                    h.notices.push_back(notice);
                }
            const json settings = v.value("settings", json::object());
            // Settings are lenient where notices are strict: a value that is not a string is
            // skipped and the recording still loads.
            if (settings.is_object())
                for (auto it = settings.begin(); it != settings.end(); ++it)
                    if (it->is_string()) h.settings[it.key()] = it->get<std::string>();
        } else if (lineNo == 2) {
            if (!v.is_object() || !v.contains("save") || !readSave(v["save"], out.startSave))
                return fail("is not the starting save");
        } else {
            if (!v.is_array() || v.size() < 2 || !v[0].is_number_integer() || !v[1].is_string())
                return fail("is not an entry");
            const long frame = v[0].get<long>();
            // Several entries may share a frame, so 40, 40, 41 passes while 39 after 40 fails.
            if (frame < lastFrame) return fail("goes back in time");
            lastFrame = frame;
            const std::string verb = v[1].get<std::string>();
            // Lines that carry the checksum of everything before them.
            auto sumMatches = [&](const json& s) { return s.is_string() && s.get<std::string>() == hex64(sum); };
            Entry e;
            e.frame = frame;
            if (verb == "check") {
                if (v.size() != 7 || !readDigest(v, 2, e.digest)) return fail("is not a check");
                // sum does not yet cover this line; it is added at the foot of the loop, so the
                // next check vouches for this one too.
                if (!sumMatches(v[6])) return fail("does not match what comes before it");
                e.type = Entry::Type::Check;
                out.entries.push_back(e);
            } else if (verb == "http") {
                if (v.size() != 6 || !v[2].is_number_unsigned() || !v[3].is_number_integer() || !v[4].is_string() ||
                    !v[5].is_string())
                    return fail("is not an answer");
                e.type = Entry::Type::Http;
                e.httpId = v[2].get<uint64_t>();
                e.http.status = v[3].get<int>();
                e.http.body = v[4].get<std::string>();
                e.http.error = v[5].get<std::string>();
                out.entries.push_back(std::move(e));
            } else if (verb == "notice") {
                if (!readNotice(v, 2, e.notice)) return fail("is not a notice");
                e.type = Entry::Type::Notice;
                out.entries.push_back(std::move(e));
            } else if (verb == "end") {
                // Indexes 2 to 5 hold the digest, 6 the final save and 7 the checksum. The fields
                // are filled before the sum is compared, so they count only if parse() succeeds.
                if (v.size() != 8 || !readDigest(v, 2, out.endDigest) || !readSave(v[6], out.endSave))
                    return fail("is not an end");
                if (!sumMatches(v[7])) return fail("does not match what comes before it");
                out.ending = Ending::Closed;
                out.endFrame = frame;
                sawEnd = true;
            } else if (verb == "full") {
                if (v.size() != 3) return fail("is not an end");
                if (!sumMatches(v[2])) return fail("does not match what comes before it");
                out.ending = Ending::Full;
                // A full line has no digest or save, so endDigest and endSave are not set from it.
                // The end is one past the frame it names: 500 gives 501.
                out.endFrame = frame + 1;
                sawEnd = true;
            } else {
                e.type = Entry::Type::Input;
                if (!readInput(v, verb, e.input)) return fail("is not an entry this game knows (" + verb + ")");
                out.entries.push_back(e);
            }
        }
        sum = sumOf(sum, text.substr(pos, next - pos));
        pos = next;
    }
    if (lineNo < 2 || out.header.game.empty()) {
        error = lineNo == 0 ? "is empty" : "has no starting save";
        return false;
    }
    if (out.ending == Ending::Cut) {
        // Only what a checksum vouches for is played: drop entries after the last check.
        size_t keep = out.entries.size();
        while (keep > 0 && out.entries[keep - 1].type != Entry::Type::Check) --keep;
        // With an input at frame 10, a check at 30 and an input at 41, keep is 2 and endFrame
        // becomes 31. With no check at all, nothing is kept and endFrame is 0.
        out.entries.resize(keep);
        out.endFrame = keep > 0 ? out.entries.back().frame + 1 : 0;
    }
    return true;
}

// --- writing ---

RecordingWriter::~RecordingWriter() { close(); }

// Can be called repeatedly: open(), end() and the destructor all use it. It writes no closing
// line, so a session that stops without end() and below its limit is read back only up to its last
// check.
void RecordingWriter::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool RecordingWriter::open(const std::string& path, const Recording::Header& h, const Recording::Save& save,
                           std::size_t capBytes, std::string& error) {
    // A recording already in progress is closed first. If the new file cannot be opened, file_
    // stays null and later calls write nothing.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording " + path;
        return false;
    }
    path_ = path;
    cap_ = capBytes;
    bytes_ = 0;
    sum_ = kSumStart;
    full_ = false;
    json head = json::object();
    head["recording"] = Recording::kMagic;
    head["format"] = Recording::kFormat;
    head["game"] = h.game;
    head["build"] = h.build;
    head["content"] = h.content;
    head["seed"] = std::to_string(h.seed);  // as text: JSON readers may round 64-bit numbers
    head["clock"] = h.clock;
    head["utcOffset"] = h.utcOffset;
    head["canvas"] = json::array({h.canvasWidth, h.canvasHeight});
    head["checkEvery"] = h.checkEvery;
    head["started"] = h.started;
    json settings = json::object();
    for (const auto& [k, v] : h.settings) settings[k] = v;
    head["settings"] = settings;
    json notices = json::array();
    for (const KeyValueStore::Notice& n : h.notices) notices.push_back(noticeJson(n));
    head["notices"] = notices;
    // The replace handler swaps bytes that are not valid UTF-8 for a replacement character, where
    // a plain dump would throw. Passing false exempts the line from the size limit.
    write(head.dump(-1, ' ', false, json::error_handler_t::replace), false);
    json start = json::object();
    start["save"] = saveJson(save);
    write(start.dump(-1, ' ', false, json::error_handler_t::replace), false);
    // Flushed so the two lines parse() insists on are in the file even if the session dies before
    // the first check.
    std::fflush(file_);
    return true;
}

void RecordingWriter::write(const std::string& line, bool mayFill) {
    // full_ is set by a failed write as well as by the limit, and either one stops recording until
    // the next open().
    if (!file_ || full_) return;
    // Room is kept for the closing line.
    if (mayFill && cap_ > 0 && bytes_ + line.size() + 1 + 64 > cap_) {
        // This line takes 29 bytes plus the digits of the frame, 35 for frame 120000, which fits
        // in the 64 reserved. The entry that did not fit is dropped, and sum_ still covers just
        // the lines written.
        json f = json::array({lastFrame_, "full", hex64(sum_)});
        const std::string text = f.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
        bytes_ += text.size();
        full_ = true;
        Log::info("recording: " + path_ + " reached its limit of " + std::to_string(cap_) +
                  " bytes; the rest of this session is not recorded");
        return;
    }
    const std::string text = line + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        Log::warn("recording: cannot write " + path_ + "; the rest of this session is not recorded");
        full_ = true;
        return;
    }
    bytes_ += text.size();
    // Added after the write, so a sum placed inside a line covers what precedes that line.
    sum_ = sumOf(sum_, text);
}

void RecordingWriter::input(long frame, const InputEvent& e) {
    lastFrame_ = frame;
    json a = json::array({frame, verbOf(e.kind)});
    // The order of the arguments must match the indexes readInput() uses. Kinds without a case
    // have no arguments.
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up:
            a.push_back(e.point.x), a.push_back(e.point.y);
            break;
        case InputEvent::Kind::Wheel:
            a.push_back(e.point.x), a.push_back(e.point.y), a.push_back(e.amount);
            break;
        case InputEvent::Kind::Key:
            a.push_back(e.code), a.push_back(e.mods), a.push_back(e.pressed ? 1 : 0);
            break;
        case InputEvent::Kind::Button:
            a.push_back(e.code), a.push_back(e.pressed ? 1 : 0);
            break;
        case InputEvent::Kind::Clock:
            a.push_back(e.clock), a.push_back(e.utcOffset);
            break;
        case InputEvent::Kind::Canvas:
            a.push_back(e.width), a.push_back(e.height);
            break;
        default:
            break;
    }
    write(a.dump());
}

void RecordingWriter::http(long frame, uint64_t id, const HttpResult& r) {
    lastFrame_ = frame;
    json a = json::array({frame, "http", id, r.status, r.body, r.error});
    write(a.dump(-1, ' ', false, json::error_handler_t::replace));
}

void RecordingWriter::notice(long frame, const KeyValueStore::Notice& n) {
    lastFrame_ = frame;
    json a = json::array({frame, "notice"});
    // The four parts are appended one by one so they sit at indexes 2 to 5, where parse() reads
    // them; pushing the array whole would nest it.
    for (const json& part : noticeJson(n)) a.push_back(part);
    write(a.dump(-1, ' ', false, json::error_handler_t::replace));
}

void RecordingWriter::check(long frame, const StateDigest& d) {
    lastFrame_ = frame;
    json a = digestJson(json::array({frame, "check"}), d);
    a.push_back(hex64(sum_));
    write(a.dump());
    // Flushing at checks is enough: parse() drops entries after the last check of a cut recording,
    // so later ones would not be used even if they reached the disk.
    if (file_) std::fflush(file_);
}

void RecordingWriter::end(long frame, const Recording::Save& save, const StateDigest& d) {
    lastFrame_ = frame;
    json a = digestJson(json::array({frame, "end"}), d);
    a.push_back(saveJson(save));
    a.push_back(hex64(sum_));
    // Written even past the limit, since a save may be larger than the reserve. If recording has
    // already stopped, write() ignores the line and only the close remains.
    write(a.dump(-1, ' ', false, json::error_handler_t::replace), false);
    close();
}

}  // namespace engine
