// The game fetches its remote configuration at start, keeps it, and applies the kept
// copy at the next start when the server is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/NewShootDefines.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "main/board/MainUI.h"
#include "player/PlayerStore.h"
#include "services/HttpRequest.h"
#include "frame/LogCapture.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/TestHttpsServer.h"

namespace {

using engine::Settings;

// Fixture for booting the game against a local HTTPS server. Certificates and player data live in
// separate temporary directories that last for the whole test, so two harnesses in one test can
// share the same save.
class RemoteConfigScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy taken from the environment could carry the loopback requests away from the test
        // server.
        for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
        certs = testsupport::TestCertificates::make(dir.path());
        ASSERT_FALSE(certs.dir.empty()) << "could not make test certificates";
        // The server's certificate is signed by an authority made for this test, so the client has
        // to be told of it before the game boots and sends its request.
        Settings::global().set(Settings::kHttpCaBundle, certs.caCert);
        NewShootDefines::reset();  // each boot below is a fresh process
    }
    // Settings and the overridden constants are global and outlive the harness; left as they are,
    // they would leak into the next test.
    void TearDown() override {
        Settings::global().set(Settings::kHttpCaBundle, "");
        Settings::global().set(Settings::kRemoteConfigHost, "");
        NewShootDefines::reset();
    }
    // Frames until the start's request has ended.
    static void settle(testsupport::GameHarness& h) {
        auto* request = MainUI::instance()->gameObject().GetComponent<HttpRequest>();
        ASSERT_NE(request, nullptr);
        // The answer arrives in real time, so each frame is followed by a 2 ms sleep. 600 rounds
        // give the request at least 1.2 seconds before the check below reports it as still
        // pending.
        for (int i = 0; i < 600 && request->pending() > 0; ++i) {
            h.frames(1);
            usleep(2000);
        }
        EXPECT_EQ(request->pending(), 0u);
    }

    testsupport::TempDir dir{"remote-config"};
    testsupport::TempDir data{"remote-config-data"};
    testsupport::TestCertificates certs;
};

TEST_F(RemoteConfigScenario, FetchedConfigOverridesAConstantIsStoredAndIsAppliedAgainWithTheServerGone) {
    const float builtIn = NewShootDefines::DEFAULT_GUN_POWER;
    // If the built-in value were already 8.5, the checks below would pass without any
    // configuration being applied.
    ASSERT_NE(builtIn, 8.5f);
    std::string port;
    {
        testsupport::TestHttpsServer server(certs.serverCert, certs.serverKey);
        server.route("/gun/gunConfig.json", {200, R"({"configFloat":{"DEFAULT_GUN_POWER":8.5}})", {}, true, false});
        ASSERT_TRUE(server.start());
        port = std::to_string(server.port());
        // The port is known once the server has started, and the game fetches during its start, so
        // the host is set between the two.
        Settings::global().set(Settings::kRemoteConfigHost, "127.0.0.1:" + port);

        testsupport::GameHarness::Options o;
        o.dataDir = data.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        settle(h);
        EXPECT_EQ(server.requestsSeen(), 1);
        EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, 8.5f);
        EXPECT_NE(PlayerStore::get().getString("GUN_CONFIG").find("DEFAULT_GUN_POWER"), std::string::npos);
    }
    // The override sits in a static that survives the harness. Putting the built-in value back
    // here means that a later 8.5 must have come from the stored copy.
    NewShootDefines::reset();
    EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, builtIn);
    {
        // Same host, nobody listening.
        testsupport::GameHarness::Options o;
        // The same data directory as the first boot; a new one would have no stored GUN_CONFIG to
        // apply.
        o.dataDir = data.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        settle(h);
        EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, 8.5f);
        // The failed request has ended by now; the extra half second would show a late fallback to
        // the built-in value.
        ASSERT_TRUE(h.wait(0.5f));
        EXPECT_FLOAT_EQ(NewShootDefines::DEFAULT_GUN_POWER, 8.5f);
    }
}

// 100,000 levels of nesting in about 200 KB: far inside the body limit, far beyond any
// real configuration.
std::string deeplyNested() {
    const int depth = 100000;
    // Sections the game does not know are kept as they came, so this one would be stored.
    return R"({"configFloat":{"DEFAULT_GUN_POWER":8.5},"notes":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

TEST_F(RemoteConfigScenario, DeeplyNestedConfigIsRefusedFromTheNetworkAndDroppedFromTheStore) {
    {
        testsupport::TestHttpsServer server(certs.serverCert, certs.serverKey);
        // The gun power next to the nested section is valid on its own, so finding it not applied
        // shows that the document is refused as a whole, not just the deep part.
        server.route("/gun/gunConfig.json", {200, deeplyNested(), {}, true, false});
        ASSERT_TRUE(server.start());
        Settings::global().set(Settings::kRemoteConfigHost, "127.0.0.1:" + std::to_string(server.port()));
        testsupport::GameHarness::Options o;
        o.dataDir = data.str();
        testsupport::GameHarness h(o);
        ASSERT_TRUE(h.started()) << h.error();
        settle(h);
        EXPECT_EQ(server.requestsSeen(), 1);
        ASSERT_TRUE(h.wait(0.5f));
        EXPECT_NE(NewShootDefines::DEFAULT_GUN_POWER, 8.5f);
        EXPECT_EQ(PlayerStore::get().getString("GUN_CONFIG"), "");
        // As if an older build had kept it.
        PlayerStore::get().setString("GUN_CONFIG", deeplyNested());
    }
    Settings::global().set(Settings::kRemoteConfigHost, "");
    NewShootDefines::reset();
    // Capturing starts before the harness is built, because the stored copy is read and dropped
    // during the boot.
    LogCapture log;
    testsupport::GameHarness::Options o;
    o.dataDir = data.str();
    testsupport::GameHarness h(o);
    ASSERT_TRUE(h.started()) << h.error();
    ASSERT_TRUE(h.wait(0.5f));
    EXPECT_NE(NewShootDefines::DEFAULT_GUN_POWER, 8.5f);
    EXPECT_EQ(PlayerStore::get().getString("GUN_CONFIG"), "");
    int dropped = 0;
    // Each comparison adds 0 or 1, so this counts the lines that name the key. Exactly one is
    // wanted: the drop is reported, and reported once.
    for (const auto& line : log.lines) dropped += line.find("GUN_CONFIG") != std::string::npos;
    EXPECT_EQ(dropped, 1);
}

}  // namespace
