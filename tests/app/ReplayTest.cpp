// Recording a session with the real executable and playing it back in a new process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/BugReport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Recording.h"
#include "support/PixelChecks.h"
#include "support/TempDir.h"
#include "support/TestHttpsServer.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEvent;
using engine::Recording;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct GameRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The game executable with these arguments; env is put before it (NAME=value ...).
GameRun play(const testsupport::TempDir& dir, const std::string& args, const std::string& env = "") {
    static int n = 0;
    const std::string log = dir.file("run-" + std::to_string(n++) + ".log");
    const std::string cmd = "SDL_AUDIODRIVER=dummy " + env + " " + std::string(ZORV_BINARY_DIR) + "/zorvgun " + args +
                            " >" + log + " 2>&1";
    const int raw = std::system(cmd.c_str());
    GameRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.output = readAll(log);
    return r;
}

// The saved values of a data folder, as text: equal text, equal saves.
std::string saveText(const std::string& dataDir) {
    engine::KeyValueStore store(dataDir);
    std::string out;
    for (const Recording::Value& v : Recording::saveOf(store))
        out += v.key + (v.integer ? " = " + std::to_string(v.number) : " = \"" + v.text + "\"") + "\n";
    return out;
}

// A recording written again with changes (its checksums made anew, as an older game's would be).
void rewrite(const Recording& r, const std::string& path) {
    engine::RecordingWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path, r.header, r.startSave, 0, error)) << error;
    for (const Recording::Entry& e : r.entries) {
        if (e.type == Recording::Entry::Type::Input) w.input(e.frame, e.input);
        else if (e.type == Recording::Entry::Type::Http) w.http(e.frame, e.httpId, e.http);
        else w.check(e.frame, e.digest);
    }
    if (r.ending == Recording::Ending::Closed) w.end(r.endFrame, r.endSave, r.endDigest);
}

// A player past the tutorial: its pointers would let only the controls they point at be used.
void pastTheTutorial(const std::string& dataDir) {
    engine::KeyValueStore store(dataDir);
    store.setInt("isNew", 0);
}

// A new player's session: buying, a merge and its reward, the shooting level with the
// finger held down and swept, then a trip to the background, two hours on the clock,
// and back.
const char* const kSession = R"(wait 0.5
tap Buy_Button
wait 0.3
tap Buy_Button
wait 0.3
drag Seat1 Seat2 0.4
wait 3.5
tap UnlockNewGunPage/btn_get
wait 1
tap GetItemPage/Panel/btnOk
wait 0.5
tap BtnShootLevel
wait 0.5
tap BtnShootLevel
wait 2.5
press 360,640
move 200,450 0.3
move 540,520 1
move 300,600 0.5
release
wait 0.5
background
wait 1
clock +7200
foreground
wait 1.5
)";

TEST(ReplayTest, ARecordedSessionPlaysBackToTheSameSaveAndTheSamePicture) {
    testsupport::TempDir dir("replay");
    std::ofstream(dir.file("session.play")) << kSession;
    const std::string recorded = testsupport::artifactPath("replay-recorded-last.png");
    const std::string replayed = testsupport::artifactPath("replay-replayed-last.png");
    fs::remove(recorded);
    fs::remove(replayed);

    pastTheTutorial(dir.file("player"));
    GameRun rec = play(dir, "--headless --data-dir " + dir.file("player") + " --record " + dir.file("s.zrec") +
                            " --script " + dir.file("session.play") + " --screenshot " + recorded);
    ASSERT_EQ(rec.status, 0) << rec.output;

    // Everything the session did is in the recording, frame by frame.
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::read(dir.file("s.zrec"), r, error)) << error;
    EXPECT_EQ(r.ending, Recording::Ending::Closed);
    std::set<InputEvent::Kind> kinds;
    int64_t lastClock = r.header.clock, biggestJump = 0;
    for (const Recording::Entry& e : r.entries) {
        if (e.type != Recording::Entry::Type::Input) continue;
        kinds.insert(e.input.kind);
        if (e.input.kind == InputEvent::Kind::Clock) {
            biggestJump = std::max(biggestJump, e.input.clock - lastClock);
            lastClock = e.input.clock;
        }
    }
    for (InputEvent::Kind k : {InputEvent::Kind::Down, InputEvent::Kind::Move, InputEvent::Kind::Up,
                               InputEvent::Kind::Background, InputEvent::Kind::Foreground, InputEvent::Kind::Clock})
        EXPECT_TRUE(kinds.count(k)) << "kind " << int(k);
    EXPECT_GE(biggestJump, 7200);
    EXPECT_FALSE(r.startSave.empty() && r.endSave.empty());

    // Played back in another process, in another folder: the same frames, save and picture.
    GameRun rep = play(dir, "--headless --replay " + dir.file("s.zrec") + " --data-dir " + dir.file("replayed") +
                            " --screenshot " + replayed);
    ASSERT_EQ(rep.status, 0) << rep.output;
    EXPECT_NE(rep.output.find("replay matches the recording: " + std::to_string(r.endFrame) + " frames"),
              std::string::npos)
        << rep.output;
    EXPECT_EQ(saveText(dir.file("replayed")), saveText(dir.file("player")));
    const std::string a = readAll(recorded), b = readAll(replayed);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << "the last pictures differ: " << recorded << " and " << replayed;

    // The player's own folder is never a replay's.
    GameRun mine = play(dir, "--headless --replay " + dir.file("s.zrec") + " --data-dir " + dir.file("player"));
    EXPECT_EQ(mine.status, 1);
    EXPECT_NE(mine.output.find("already holds a save"), std::string::npos) << mine.output;
}

// A session played in a window (real time, as many steps a frame as the clock asks for)
// replays headless step for step; and one that started by restoring a damaged save tells
// the player the same thing in the replay.
TEST(ReplayTest, AWindowSessionAndARestoredSaveReplayAsTheyWere) {
    testsupport::TempDir dir("replay");
    const std::string window = "SDL_VIDEODRIVER=dummy";
    std::ofstream(dir.file("w.play")) << "wait 0.3\ntap Buy_Button\nwait 0.3\ntap Buy_Button\nwait 0.2\n"
                                         "drag Seat1 Seat2 0.4\nwait 0.5\nbackground\nclock +600\nforeground\n"
                                         "wait 0.5\nquit\n";
    GameRun rec = play(dir,
                       "--size 450x800 --data-dir " + dir.file("player") + " --record " + dir.file("w.zrec") +
                           " --script " + dir.file("w.play") + " --screenshot " + dir.file("w.png"),
                       window);
    ASSERT_EQ(rec.status, 0) << rec.output;
    GameRun rep = play(dir, "--headless --replay " + dir.file("w.zrec") + " --data-dir " + dir.file("replayed") +
                                " --screenshot " + dir.file("r.png"));
    ASSERT_EQ(rep.status, 0) << rep.output;
    EXPECT_EQ(saveText(dir.file("replayed")), saveText(dir.file("player")));
    EXPECT_TRUE(readAll(dir.file("w.png")) == readAll(dir.file("r.png")));
    // And in a window again, at its own pace, with the viewer's window of another shape.
    rep = play(dir, "--size 600x600 --replay " + dir.file("w.zrec"), window);
    EXPECT_EQ(rep.status, 0) << rep.output;
    EXPECT_NE(rep.output.find("replay matches the recording"), std::string::npos) << rep.output;

    // The save is damaged between two runs; the next run restores its backup and says so.
    ASSERT_FALSE(fs::is_empty(fs::path(dir.file("player")) / "backups"));
    std::ofstream(dir.file("player/prefs.db"), std::ios::binary | std::ios::trunc) << "not a database";
    std::ofstream(dir.file("wait.play")) << "wait 1\n";
    rec = play(dir, "--headless --data-dir " + dir.file("player") + " --record " + dir.file("restored.zrec") +
                        " --script " + dir.file("wait.play"));
    ASSERT_EQ(rec.status, 0) << rec.output;
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::read(dir.file("restored.zrec"), r, error)) << error;
    ASSERT_EQ(r.header.notices.size(), 1u);
    EXPECT_EQ(r.header.notices[0].kind, engine::KeyValueStore::Notice::Kind::Restored);
    rep = play(dir, "--headless --replay " + dir.file("restored.zrec") + " --data-dir " + dir.file("replayed2"));
    EXPECT_EQ(rep.status, 0) << rep.output;
}

// A short session made once, then offered back changed in the ways that matter.
TEST(ReplayTest, OldTamperedAndDivergingRecordingsAreRefusedOrStoppedWithTheirReason) {
    testsupport::TempDir dir("replay");
    std::ofstream(dir.file("short.play")) << "wait 0.3\ntap Buy_Button\nwait 0.3\ntap Buy_Button\nwait 0.5\n";
    pastTheTutorial(dir.file("player"));
    ASSERT_EQ(play(dir, "--headless --data-dir " + dir.file("player") + " --record " + dir.file("s.zrec") +
                            " --script " + dir.file("short.play"))
                  .status,
              0);
    Recording good;
    std::string error;
    ASSERT_TRUE(Recording::read(dir.file("s.zrec"), good, error)) << error;
    const std::string text = readAll(dir.file("s.zrec"));

    // Stopped early on purpose: judged as far as it got.
    {
        long lastCheck = -1;
        for (const Recording::Entry& e : good.entries)
            if (e.type == Recording::Entry::Type::Check && e.frame < 40) lastCheck = e.frame;
        GameRun r = play(dir, "--headless --frames 40 --replay " + dir.file("s.zrec"));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("replay matches the recording to frame " + std::to_string(lastCheck) +
                                "; it was stopped after 40 frames of " +
                                std::to_string(good.endFrame)),
                  std::string::npos)
            << r.output;
    }
    // Edited by hand: one coordinate of the first tap.
    {
        std::string t = text;
        const size_t at = t.find(",\"down\",");
        ASSERT_NE(at, std::string::npos);
        t.insert(at + 8, "1");
        std::ofstream(dir.file("edited.zrec"), std::ios::binary) << t;
        GameRun r = play(dir, "--headless --replay " + dir.file("edited.zrec"));
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_NE(r.output.find("is damaged or was changed by hand: line"), std::string::npos) << r.output;
    }
    // Made by an older version, and with other content: refused before anything plays.
    {
        Recording old = good;
        old.header.game = "zorvgun 0.0.9 (version code 3)";
        rewrite(old, dir.file("old.zrec"));
        GameRun r = play(dir, "--headless --replay " + dir.file("old.zrec"));
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_NE(r.output.find("this recording was made by zorvgun 0.0.9 (version code 3); this is zorvgun"),
                  std::string::npos)
            << r.output;

        Recording other = good;
        other.header.content = "0000000000000000";
        rewrite(other, dir.file("content.zrec"));
        r = play(dir, "--headless --replay " + dir.file("content.zrec"));
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_NE(r.output.find("made with other game content"), std::string::npos) << r.output;
    }
    // Another build of this version whose second tap lands elsewhere: played, and stopped
    // at the very frame where it parts from the recording.
    {
        Recording moved = good;
        moved.header.build = "feedface";
        long frame = -1;
        int downs = 0;
        for (Recording::Entry& e : moved.entries)
            if (e.type == Recording::Entry::Type::Input && e.input.kind == InputEvent::Kind::Down && ++downs == 2) {
                e.input.point = {20, 20};
                frame = e.frame;
            }
        ASSERT_GT(frame, 0);
        for (Recording::Entry& e : moved.entries)
            if (e.frame >= frame && e.type == Recording::Entry::Type::Input && e.input.kind == InputEvent::Kind::Up) {
                e.input.point = {20, 20};
                break;
            }
        rewrite(moved, dir.file("moved.zrec"));
        GameRun r = play(dir, "--headless --replay " + dir.file("moved.zrec"));
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_NE(r.output.find("note: this recording was made by another build"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("replay diverges at frame " + std::to_string(frame) + ": "), std::string::npos)
            << r.output;
    }
    // Not a recording at all.
    {
        std::ofstream(dir.file("notes.zrec")) << "tap Buy_Button\n";
        GameRun r = play(dir, "--headless --replay " + dir.file("notes.zrec"));
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_NE(r.output.find("is not a session recording"), std::string::npos) << r.output;
    }
}

// The answer to the game's request comes from the recording: the replay needs no server
// and reaches the same stored configuration.
TEST(ReplayTest, TheRemoteConfigurationAnswerIsReplayedWithoutTheNetwork) {
    testsupport::TempDir dir("replay");
    auto certs = testsupport::TestCertificates::make(dir.path() / "certs");
    ASSERT_FALSE(certs.dir.empty()) << "could not make test certificates";
    {
        testsupport::TestHttpsServer server(certs.serverCert, certs.serverKey);
        server.route("/gun/gunConfig.json", {200, R"({"configFloat":{"DEFAULT_GUN_POWER":8.5}})", {}, true, false});
        ASSERT_TRUE(server.start());
        std::ofstream(dir.file("wait.play")) << "wait 1.5\n";
        GameRun rec = play(dir,
                       "--headless --data-dir " + dir.file("player") + " --record " + dir.file("s.zrec") +
                           " --script " + dir.file("wait.play"),
                       "ZORV_REMOTE_CONFIG_HOST=127.0.0.1:" + std::to_string(server.port()) +
                           " ZORV_HTTP_CA_BUNDLE=" + certs.caCert);
        ASSERT_EQ(rec.status, 0) << rec.output;
        EXPECT_EQ(server.requestsSeen(), 1);
    }
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::read(dir.file("s.zrec"), r, error)) << error;
    int answers = 0;
    for (const Recording::Entry& e : r.entries)
        if (e.type == Recording::Entry::Type::Http) {
            ++answers;
            EXPECT_EQ(e.http.status, 200);
            EXPECT_NE(e.http.body.find("DEFAULT_GUN_POWER"), std::string::npos);
        }
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(r.header.settings.at("remote_config_host"), "https") << "the host itself is not kept";
    EXPECT_EQ(readAll(dir.file("s.zrec")).find("127.0.0.1"), std::string::npos);

    GameRun rep = play(dir, "--headless --replay " + dir.file("s.zrec") + " --data-dir " + dir.file("replayed"));
    ASSERT_EQ(rep.status, 0) << rep.output;
    const std::string replayedSave = saveText(dir.file("replayed"));
    EXPECT_NE(replayedSave.find("DEFAULT_GUN_POWER"), std::string::npos) << replayedSave;
    EXPECT_EQ(replayedSave, saveText(dir.file("player")));
}

// Every desktop session is kept in the data folder (the newest few), and a bug report
// bundles them with the save, its backups and the logs, and nothing else.
TEST(ReplayTest, SessionsAreKeptInTheDataFolderAndABugReportBundlesThem) {
    testsupport::TempDir dir("replay");
    const std::string data = dir.file("player");
    for (int i = 0; i < 4; ++i) ASSERT_EQ(play(dir, "--headless --frames 3 --data-dir " + data).status, 0);
    std::vector<std::string> sessions;
    for (const auto& e : fs::directory_iterator(fs::path(data) / "recordings")) sessions.push_back(e.path().string());
    ASSERT_EQ(sessions.size(), 3u) << "the newest three are kept";
    for (const std::string& s : sessions) {
        Recording r;
        std::string error;
        ASSERT_TRUE(Recording::read(s, r, error)) << error;
        EXPECT_EQ(r.ending, Recording::Ending::Closed);
        EXPECT_EQ(r.endFrame, 3);
    }
    EXPECT_EQ(play(dir, "--headless --frames 3 --no-recording --data-dir " + data).status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(data) / "recordings"), fs::directory_iterator()), 3);

    // Things that must stay out: the settings (keys, passwords), a link to a file outside
    // the folder, a name a careless unpacker could misread.
    std::ofstream(fs::path(data) / "settings.json") << R"({"ad_app_key":"secret"})";
    std::ofstream(dir.file("outside.txt")) << "not the game's";
    fs::create_symlink(dir.file("outside.txt"), fs::path(data) / "backups" / "prefs-9.db");
    std::ofstream(fs::path(data) / "backups" / "-rf .db") << "odd";

    GameRun r = play(dir, "--bug-report " + dir.file("report.tar") + " --data-dir " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    // Any tar program reads it.
    ASSERT_EQ(std::system(("cd " + dir.str() + " && tar -xf report.tar && tar -tf report.tar >list.txt").c_str()), 0);
    const std::string list = readAll(dir.file("list.txt"));
    for (const std::string& want : {std::string("zorvgun-bug-report/prefs.db"), std::string("zorvgun-bug-report/README.txt"),
                                    std::string("zorvgun-bug-report/backups/prefs-"), std::string("zorvgun-bug-report/StreamingAssets/Log/")})
        EXPECT_NE(list.find(want), std::string::npos) << want << " in\n" << list;
    for (const char* never : {"settings.json", "prefs-9.db", "-rf", "outside", "analytics"})
        EXPECT_EQ(list.find(never), std::string::npos) << never << " in\n" << list;
    for (const std::string& s : sessions) {
        const std::string inside = dir.file("zorvgun-bug-report/recordings/" + fs::path(s).filename().string());
        EXPECT_EQ(readAll(inside), readAll(s)) << inside;
    }
    const std::string readme = readAll(dir.file("zorvgun-bug-report/README.txt"));
    EXPECT_NE(readme.find("backups/prefs-9.db (not a plain file)"), std::string::npos) << readme;
    EXPECT_NE(readme.find("--replay"), std::string::npos) << readme;

    // No data folder: said so, nothing written.
    GameRun none = play(dir, "--bug-report " + dir.file("none.tar") + " --data-dir " + dir.file("nobody"));
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(fs::exists(dir.file("none.tar")));
}

TEST(ReplayTest, BugReportNamesArePlainRelativePaths) {
    const std::pair<const char*, bool> cases[] = {
        {"prefs.db", true},          {"backups/prefs-00000001.db", true}, {"StreamingAssets/Log/a_b.txt", true},
        {"../prefs.db", false},      {"/etc/passwd", false},              {"backups/../../x", false},
        {"a//b", false},             {"with space.db", false},            {"", false},
        {"recordings/.", false},     {"tab\tname", false},                {"ünïcode.db", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(BugReport::safeName(name), ok) << name;
}

}  // namespace
