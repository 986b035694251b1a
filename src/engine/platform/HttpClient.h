#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/MainQueue.h"

namespace engine {

class Settings;

struct HttpOptions {
    // Whole exchange, connect included.
    double timeoutSeconds = 10.0;
    // Longer answers are refused, not cut short.
    std::size_t maxBodyBytes = 1024 * 1024;
    // PEM file of trusted authorities; empty means the system's store.
    std::string caBundle;

    // The limits from settings (http_timeout_seconds, http_body_limit_bytes, http_ca_bundle); bad values keep the defaults.
    static HttpOptions fromSettings(const Settings& settings);
};

struct HttpResult {
    // The server's status code, 0 when no answer arrived.
    int status = 0;
    std::string body;
    // Empty when the exchange completed (whatever the status); otherwise why it failed.
    std::string error;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// HTTPS GET requests run on one worker thread; each result comes back as a
// task on a MainQueue, so callbacks always run on the main thread. Only https
// is spoken, redirects included, and certificates are always checked.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    explicit HttpClient(HttpOptions options = {}, MainQueue& queue = MainQueue::main());
    // Stops every transfer and the worker; pending callbacks are never called.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. `done` runs on the main thread, unless the client is
    // destroyed or cancelled first, or `owner` (when given) has expired.
    void get(const std::string& url, Callback done, std::weak_ptr<void> owner = {});

    // Drops every request started so far; none of their callbacks will run.
    void cancelAll();

    // Requests started whose callback has not run or been dropped yet.
    std::size_t pending() const;

    const HttpOptions& options() const { return options_; }

    // The URL without its query and fragment, for log lines (queries may carry keys).
    static std::string redactedUrl(const std::string& url);

private:
    struct Core;
    HttpOptions options_;
    MainQueue& queue_;
    std::shared_ptr<Core> core_;
};

}  // namespace engine
