/*
 * Turns the argument list into a CommandLine and holds the help and version texts. parse() goes
 * through the arguments once, left to right, and stops at the first error, leaving its message in
 * error. Fields read before that point keep their values, so a caller has to look at error before
 * using the rest. Rules that concern several options together are checked after the loop, so the
 * order in which they were given does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {
// Accepts the text when the whole of it is one number. "12a" fails because reading stops before
// the end, an empty text fails, and so does a number too large for T. from_chars takes no leading
// space or plus sign, and a minus sign is refused when T is unsigned. After a failure out may
// already hold the leading digits, so it must not be used.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

// An option given twice takes the later value, since the field is simply overwritten. Arguments
// are matched whole, so a value has to be its own argument: "--frames=10" ends as an unknown
// option.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // Recording is on by default for a real command line, while a CommandLine built in code starts
    // with it off.
    cl.recordSessions = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current option and moves i onto it, so the loop does not
        // read it again as an option. The name a still refers to the option itself, which gives
        // the error text its subject. On false the error is already set and the caller just breaks
        // out of the loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--log-level") {
            // The level is stored before it is checked, so a refused word stays in logLevel beside
            // the error. The comparison minds case: "Info" is refused.
            if (!value(cl.logLevel)) break;
            if (cl.logLevel != "debug" && cl.logLevel != "info" && cl.logLevel != "warn" && cl.logLevel != "error")
                cl.error = "--log-level takes debug, info, warn or error";
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            // The sign test is needed because frames is signed and "-5" parses. Zero is accepted,
            // and the default of -1 cannot be typed in.
            if (!parseNumber(v, cl.frames) || cl.frames < 0) cl.error = "--frames takes a whole number";
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) break;
        } else if (a == "--size") {
            if (!value(v)) break;
            // Split at the first 'x': "450x800" gives 450 and 800. "450x800x2" fails, as "800x2"
            // is not one number. Zero and negative sizes are refused.
            auto x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), cl.width) ||
                !parseNumber(v.substr(x + 1), cl.height) || cl.width <= 0 || cl.height <= 0)
                cl.error = "--size takes WIDTHxHEIGHT, for example 450x800";
            // Set so that a size the user typed can be told from the default, even when it is the
            // same 450 by 800.
            cl.sizeGiven = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) break;
        } else if (a == "--seed") {
            if (!value(v)) break;
            uint64_t s = 0;
            if (!parseNumber(v, s)) cl.error = "--seed takes a whole number";
            // The optional records that a seed was given at all, so "--seed 0" is a real seed and
            // also clashes with --replay in the check after the loop.
            cl.seed = s;
        } else if (a == "--script") {
            if (!value(cl.script)) break;
        } else if (a == "--timed-level") {
            cl.timedLevel = true;
        } else if (a == "--record") {
            if (!value(cl.record)) break;
        } else if (a == "--replay") {
            if (!value(cl.replay)) break;
        } else if (a == "--no-recording") {
            cl.recordSessions = false;
        } else if (a == "--bug-report") {
            if (!value(cl.bugReport)) break;
        } else {
            cl.error = "unknown option: " + a;
        }
        // Ends at the first error, so a later argument cannot replace its message.
        if (!cl.error.empty()) break;
    }
    // A replay's inputs all come from its recording.
    if (cl.error.empty() && !cl.replay.empty() && (!cl.script.empty() || !cl.record.empty() || cl.seed))
        cl.error = "--replay takes its inputs, seed and start from the recording: no --script, --record or --seed";
    return cl;
}

// ZORV_VERSION is joined as text and ZORV_VERSION_CODE must be a number for to_string. The bug
// report's README begins with this same line.
std::string CommandLine::versionText() {
    return std::string("zorvgun ") + ZORV_VERSION + " (version code " + std::to_string(ZORV_VERSION_CODE) + ")";
}

// One string built from adjacent literals, so a missing "\n" runs two lines together. Nothing ties
// it to parse(): an option added, renamed or given another default there has to be changed here by
// hand, and so does the script command list.
std::string CommandLine::usage() {
    return "Usage: zorvgun [options]   (from a source checkout: ./play [options])\n"
           "An idle merge-and-shoot game: buy guns, merge equal guns, take the best one shooting.\n"
           "\n"
           "Options:\n"
           "  --help              show this text\n"
           "  --version           print the version and quit\n"
           "  --fullscreen        start fullscreen\n"
           "  --size WxH          window size (default: fits the display; headless: the simulated screen, 450x800)\n"
           "  --data-dir DIR      where saves and logs live (default: the user's data folder)\n"
           "  --log-level LEVEL   debug, info, warn or error: the console shows this level and up\n"
           "                      (default warn) and so does the log file (default info)\n"
           "  --headless          run without a display (offscreen drawing, as fast as it goes)\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --seed N            seed the game's random streams\n"
           "  --script FILE       play a script of taps, drags and waits\n"
           "  --timed-level       open the timed conveyor level over the main screen after start\n"
           "  --record FILE       record this session into FILE (seed, clock, starting save, every input)\n"
           "  --replay FILE       play a recorded session back, headless or in a window, checking that it\n"
           "                      plays out as recorded; it runs on a copy of the recorded save in a new\n"
           "                      folder (or in --data-dir, which must hold no save) and never touches yours\n"
           "  --no-recording      do not keep this session in the data folder's recordings/\n"
           "  --bug-report OUT    write OUT, a tar archive of the save, its backups, the logs and the last\n"
           "                      recordings from the data folder, to attach to a report; then quit\n"
           "\n"
           "Keys and mouse:\n"
           "  left button         the finger: click to tap, hold and move to drag\n"
           "  mouse wheel         scrolls the list under the pointer\n"
           "  Esc, back button    closes the top pop-up page, or pauses a shooting round\n"
           "  F11, Alt+Enter      fullscreen on and off\n"
           "  F3                  shows the frame rate\n"
           "\n"
           "Environment:\n"
           "  ZORV_SHOW_FPS=1     show the frame rate from the start\n"
           "  ZORV_ASSETS=DIR     the game's content folder (default: next to the program, or the\n"
           "                      installed share/zorvgun)\n"
           "  ZORV_<NAME>         a setting (remote_config_host, game_server_host, ad_no_fill,\n"
           "                      http_timeout_seconds, ...), winning over settings.json in the data folder\n"
           "  SDL_VIDEODRIVER, SDL_AUDIODRIVER   as SDL reads them\n"
           "\n"
           "Files:\n"
           "  ~/.local/share/Zorv/GunMerge/      the data folder: prefs.db (the save), backups/,\n"
           "                                     analytics.db, window.json, StreamingAssets/Log/ (logs),\n"
           "                                     recordings/ (the last three sessions, 4 MiB at most each)\n"
           "\n"
           "Recordings (--record, --replay):\n"
           "  A recording is text, one JSON value a line: a header (version, build id, content\n"
           "  fingerprint, seed, start clock, canvas), the starting save, then every input stamped\n"
           "  with its fixed-step frame, the answers to the game's requests, and fingerprints of\n"
           "  the state every 30 frames and after each tap, key, background or clock jump.\n"
           "  --replay exits 0 when the session plays out as recorded, 3 when it diverges (the\n"
           "  frame is named), 4 when it refuses the file (another version or content, or the\n"
           "  file was changed or damaged) and 1 on other errors.\n"
           "\n"
           "Script commands (--script), one a line; '#' starts a comment:\n"
           "  wait SECONDS        let game time pass\n"
           "  tap TARGET          TARGET: an object's name or path, or X,Y on the 720 x 1280 canvas\n"
           "  press TARGET        (top-left origin, y down)\n"
           "  release [TARGET]\n"
           "  drag FROM TO [SECONDS]\n"
           "  screenshot FILE\n"
           "  background | foreground\n"
           "  clock +SECONDS      move the wall clock forward\n"
           "  quit\n";
}
