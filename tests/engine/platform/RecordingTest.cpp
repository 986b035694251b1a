/*
 * Writes sessions with a RecordingWriter, reads them back through Recording and compares what
 * comes out with what went in. A recording is text with one item per line: the header, the
 * starting save, then inputs, HTTP answers and checks, and at last a closing line. The writer is
 * opened before anything is added, and end comes last. Recording::read takes a path, while
 * Recording::parse takes the text itself, so a test can cut or edit a written session before it is
 * read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Recording.h"
#include "support/TempDir.h"

namespace {

using engine::InputEvent;
using engine::Recording;
using engine::RecordingWriter;
using K = InputEvent::Kind;

// Gives the same values on each call, so a test can open a recording with one call and compare
// against another. The negative offset makes the sign part of the round trip.
Recording::Header header() {
    Recording::Header h;
    h.game = "zorvgun 9.9.9 (version code 99)";
    h.build = "abc";
    h.content = "0123456789abcdef";
    h.seed = 18446744073709551557ull;  // past what a double holds exactly
    h.clock = 1767225600;
    h.utcOffset = -18000;
    h.canvasWidth = 720;
    h.canvasHeight = 1560;
    h.settings["ad_no_fill"] = "1";
    return h;
}

// Binary mode keeps the bytes exactly as written, which matters because the checks cover the text.
// A file that can't be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every kind of line written and read back, values bit for bit.
TEST(RecordingTest, WritesAndReadsBackEveryEntry) {
    testsupport::TempDir dir("rec");
    // The flag tells a number from a text value. The 22 digits don't fit in 64 bits, so that
    // amount has to travel as text.
    const Recording::Save start = {{"gold", true, 10, ""}, {"moneyStr", false, 0, "1234567890123456789012"}};
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir.file("a.zrec"), header(), start, 0, error)) << error;
    std::vector<InputEvent> inputs;
    InputEvent e = InputEvent::pointer(K::Down, {0.1f, 1279.9f});
    inputs.push_back(e);
    // One third has no finite decimal form and 2.5e-7 needs an exponent or many digits; both must
    // come back as the same float, since the comparison below is exact.
    inputs.push_back(InputEvent::pointer(K::Move, {1.0f / 3.0f, 2.5e-7f}));
    inputs.push_back(InputEvent::pointer(K::Up, {-4, 5}));
    e = InputEvent::pointer(K::Wheel, {10, 20});
    e.amount = -1.5f;
    inputs.push_back(e);
    e = InputEvent::of(K::Key);
    e.code = 27, e.mods = 64, e.pressed = false;
    inputs.push_back(e);
    e = InputEvent::of(K::Button);
    e.code = 4;
    inputs.push_back(e);
    inputs.push_back(InputEvent::of(K::Cancel));
    inputs.push_back(InputEvent::of(K::Background));
    inputs.push_back(InputEvent::of(K::Foreground));
    e = InputEvent::of(K::Clock);
    e.clock = 1767232800, e.utcOffset = 3600;
    inputs.push_back(e);
    e = InputEvent::of(K::Canvas);
    e.width = 720, e.height = 1600;
    inputs.push_back(e);
    // The index doubles as the frame number, so the eleven inputs take frames 0 to 10 and the
    // answer and the check follow on frame 11.
    for (size_t i = 0; i < inputs.size(); ++i) w.input(long(i), inputs[i]);
    engine::HttpResult answer;
    answer.status = 200;
    // Holds a backslash followed by n, a real newline and quotes. With one entry per line, the
    // real newline has to be escaped or it would split the entry in two.
    answer.body = "{\"a\":\"line\\nbreak\"}\n\"quoted\"";
    w.http(11, 1, answer);
    // Two of the values lie above the signed 32-bit range, so reading them as signed numbers would
    // show.
    engine::StateDigest d{1, 0xffffffffu, 3, 0x80000000u};
    w.check(11, d);
    const Recording::Save end = {{"gold", true, -5, ""}};
    w.end(12, end, d);

    Recording r;
    ASSERT_TRUE(Recording::read(dir.file("a.zrec"), r, error)) << error;
    EXPECT_EQ(r.header.game, header().game);
    EXPECT_EQ(r.header.seed, header().seed);
    EXPECT_EQ(r.header.clock, header().clock);
    EXPECT_EQ(r.header.utcOffset, -18000);
    EXPECT_EQ(r.header.canvasHeight, 1560);
    EXPECT_EQ(r.header.settings.at("ad_no_fill"), "1");
    EXPECT_EQ(r.startSave, start);
    // Eleven inputs plus the answer at index 11 and the check at index 12. The closing line is not
    // an entry; it fills ending, endFrame and endSave.
    ASSERT_EQ(r.entries.size(), inputs.size() + 2);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const InputEvent& got = r.entries[i].input;
        EXPECT_EQ(r.entries[i].frame, long(i));
        EXPECT_EQ(got.kind, inputs[i].kind) << i;
        EXPECT_EQ(got.point, inputs[i].point) << i;
        EXPECT_EQ(got.amount, inputs[i].amount) << i;
        EXPECT_EQ(got.code, inputs[i].code) << i;
        EXPECT_EQ(got.mods, inputs[i].mods) << i;
        EXPECT_EQ(got.pressed, inputs[i].pressed) << i;
        EXPECT_EQ(got.clock, inputs[i].clock) << i;
        EXPECT_EQ(got.utcOffset, inputs[i].utcOffset) << i;
        EXPECT_EQ(got.height, inputs[i].height) << i;
    }
    EXPECT_EQ(r.entries[11].type, Recording::Entry::Type::Http);
    EXPECT_EQ(r.entries[11].http.body, answer.body);
    EXPECT_EQ(r.entries[12].digest, d);
    EXPECT_EQ(r.ending, Recording::Ending::Closed);
    EXPECT_EQ(r.endFrame, 12);
    EXPECT_EQ(r.endSave, end);
}

// A session that was killed: the lines a checksum vouches for are played, a line cut in
// half and the unchecked moments after the last check are not.
TEST(RecordingTest, ASessionKilledMidwayKeepsWhatItsLastCheckVouchesFor) {
    testsupport::TempDir dir("rec");
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir.file("a.zrec"), header(), {}, 0, error));
    w.input(3, InputEvent::pointer(K::Down, {1, 2}));
    w.check(3, engine::StateDigest{});
    w.input(5, InputEvent::pointer(K::Up, {1, 2}));
    // Read while the writer is still open and without a call to end, so the lines must already
    // have reached the file by now.
    std::string text = readAll(dir.file("a.zrec"));
    text += "[6,\"down\",3";  // the line being written when the game died

    Recording r;
    ASSERT_TRUE(Recording::parse(text, r, error)) << error;
    EXPECT_EQ(r.ending, Recording::Ending::Cut);
    // The down event and the check on frame 3 remain. The up event on frame 5 has no check after
    // it and goes, along with the half line.
    ASSERT_EQ(r.entries.size(), 2u);
    // One past the frame of the last check: 3 + 1.
    EXPECT_EQ(r.endFrame, 4);
}

// Damage and hand edits are found, and said so; a file of another kind is named as such.
TEST(RecordingTest, RefusesDamagedEditedAndForeignFiles) {
    testsupport::TempDir dir("rec");
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir.file("a.zrec"), header(), {{"gold", true, 10, ""}}, 0, error));
    w.input(3, InputEvent::pointer(K::Down, {100, 200}));
    w.check(3, engine::StateDigest{});
    w.end(4, {}, engine::StateDigest{});
    // Five lines: header, starting save, the down event, the check and the closing line. The line
    // numbers in the messages below count from this.
    const std::string good = readAll(dir.file("a.zrec"));
    Recording r;
    ASSERT_TRUE(Recording::parse(good, r, error)) << error;

    // Changes the first match in a copy of the good text. When the text isn't found, the
    // expectation fails and replace then throws, so a case can't quietly test an unchanged
    // recording.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {replaced("[3,\"down\",100.0", "[3,\"down\",101.0"), "changed by hand: line 4 does not match"},
        {replaced("\"gold\":10", "\"gold\":99999"), "changed by hand: line 4 does not match"},
        {replaced("version code 99", "version code 98"), "changed by hand: line 4 does not match"},
        {replaced("[3,\"down\"", "[3,\"jump\""), "line 3 is not an entry this game knows (jump)"},
        {replaced("[3,\"down\"", "[1,\"check\"],[3,\"down\""), "line 3 is not"},
        {good + "[9,\"up\",1,1]\n", "line 6 follows the end of the session"},
        {replaced("\"format\":1", "\"format\":2"), "is in recording format 2; this game reads format 1"},
        {"PNG\x89 not text\n", "is not a session recording"},
        {"", "is empty"},
        {good.substr(0, good.find('\n') + 1), "has no starting save"},
    };
    for (const Case& c : cases) {
        Recording bad;
        std::string why;
        EXPECT_FALSE(Recording::parse(c.text, bad, why)) << c.says;
        EXPECT_NE(why.find(c.says), std::string::npos) << "got: " << why;
    }
}

// The size limit closes the file with a line that says so; the part before it stays playable.
TEST(RecordingTest, AFullRecordingEndsWithAClosingLineAndStaysReadable) {
    testsupport::TempDir dir("rec");
    RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir.file("a.zrec"), header(), {}, 2048, error));
    long frame = 0;
    // The frame bound only stops the loop if the writer doesn't report itself full. A check every
    // ten frames leaves checked stretches behind when the limit is reached.
    for (; !w.full() && frame < 10000; ++frame) {
        w.input(frame, InputEvent::pointer(K::Move, {float(frame), 1}));
        if (frame % 10 == 0) w.check(frame, engine::StateDigest{});
    }
    ASSERT_TRUE(w.full());
    // Ending a full recording must neither push the file past its limit nor turn the ending from
    // Full into Closed.
    w.end(frame, {}, engine::StateDigest{});
    EXPECT_LE(w.bytes(), 2048u);
    Recording r;
    ASSERT_TRUE(Recording::read(dir.file("a.zrec"), r, error)) << error;
    EXPECT_EQ(r.ending, Recording::Ending::Full);
    EXPECT_GT(r.endFrame, 10);
    // The loop steps frame once more after the input that filled the file, so the end may equal
    // frame but not pass it.
    EXPECT_LT(r.endFrame, frame + 1);
}

}  // namespace
