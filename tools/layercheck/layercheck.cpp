// Reads the quoted includes under src/ and checks them against the layer order:
//
//   engine < frame < config < services < player < guide < main < level, range, timedlevel < app
//
// A file may include from its own folder and from any folder of a lower layer. Folders of
// the same layer do not include each other (they talk through messages and the page
// manager). Every top folder must have a layer, so a new one is placed on purpose.
// Inside frame/ and main/ the role folders may include each other freely, but no two of
// them may include each other in a circle.
//
//   layercheck <src folder> [--graph]
//
// Prints each offending include and exits 1 when any is found; --graph also prints the
// folder-to-folder include counts.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int>& layers() {
    static const std::map<std::string, int> l{
        {"engine", 0}, {"frame", 1}, {"config", 2},     {"services", 3}, {"player", 4}, {"guide", 5},
        {"main", 6},   {"level", 7}, {"range", 7},      {"timedlevel", 7}, {"app", 8},
    };
    return l;
}

// Top folders whose role folders are checked for circles.
bool checksCircles(const std::string& top) { return top == "frame" || top == "main"; }

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

std::string topOf(const std::string& rel) { return rel.substr(0, rel.find('/')); }

// "main/board/BagUI.cpp" -> "main/board"; "main/Foo.h" -> "main".
std::string folderOf(const std::string& rel) {
    const auto slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// The folder a header belongs to, for the circle check: its top folder and, under frame/
// and main/, the role folder below it.
std::string unitOf(const std::string& rel) {
    const std::string top = topOf(rel);
    if (!checksCircles(top)) return top;
    const std::string folder = folderOf(rel);
    return folder.empty() ? top : folder.substr(0, folder.find('/', top.size() + 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: layercheck <src folder> [--graph]\n";
        return 2;
    }
    const fs::path src = argv[1];
    const bool graph = argc > 2 && std::string(argv[2]) == "--graph";
    if (!fs::is_directory(src)) {
        std::cerr << "layercheck: no folder " << src << "\n";
        return 2;
    }

    const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    std::set<std::string> topFolders;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl") continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        topFolders.insert(topOf(rel));
        std::ifstream in(entry.path());
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(text, m, includeLine)) continue;
            std::string target = m[1];
            // A bare name is a neighbour in the same folder.
            if (target.find('/') == std::string::npos || !fs::exists(src / target)) {
                const fs::path beside = entry.path().parent_path() / target;
                if (fs::exists(beside)) target = fs::relative(beside, src).lexically_normal().generic_string();
            }
            includes.push_back({rel, lineNo, target});
        }
    }

    int faults = 0;
    for (const std::string& top : topFolders) {
        if (top.find('.') == std::string::npos && !layers().count(top)) {
            std::cout << "src/" << top << ": folder has no layer (add it to the layer order)\n";
            ++faults;
        }
    }

    std::map<std::pair<std::string, std::string>, int> edges;  // between units
    std::map<std::pair<std::string, std::string>, std::string> example;
    for (const Include& inc : includes) {
        if (!fs::exists(src / inc.target)) continue;  // a system or tool header
        const std::string from = topOf(inc.file);
        const std::string to = topOf(inc.target);
        if (from != to && layers().count(from) && layers().count(to)) {
            const int lf = layers().at(from);
            const int lt = layers().at(to);
            if (lt >= lf) {
                std::cout << "src/" << inc.file << ":" << inc.line << ": includes \"" << inc.target << "\" from "
                          << (lt > lf ? "a higher layer" : "a folder of the same layer") << " (" << from << " -> "
                          << to << ")\n";
                ++faults;
            }
        }
        const std::string uf = unitOf(inc.file);
        const std::string ut = unitOf(inc.target);
        if (uf != ut) {
            ++edges[{uf, ut}];
            example.try_emplace({uf, ut}, "src/" + inc.file + ":" + std::to_string(inc.line) + " includes \"" +
                                               inc.target + "\"");
        }
    }

    // Circles between folders: depth-first search over the folder graph.
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [e, n] : edges) next[e.first].push_back(e.second);
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::vector<std::string>> circles;
    std::function<void(const std::string&)> visit = [&](const std::string& u) {
        state[u] = 1;
        path.push_back(u);
        for (const std::string& v : next[u]) {
            if (state[v] == 1) {
                std::vector<std::string> circle(std::find(path.begin(), path.end(), v), path.end());
                std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
                circles.insert(circle);
            } else if (state[v] == 0) {
                visit(v);
            }
        }
        path.pop_back();
        state[u] = 2;
    };
    for (const auto& [u, vs] : next)
        if (state[u] == 0) visit(u);
    for (const auto& circle : circles) {
        std::cout << "include circle:";
        for (size_t i = 0; i < circle.size(); ++i) {
            const std::string& a = circle[i];
            const std::string& b = circle[(i + 1) % circle.size()];
            std::cout << "\n    " << a << " -> " << b << " (" << example[{a, b}] << ")";
        }
        std::cout << "\n";
        ++faults;
    }

    if (graph) {
        std::cout << "folder includes (count):\n";
        for (const auto& [e, n] : edges) std::cout << "  " << e.first << " -> " << e.second << "  " << n << "\n";
    }
    if (faults) {
        std::cout << faults << " layering fault(s)\n";
        return 1;
    }
    std::cout << "layers ok: " << includes.size() << " includes in " << topFolders.size() << " folders\n";
    return 0;
}
