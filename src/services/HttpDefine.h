#pragma once
#include <string>

enum HttpReqType {
    REQUEST_INVALID = 0,
    REQUEST_GETUSERINFO = 1,
    REQUEST_YX_GETUSERINFO = 2,
    REQUEST_SIGNIN = 3,
    REQUEST_OFFLINE = 4,
    REQUEST_GETONLINE = 5,
    REQUEST_GETSIGNINSTATUS = 6,
    REQUEST_UPDATEMAXLEVEL = 7,
    REQUEST_IOS_LOGIN = 8,
    REQUEST_VERIFYIOS = 9,
    GET_CONFIG = 10,
};

// The request types and their addresses. Hosts are settings, never code: the
// configuration host under Settings::kRemoteConfigHost, the game server under
// kGameServerHost. A host is a bare name ("cdn.example.org", "127.0.0.1:8443")
// or an https:// address; anything else gives no address.
class HttpDefine {
public:
    static constexpr const char* kGameServerHost = "game_server_host";
    static constexpr const char* urlGet_configName = "gunConfig.json";

    // The configuration folder, "https://<host>/gun/"; empty without a usable host.
    static std::string urlGet_config();
    // Empty for REQUEST_INVALID, unknown types and types whose host is not set.
    static std::string getURL(int type);

    // The host setting a request type uses, as it stands (may be empty or refused).
    static std::string hostSetting(int type);
    static const char* hostSettingName(int type);

    // "https://<host>" for a setting value, empty when it is empty or not https.
    static std::string httpsBase(const std::string& host);
};
