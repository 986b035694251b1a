/*
 * Gathers the save, logs and recordings from a data folder into one tar archive with a README.
 * write() first asks wanted() for the file list, which sorts candidates into taken and skipped
 * names, then feeds the taken ones to a TarWriter. The README goes in last, because it reports
 * what was added and what was left out. The archive grows under a temporary name and takes its
 * final name at the very end, so a failed run leaves no half-written file at outPath.
 */
#include "app/BugReport.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/BuildStamp.h"
#include "app/CommandLine.h"
#include "app/SessionRecorder.h"
#include "app/TarWriter.h"

namespace fs = std::filesystem;

namespace {
// Plain ASCII ranges, so the answer does not depend on the locale and bytes of UTF-8 letters fail.
// "." and ".." need their own test, since dots are allowed characters.
bool plainPart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    return std::all_of(part.begin(), part.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

// The files that belong in a report, as names relative to the data folder.
std::vector<std::string> wanted(const fs::path& dir, std::vector<std::string>& skipped) {
    std::vector<std::string> out;
    std::error_code ec;
    // Puts a candidate in out or, with a reason, in skipped. symlink_status looks at the entry
    // itself, so a link counts as "not a plain file" whatever it points to.
    auto take = [&](const fs::path& p) {
        const fs::file_status st = fs::symlink_status(p, ec);
        // By name only: a link's target must not decide what it is called.
        const std::string rel = p.lexically_relative(dir).generic_string();
        if (rel.empty()) return;
        if (!fs::is_regular_file(st)) {
            skipped.push_back(rel + " (not a plain file)");
            return;
        }
        if (!BugReport::safeName(rel)) {
            skipped.push_back(rel + " (unusual name)");
            return;
        }
        out.push_back(rel);
    };
    // A missing save file is passed over silently, as a fresh folder has none. A link of that name
    // does exist for this test, so it reaches take() and is listed as skipped.
    for (const char* name : {"prefs.db", "prefs.db-wal"})
        if (fs::exists(fs::symlink_status(dir / name, ec))) take(dir / name);
    auto folder = [&](const fs::path& sub, auto&& keep) {
        // The folder itself must be a real one inside the data folder, not a link out of it.
        if (!fs::is_directory(fs::symlink_status(sub, ec))) return;
        // Collected first and sorted after, because directory iteration has no fixed order. A
        // listing error ends the loop and keeps the names found so far.
        std::vector<fs::path> files;
        for (fs::directory_iterator it(sub, ec), end; !ec && it != end; it.increment(ec))
            if (keep(it->path().filename().string())) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) take(p);
    };
    folder(dir, [](const std::string& n) { return n.rfind("prefs.db.damaged-", 0) == 0; });
    // The size test comes first: for a name shorter than three characters, size() - 3 would wrap
    // round and substr would throw.
    folder(dir / "backups", [](const std::string& n) { return n.size() > 3 && n.substr(n.size() - 3) == ".db"; });
    // folder() checks the last part of its path for being a link, so the parent StreamingAssets
    // needs this check of its own.
    if (fs::is_directory(fs::symlink_status(dir / "StreamingAssets", ec)))
        folder(dir / "StreamingAssets" / "Log", [](const std::string&) { return true; });
    folder(dir / SessionRecorder::kFolder, [](const std::string& n) {
        return fs::path(n).extension() == SessionRecorder::kExtension;
    });
    return out;
}
}  // namespace

// Walks the name part by part. For the last part slash is npos, and substr cuts the huge count at
// the end of the string. "a//b" and "a/" fail through their empty part.
bool BugReport::safeName(const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('/', start);
        if (!plainPart(relative.substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

BugReport::Result BugReport::write(const std::string& dataDir, const std::string& outPath) {
    Result r;
    std::error_code ec;
    const fs::path dir = fs::path(dataDir);
    if (!fs::is_directory(dir, ec)) {
        r.error = "there is no data folder at " + dataDir;
        return r;
    }
    // Listed before the archive is opened, so a .part file created by this run inside the data
    // folder is not picked up.
    std::vector<std::string> files = wanted(dir, r.skipped);
    const std::string part = outPath + ".part";
    TarWriter tar;
    if (!tar.open(part)) {
        r.error = "cannot write " + outPath;
        return r;
    }
    const std::string folder = std::string(kFolder) + "/";
    for (const std::string& rel : files) {
        if (!TarWriter::nameFits(folder + rel)) {
            r.skipped.push_back(rel + " (name too long)");
            continue;
        }
        // An unreadable file costs its own entry, not the whole report.
        if (tar.addFile(folder + rel, (dir / rel).string())) r.added.push_back(rel);
        else r.skipped.push_back(rel + " (could not be read)");
    }
    const int64_t now = int64_t(std::time(nullptr));
    std::string readme = CommandLine::versionText() + ", build " + BuildStamp::buildId() + "\n\n";
    readme += "A bug report: the files of the game's data folder that help to find a fault.\n";
    readme += "A recording plays back with: zorvgun --replay zorvgun-bug-report/recordings/<file>\n";
    readme += "(it runs on a copy of the recorded save and checks that it plays out as it did).\n\n";
    readme += "Inside:\n";
    for (const std::string& f : r.added) readme += "  " + f + "\n";
    if (r.added.empty()) readme += "  (nothing: the data folder holds no save, log or recording yet)\n";
    if (!r.skipped.empty()) {
        readme += "Left out:\n";
        for (const std::string& f : r.skipped) readme += "  " + f + "\n";
    }
    tar.addText(folder + "README.txt", readme, now);
    if (!tar.finish()) {
        fs::remove(part, ec);
        r.error = "cannot write " + outPath;
        return r;
    }
    fs::rename(part, outPath, ec);
    // Also reached when the rename fails, for example because outPath is a folder; the .part file
    // is removed then too.
    if (ec) {
        fs::remove(part, ec);
        r.error = "cannot write " + outPath;
        return r;
    }
    r.ok = true;
    return r;
}
