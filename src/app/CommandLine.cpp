#include "app/CommandLine.h"

#include <charconv>

namespace {
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!parseNumber(v, cl.frames) || cl.frames < 0) cl.error = "--frames takes a whole number";
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) break;
        } else if (a == "--size") {
            if (!value(v)) break;
            auto x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), cl.width) ||
                !parseNumber(v.substr(x + 1), cl.height) || cl.width <= 0 || cl.height <= 0)
                cl.error = "--size takes WIDTHxHEIGHT, for example 450x800";
            cl.sizeGiven = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) break;
        } else if (a == "--seed") {
            if (!value(v)) break;
            uint64_t s = 0;
            if (!parseNumber(v, s)) cl.error = "--seed takes a whole number";
            cl.seed = s;
        } else if (a == "--script") {
            if (!value(cl.script)) break;
        } else {
            cl.error = "unknown option: " + a;
        }
        if (!cl.error.empty()) break;
    }
    return cl;
}

std::string CommandLine::usage() {
    return "Usage: ./play [options]\n"
           "  --help              show this text\n"
           "  --headless          run without a display (offscreen software rendering)\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --size WxH          window size (default 450x800; headless: the simulated screen)\n"
           "  --data-dir DIR      where saves and logs live (default: the user's data folder)\n"
           "  --seed N            seed the game's random streams\n"
           "  --script FILE       play a script of taps, drags and waits\n";
}
