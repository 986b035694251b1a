// The remote configuration request: addresses from settings, and every way a fetch
// can go wrong leaving the configuration as it was with one log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigContext.h"
#include "config/NewShootDefines.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainQueue.h"
#include "engine/platform/Settings.h"
#include "services/HttpDefine.h"
#include "services/HttpRequest.h"
#include "support/TestHttpsServer.h"

namespace {

using engine::Settings;
using testsupport::TestCertificates;
using testsupport::TestHttpsServer;

// Lines at warning level or above while alive.
class WarnCapture {
public:
    WarnCapture() {
        id_ = engine::Log::addHook([this](engine::LogLevel level, std::string_view m) {
            if (level >= engine::LogLevel::Warn) lines.emplace_back(m);
        });
    }
    ~WarnCapture() { engine::Log::removeHook(id_); }
    WarnCapture(const WarnCapture&) = delete;
    WarnCapture& operator=(const WarnCapture&) = delete;
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

class HttpRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("zorv-httpreq-" + std::to_string(::getpid()));
        certs_ = TestCertificates::make(dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void SetUp() override {
        ASSERT_FALSE(certs_.dir.empty()) << "could not make test certificates";
        for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
        NewShootDefines::reset();
        ConfigContext::install(&ctx_);
        settings().set(Settings::kHttpCaBundle, certs_.caCert);
        settings().set(Settings::kHttpTimeoutSeconds, "1");
        settings().set(Settings::kHttpBodyLimitBytes, "4096");
    }
    void TearDown() override {
        for (const char* s : {Settings::kRemoteConfigHost, Settings::kHttpCaBundle, Settings::kHttpTimeoutSeconds,
                              Settings::kHttpBodyLimitBytes, HttpDefine::kGameServerHost})
            settings().set(s, "");
        ConfigContext::install(nullptr);
        NewShootDefines::reset();
    }
    static Settings& settings() { return Settings::global(); }

    // Fetches the configuration as the main screen does and pumps the queue as frames would.
    bool fetchConfig(const std::string& host) {
        settings().set(Settings::kRemoteConfigHost, host);
        engine::GameObject owner("Main");
        auto* request = owner.AddComponent<HttpRequest>();
        bool called = false;
        request->httpGet(GET_CONFIG, [&](const engine::Json::Ordered& doc) {
            called = true;
            NewShootDefines::applyServerDocument(doc);
        });
        EXPECT_EQ(request->mType, GET_CONFIG);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (request->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            engine::MainQueue::main().pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(request->pending(), 0u) << "the request never ended";
        return called;
    }

    static std::string host(const TestHttpsServer& s) { return "127.0.0.1:" + std::to_string(s.port()); }

    static std::filesystem::path dir_;
    static TestCertificates certs_;
    ConfigContext ctx_;
};

std::filesystem::path HttpRequestTest::dir_;
TestCertificates HttpRequestTest::certs_;

TEST_F(HttpRequestTest, AddressesComeFromTheHostSettings) {
    struct Case {
        const char* configHost;
        const char* serverHost;
        int type;
        std::string url;
    };
    const Case cases[] = {
        {"cdn.example.org", "", GET_CONFIG, "https://cdn.example.org/gun/gunConfig.json"},
        {"https://cdn.example.org/", "", GET_CONFIG, "https://cdn.example.org/gun/gunConfig.json"},
        {"127.0.0.1:8443", "", GET_CONFIG, "https://127.0.0.1:8443/gun/gunConfig.json"},
        {"http://cdn.example.org", "", GET_CONFIG, ""},
        {"ftp://cdn.example.org", "", GET_CONFIG, ""},
        {"", "", GET_CONFIG, ""},
        {"cdn.example.org", "", REQUEST_SIGNIN, ""},
        {"", "game.example.org", REQUEST_GETUSERINFO, "https://game.example.org/weapp/getUserInfo"},
        {"", "game.example.org", REQUEST_VERIFYIOS, "https://game.example.org/weapp/verifyios"},
        {"", "game.example.org", REQUEST_INVALID, ""},
        {"cdn.example.org", "game.example.org", 11, ""},
        {"cdn.example.org", "game.example.org", -3, ""},
    };
    for (const auto& c : cases) {
        settings().set(Settings::kRemoteConfigHost, c.configHost);
        settings().set(HttpDefine::kGameServerHost, c.serverHost);
        EXPECT_EQ(HttpDefine::getURL(c.type), c.url) << c.configHost << " " << c.serverHost << " " << c.type;
    }
}

TEST_F(HttpRequestTest, WithoutAHostNothingIsSentAndOneLineIsLogged) {
    std::vector<std::string> lines;
    int id = engine::Log::addHook([&](engine::LogLevel, std::string_view m) {
        if (m.find("[HttpRequest]") != std::string_view::npos) lines.emplace_back(m);
    });
    EXPECT_FALSE(fetchConfig(""));
    engine::Log::removeHook(id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("skipped"), std::string::npos) << lines[0];
}

TEST_F(HttpRequestTest, AHostThatIsNotHttpsIsRefusedInSoManyWordsAndNoPasswordIsLogged) {
    std::vector<std::string> lines;
    int id = engine::Log::addHook([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    EXPECT_FALSE(fetchConfig("http://ann:s3cret@cdn.example.org"));
    const size_t before = lines.size();
    EXPECT_FALSE(fetchConfig("https://ann:s3cret@127.0.0.1:1"));  // nobody listens: the failure names the address
    engine::Log::removeHook(id);
    ASSERT_GE(before, 1u);
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("https"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("no host set"), std::string::npos) << lines[0];
    EXPECT_GT(lines.size(), before) << "the failed fetch was logged";
    for (const auto& l : lines) EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
}

TEST_F(HttpRequestTest, AGoodAnswerIsAppliedAndKept) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    const std::string body = R"({"configInt":{"LEVEL_MAX_LIMIT":300},"configFloat":{"DEFAULT_GUN_POWER":7.5}})";
    server.route("/gun/gunConfig.json", {200, body, {}, true, false});
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(fetchConfig(host(server)));
    EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, 7.5f);
    EXPECT_EQ(NewShootDefines::LEVEL_MAX_LIMIT, 300);
    EXPECT_NE(ctx_.getString("GUN_CONFIG", "").find("7.5"), std::string::npos);
}

TEST_F(HttpRequestTest, EveryFaultLeavesTheConfigurationAsItWasWithOneLine) {
    // A configuration already in force (built-in values changed by an earlier answer).
    ASSERT_TRUE(NewShootDefines::parseFromServer(R"({"configFloat":{"DEFAULT_GUN_POWER":6.25}})"));
    const std::string stored = ctx_.getString("GUN_CONFIG", "");
    ASSERT_FALSE(stored.empty());

    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    ASSERT_TRUE(server.start());
    TestHttpsServer rogue(certs_.rogueCert, certs_.rogueKey);
    rogue.route("/gun/gunConfig.json", {200, R"({"configFloat":{"DEFAULT_GUN_POWER":9.0}})", {}, true, false});
    ASSERT_TRUE(rogue.start());

    const std::string plainHttp = "http://127.0.0.1:" + std::to_string(server.port()) + "/gun/gunConfig.json";
    struct Case {
        const char* what;
        TestHttpsServer::Response answer;
        bool rogueServer;
    };
    const Case cases[] = {
        {"a body that is not JSON", {200, "<html>maintenance</html>", {}, true, false}, false},
        {"a JSON array", {200, R"([{"configFloat":{"DEFAULT_GUN_POWER":9.0}}])", {}, true, false}, false},
        {"a JSON number", {200, "42", {}, true, false}, false},
        {"an unknown constant", {200, R"({"configFloat":{"DEFAULT_GUN_POWER":9.0,"NO_SUCH":1}})", {}, true, false},
         false},
        {"a value of the wrong kind", {200, R"({"configFloat":{"DEFAULT_GUN_POWER":"9"}})", {}, true, false}, false},
        {"a 404", {404, R"({"configFloat":{"DEFAULT_GUN_POWER":9.0}})", {}, true, false}, false},
        {"a redirect to plain http", {302, "", {{"Location", plainHttp}}, true, false}, false},
        {"a stall past the time limit", {200, "", {}, true, true}, false},
        {"a body over the size cap",
         {200, R"({"configFloat":{"DEFAULT_GUN_POWER":9.0},"pad":")" + std::string(8000, 'x') + "\"}", {}, true,
          false},
         false},
        {"an untrusted certificate", {}, true},
    };
    for (const auto& c : cases) {
        if (!c.rogueServer) server.route("/gun/gunConfig.json", c.answer);
        WarnCapture warnings;
        fetchConfig(host(c.rogueServer ? rogue : server));
        EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, 6.25f) << c.what;
        EXPECT_EQ(ctx_.getString("GUN_CONFIG", ""), stored) << c.what;
        EXPECT_EQ(warnings.lines.size(), 1u) << c.what;
    }
}

}  // namespace
