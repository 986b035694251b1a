/*
 * Builds request addresses from the host settings. httpsBase turns a setting into an https base or
 * an empty string, and the address builders pass the empty string on, so a caller tests for empty
 * instead of handling errors.
 */
#include "services/HttpDefine.h"

#include <array>

#include "engine/platform/Settings.h"

std::string HttpDefine::httpsBase(const std::string& host) {
    std::string h = host;
    while (!h.empty() && (h.back() == '/' || h.back() == ' ')) h.pop_back();
    while (!h.empty() && h.front() == ' ') h.erase(h.begin());
    if (h.empty()) return "";
    const std::string scheme = "https://";
    if (h.find("://") != std::string::npos) {
        if (h.compare(0, scheme.size(), scheme) != 0 || h.size() == scheme.size()) return "";
        return h;
    }
    return scheme + h;
}

const char* HttpDefine::hostSettingName(int type) {
    return type == GET_CONFIG ? engine::Settings::kRemoteConfigHost : kGameServerHost;
}

std::string HttpDefine::hostSetting(int type) {
    return engine::Settings::global().getString(hostSettingName(type));
}

std::string HttpDefine::urlGet_config() {
    std::string base = httpsBase(engine::Settings::global().getString(engine::Settings::kRemoteConfigHost));
    return base.empty() ? "" : base + "/gun/";
}

std::string HttpDefine::getURL(int type) {
    if (type == GET_CONFIG) {
        std::string folder = urlGet_config();
        return folder.empty() ? "" : folder + urlGet_configName;
    }
    static constexpr std::array<const char*, 9> kServerPaths = {
        "getUserInfo", "yxGetUserInfo", "signIn", "offline", "getOnLine",
        "getSignInStatus", "updateMaxLevel", "loginios", "verifyios"};
    // Guards the table index below: types count from 1 and slots from 0, so type 3 reads slot 2,
    // "signIn".
    if (type < REQUEST_GETUSERINFO || type > REQUEST_VERIFYIOS) return "";
    std::string base = httpsBase(engine::Settings::global().getString(kGameServerHost));
    return base.empty() ? "" : base + "/weapp/" + kServerPaths[std::size_t(type - 1)];
}
