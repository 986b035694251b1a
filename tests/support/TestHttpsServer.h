#pragma once
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace testsupport {

// A throwaway certificate authority, a server certificate it signed for
// 127.0.0.1, and look-alikes that a careful client must refuse. Made with the
// openssl command in a fresh folder.
struct TestCertificates {
    std::filesystem::path dir;
    std::string caCert;        // the authority the client trusts
    std::string serverCert;    // for IP 127.0.0.1, signed by caCert
    std::string serverKey;
    std::string rogueCert;     // for IP 127.0.0.1, signed by an authority nobody trusts
    std::string rogueKey;
    std::string wrongNameCert; // signed by caCert, but for another host name
    std::string wrongNameKey;

    // Empty dir on failure (the openssl command missing or failing).
    static TestCertificates make(const std::filesystem::path& dir);
};

// A small HTTPS server on 127.0.0.1 and a free port, answering fixed routes.
// Each connection is served on its own thread; stop() ends every one quickly.
class TestHttpsServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool sendLength = true;  // false: no Content-Length, the body ends with the connection
        bool stall = false;      // read the request and never answer
    };

    TestHttpsServer(const std::string& certFile, const std::string& keyFile);
    ~TestHttpsServer();

    void route(const std::string& path, Response response);
    bool start();
    void stop();
    int port() const { return port_; }
    std::string url(const std::string& path) const;
    int requestsSeen() const;

private:
    void acceptLoop();
    void serve(int fd);

    std::string certFile_, keyFile_;
    SSL_CTX* ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    int requests_ = 0;
    std::map<std::string, Response> routes_;
    std::thread acceptThread_;
    std::vector<std::thread> connections_;
};

}  // namespace testsupport
