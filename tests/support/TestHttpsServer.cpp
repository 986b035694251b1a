/*
 * Runs a small TLS server for tests and makes its certificates by calling the openssl command. A
 * test makes the certificates, sets routes, calls start() and then talks to url(). One thread
 * accepts connections and gives each its own thread, which does the handshake, reads one request,
 * answers from the route table and closes. The mutex guards the routes, the request count and the
 * stop flag, which the loops check between short waits. stop() joins the threads before it frees
 * what they use.
 */
#include "support/TestHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace {

// Goes through the shell with all output dropped, so a failing command shows only as false. Only
// exit status 0 counts as success.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Quotes a path for the shell so that spaces survive; the path itself must hold no single quote.
std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool makeAuthority(const std::filesystem::path& dir, const std::string& name) {
    return run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=" +
               name + "' -addext 'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign,cRLSign'" +
               " -keyout " + q(dir / (name + ".key")) + " -out " + q(dir / (name + ".pem")));
}

// Works in three steps: an extension file, a key with a signing request, and the certificate
// signed by the authority. It reads the ca name's .pem and .key from the same folder, so
// makeAuthority must have run there first.
bool makeLeaf(const std::filesystem::path& dir, const std::string& name, const std::string& ca,
              const std::string& altName) {
    {
        // The inner block closes the stream, which flushes the file before openssl reads it.
        std::ofstream ext(dir / (name + ".ext"));
        ext << "subjectAltName=" << altName << "\nbasicConstraints=CA:FALSE\n"
            << "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
    }
    return run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" + name + "' -keyout " +
               q(dir / (name + ".key")) + " -out " + q(dir / (name + ".csr"))) &&
           run("openssl x509 -req -days 2 -set_serial 0x" + std::to_string(std::rand() % 100000 + 1) + " -in " +
               q(dir / (name + ".csr")) + " -CA " + q(dir / (ca + ".pem")) + " -CAkey " + q(dir / (ca + ".key")) +
               " -extfile " + q(dir / (name + ".ext")) + " -out " + q(dir / (name + ".pem")));
}

}  // namespace

TestCertificates TestCertificates::make(const std::filesystem::path& dir) {
    TestCertificates c;
    std::filesystem::create_directories(dir);
    // The first failure skips the remaining steps. The fields are filled only after all five
    // succeed, so files may lie in the folder although dir is empty.
    if (!makeAuthority(dir, "ca") || !makeAuthority(dir, "rogue-ca") ||
        !makeLeaf(dir, "server", "ca", "IP:127.0.0.1") || !makeLeaf(dir, "rogue", "rogue-ca", "IP:127.0.0.1") ||
        !makeLeaf(dir, "wrongname", "ca", "DNS:elsewhere.invalid"))
        return c;
    c.dir = dir;
    c.caCert = (dir / "ca.pem").string();
    c.serverCert = (dir / "server.pem").string();
    c.serverKey = (dir / "server.key").string();
    c.rogueCert = (dir / "rogue.pem").string();
    c.rogueKey = (dir / "rogue.key").string();
    c.wrongNameCert = (dir / "wrongname.pem").string();
    c.wrongNameKey = (dir / "wrongname.key").string();
    return c;
}

TestHttpsServer::TestHttpsServer(const std::string& certFile, const std::string& keyFile)
    : certFile_(certFile), keyFile_(keyFile) {}

TestHttpsServer::~TestHttpsServer() { stop(); }

// Replaces an earlier response for the same path. The lock lets a test change routes while
// connections are being served.
void TestHttpsServer::route(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

// A false return leaves the context and the socket in their members, where stop() releases them.
// The stop flag is never cleared, so one object serves one start and stop.
bool TestHttpsServer::start() {
    // Writing to a client that hung up must fail the write, not end the test run.
    ::signal(SIGPIPE, SIG_IGN);
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_ || SSL_CTX_use_certificate_chain_file(ctx_, certFile_.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, keyFile_.c_str(), SSL_FILETYPE_PEM) != 1)
        return false;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // the system picks a free port
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
        return false;
    // The port was requested as 0, so the real one must be read back. It is stored before the
    // thread starts, and url() is right once start() has returned true.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void TestHttpsServer::stop() {
    {
        // Setting the flag under the mutex keeps a stalled connection from missing the wake-up
        // between its check and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The accept thread goes first because it alone adds to connections_; after that the list can
    // be walked without a lock.
    if (acceptThread_.joinable()) acceptThread_.join();
    for (auto& t : connections_) t.join();
    connections_.clear();
    // Runs after the joins, since the threads use the socket and the context. The reset values let
    // the destructor call stop() again without a second release.
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    if (ctx_) SSL_CTX_free(ctx_);
    ctx_ = nullptr;
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpsServer::requestsSeen() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpsServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms, so the stop flag is checked about fifty times a second; a timeout
        // or an error just goes round again.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        timeval tv{0, 200 * 1000};  // reads wake up often enough to notice stop()
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestHttpsServer::serve(int fd) {
    // Takes the mutex itself, so it must not be called with the mutex held.
    auto isStopping = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    };
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    bool handshake = false;
    // A silent client costs up to 200 ms a try, so it is given up after about 25 x 200 ms = 5 s.
    for (int tries = 0; tries < 25 && !isStopping(); ++tries) {
        int r = SSL_accept(ssl);
        if (r == 1) {
            handshake = true;
            break;
        }
        int err = SSL_get_error(ssl, r);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) break;  // e.g. the client refused us
    }
    std::string request;
    // Reads up to the blank line that ends the headers. A timed-out read only loops, so an idle
    // client is held until it hangs up or the server stops.
    while (handshake && request.find("\r\n\r\n") == std::string::npos && !isStopping() && request.size() < 65536) {
        char buf[4096];
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n > 0) {
            request.append(buf, std::size_t(n));
        } else {
            int err = SSL_get_error(ssl, n);
            if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) break;
        }
    }
    if (handshake && request.find("\r\n\r\n") != std::string::npos) {
        std::string path;
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from index 4 give
        // "/a". A query string stays part of the path and must match the route too.
        if (auto sp = request.find(' '); sp != std::string::npos)
            path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        Response resp;
        {
            // The response is copied under the lock so that the slow write below runs without it.
            // Requests for unknown paths are counted as well.
            std::lock_guard lock(mutex_);
            ++requests_;
            auto it = routes_.find(path);
            if (it != routes_.end()) resp = it->second;
            else resp = Response{404, "not found", {}, true, false};
        }
        if (resp.stall) {
            std::unique_lock lock(mutex_);
            // The wait releases the mutex, so other connections go on; it ends at stop() or after
            // 30 seconds, and the connection then closes unanswered.
            stopped_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
        } else {
            std::string out = "HTTP/1.1 " + std::to_string(resp.status) + " Status\r\nConnection: close\r\n";
            if (resp.sendLength) out += "Content-Length: " + std::to_string(resp.body.size()) + "\r\n";
            for (auto& [k, v] : resp.headers) out += k + ": " + v + "\r\n";
            out += "\r\n" + resp.body;
            std::size_t sent = 0;
            while (sent < out.size()) {
                int n = SSL_write(ssl, out.data() + sent, int(out.size() - sent));
                if (n <= 0) break;
                sent += std::size_t(n);
            }
            SSL_shutdown(ssl);
        }
    }
    // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not close it
    // and it needs its own close.
    SSL_free(ssl);
    ::close(fd);
}

}  // namespace testsupport
