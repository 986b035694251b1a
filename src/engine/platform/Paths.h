#pragma once
#include <string>

namespace engine {

// Where packaged content and the player's files live.
class Paths {
public:
    // Folder of packaged assets: $ZORV_ASSETS, else "assets" beside the executable.
    static std::string assetsDir();
    static void setAssetsDir(std::string dir);
    // Folder for saves and logs: set from --data-dir, else SDL's per-user folder. Created if missing.
    static std::string dataDir();
    static void setDataDir(std::string dir);
    // assetsDir() + "/" + relative
    static std::string asset(const std::string& relative);
};

}  // namespace engine
