#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "support/TestHttpsServer.h"

namespace {

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpResult;
using engine::MainQueue;
using testsupport::TestCertificates;
using testsupport::TestHttpsServer;
using Clock = std::chrono::steady_clock;

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("zorv-https-" + std::to_string(::getpid()));
        certs_ = TestCertificates::make(dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void SetUp() override {
        ASSERT_FALSE(certs_.dir.empty()) << "could not make test certificates";
        // the local server must be reached directly, whatever proxy the machine uses
        for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
    }

    HttpOptions options(double timeout = 5.0, std::size_t cap = 1024 * 1024) const {
        HttpOptions o;
        o.timeoutSeconds = timeout;
        o.maxBodyBytes = cap;
        o.caBundle = certs_.caCert;
        return o;
    }

    // Runs one GET and pumps the queue, as a frame would, until its callback ran.
    std::optional<HttpResult> fetch(HttpClient& client, const std::string& url) {
        std::optional<HttpResult> got;
        std::thread::id callbackThread;
        client.get(url, [&](const HttpResult& r) {
            got = r;
            callbackThread = std::this_thread::get_id();
        });
        auto deadline = Clock::now() + std::chrono::seconds(8);
        while (!got && Clock::now() < deadline) {
            queue_.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (got) {
            EXPECT_EQ(callbackThread, std::this_thread::get_id()) << "callback must run on the pumping thread";
        }
        return got;
    }

    static std::filesystem::path dir_;
    static TestCertificates certs_;
    MainQueue queue_;
};

std::filesystem::path HttpClientTest::dir_;
TestCertificates HttpClientTest::certs_;

TEST_F(HttpClientTest, DeliversStatusAndBodyOnTheMainThreadAndFollowsHttpsRedirects) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    server.route("/config.json", {200, R"({"a":1})", {}, true, false});
    ASSERT_TRUE(server.start());
    server.route("/moved", {302, "", {{"Location", server.url("/config.json")}}, true, false});
    server.route("/unsized", {200, std::string(5000, 'x'), {}, false, false});

    HttpClient client(options(), queue_);
    struct Case {
        std::string path;
        int status;
        std::string body;
        bool ok;
    };
    const Case cases[] = {
        {"/config.json", 200, R"({"a":1})", true},
        {"/nothing-here", 404, "not found", false},
        {"/moved", 200, R"({"a":1})", true},
        {"/unsized", 200, std::string(5000, 'x'), true},
    };
    for (const auto& c : cases) {
        auto r = fetch(client, server.url(c.path));
        ASSERT_TRUE(r.has_value()) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
        EXPECT_EQ(r->body, c.body) << c.path;
        EXPECT_TRUE(r->error.empty()) << c.path << ": " << r->error;
        EXPECT_EQ(r->ok(), c.ok) << c.path;
    }
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, RefusesServersTheTrustedAuthorityDidNotVouchFor) {
    struct Case {
        const char* what;
        std::string cert, key;
    };
    const Case cases[] = {
        {"signed by an unknown authority", certs_.rogueCert, certs_.rogueKey},
        {"issued for another host", certs_.wrongNameCert, certs_.wrongNameKey},
    };
    for (const auto& c : cases) {
        TestHttpsServer server(c.cert, c.key);
        server.route("/config.json", {200, "secret", {}, true, false});
        ASSERT_TRUE(server.start());
        HttpClient client(options(), queue_);
        auto r = fetch(client, server.url("/config.json"));
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_NE(r->error.find("certificate"), std::string::npos) << c.what << ": " << r->error;
        EXPECT_EQ(r->status, 0) << c.what;
        EXPECT_EQ(r->body, "") << c.what;
        EXPECT_FALSE(r->ok()) << c.what;
        EXPECT_EQ(server.requestsSeen(), 0) << c.what << ": no request may be sent over a refused connection";
    }
}

TEST_F(HttpClientTest, GivesUpOnAServerThatStallsPastTheTimeLimit) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    server.route("/slow", {200, "late", {}, true, true});
    ASSERT_TRUE(server.start());
    HttpClient client(options(0.3), queue_);
    auto start = Clock::now();
    auto r = fetch(client, server.url("/slow"));
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->ok());
    EXPECT_NE(r->error.find("imeout"), std::string::npos) << r->error;
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(server.requestsSeen(), 1);
}

TEST_F(HttpClientTest, RefusesAnAnswerLargerThanTheCapWithOrWithoutALength) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    server.route("/sized", {200, std::string(3000, 'a'), {}, true, false});
    server.route("/unsized", {200, std::string(300000, 'b'), {}, false, false});
    server.route("/fits", {200, std::string(1000, 'c'), {}, false, false});
    ASSERT_TRUE(server.start());
    HttpClient client(options(5.0, 1000), queue_);
    for (const char* path : {"/sized", "/unsized"}) {
        auto r = fetch(client, server.url(path));
        ASSERT_TRUE(r.has_value()) << path;
        EXPECT_FALSE(r->ok()) << path;
        EXPECT_NE(r->error.find("larger than 1000"), std::string::npos) << path << ": " << r->error;
        EXPECT_TRUE(r->body.empty()) << path;
    }
    auto fits = fetch(client, server.url("/fits"));
    ASSERT_TRUE(fits.has_value());
    EXPECT_TRUE(fits->ok()) << fits->error;
    EXPECT_EQ(fits->body.size(), 1000u);
}

TEST_F(HttpClientTest, RefusesPlainHttpFirstAndAfterARedirect) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    server.route("/ok", {200, "fine", {}, true, false});
    ASSERT_TRUE(server.start());
    std::string plain = "http://127.0.0.1:" + std::to_string(server.port()) + "/ok";
    server.route("/downgrade", {301, "", {{"Location", plain}}, true, false});
    HttpClient client(options(), queue_);
    for (const std::string& url : {server.url("/downgrade"), plain}) {
        auto r = fetch(client, url);
        ASSERT_TRUE(r.has_value()) << url;
        EXPECT_FALSE(r->ok()) << url;
        EXPECT_NE(r->error.find("rotocol"), std::string::npos) << url << ": " << r->error;
        EXPECT_NE(r->body, "fine") << url;
    }
    EXPECT_EQ(server.requestsSeen(), 1) << "only the https request reaches the server";
}

TEST_F(HttpClientTest, ShutdownAndCancelStopTransfersAndDropTheirCallbacks) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    server.route("/slow", {200, "late", {}, true, true});
    server.route("/ok", {200, "fine", {}, true, false});
    ASSERT_TRUE(server.start());

    int called = 0;
    {
        std::optional<HttpClient> client(std::in_place, options(10.0), queue_);
        client->get(server.url("/slow"), [&](const HttpResult&) { ++called; });
        client->get(server.url("/ok"), [&](const HttpResult&) { ++called; });
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (server.requestsSeen() < 2 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the /ok answer is likely queued by now
        auto start = Clock::now();
        client.reset();  // must not wait for the stalled server's ten-second limit
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
    }
    queue_.pump();
    EXPECT_EQ(called, 0) << "no callback of a destroyed client may run";

    HttpClient client(options(10.0), queue_);
    client.get(server.url("/slow"), [&](const HttpResult&) { ++called; });
    EXPECT_EQ(client.pending(), 1u);
    client.cancelAll();
    auto deadline = Clock::now() + std::chrono::seconds(2);
    while (client.pending() > 0 && Clock::now() < deadline) {
        queue_.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_EQ(called, 0);
    auto after = fetch(client, server.url("/ok"));
    ASSERT_TRUE(after.has_value()) << "the client keeps working after a cancel";
    EXPECT_EQ(after->body, "fine");
}

TEST_F(HttpClientTest, DropsTheCallbackOfAnOwnerThatIsGone) {
    TestHttpsServer server(certs_.serverCert, certs_.serverKey);
    server.route("/ok", {200, "fine", {}, true, false});
    ASSERT_TRUE(server.start());
    HttpClient client(options(), queue_);
    int called = 0;
    auto owner = std::make_shared<int>(0);
    client.get(server.url("/ok"), [&](const HttpResult&) { ++called; }, std::weak_ptr<void>(owner));
    std::weak_ptr<void> alreadyGone = std::make_shared<int>(1);
    client.get(server.url("/ok"), [&](const HttpResult&) { ++called; }, alreadyGone);
    owner.reset();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client.pending() > 0 && Clock::now() < deadline) {
        queue_.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_EQ(called, 0);
}

TEST(HttpClientSettingsTest, LimitsComeFromSettingsAndBadValuesKeepTheDefaults) {
    engine::Settings settings;
    auto defaults = HttpOptions::fromSettings(settings);
    EXPECT_EQ(defaults.timeoutSeconds, 10.0);
    EXPECT_EQ(defaults.maxBodyBytes, 1024u * 1024u);
    settings.set(engine::Settings::kHttpTimeoutSeconds, "3");
    settings.set(engine::Settings::kHttpBodyLimitBytes, "5000");
    auto set = HttpOptions::fromSettings(settings);
    EXPECT_EQ(set.timeoutSeconds, 3.0);
    EXPECT_EQ(set.maxBodyBytes, 5000u);
    settings.set(engine::Settings::kHttpTimeoutSeconds, "-1");
    settings.set(engine::Settings::kHttpBodyLimitBytes, "lots");
    auto bad = HttpOptions::fromSettings(settings);
    EXPECT_EQ(bad.timeoutSeconds, 10.0);
    EXPECT_EQ(bad.maxBodyBytes, 1024u * 1024u);
}

TEST(HttpClientUrlTest, LogLinesLeaveOutQueries) {
    EXPECT_EQ(HttpClient::redactedUrl("https://h.example/c.json?key=abc#x"), "https://h.example/c.json");
    EXPECT_EQ(HttpClient::redactedUrl("https://h.example/c.json"), "https://h.example/c.json");
    EXPECT_EQ(HttpClient::redactedUrl("https://ann:s3cret@h.example/c.json"), "https://h.example/c.json");
    EXPECT_EQ(HttpClient::redactedUrl("https://ann:s3cret@h.example"), "https://h.example");
    EXPECT_EQ(HttpClient::redactedUrl("https://h.example/a@b.json"), "https://h.example/a@b.json");
}

}  // namespace
