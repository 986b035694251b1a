#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/platform/Json.h"

namespace engine {
class HttpClient;
}

// Runs the game's HTTPS requests off the frame loop (the engine's client: time
// limit, body cap, certificate checks, https only) and calls back on the main
// thread with the parsed answer. Every failure is one log line and no callback;
// the player never sees it.
class HttpRequest : public engine::Component {
    ZORV_COMPONENT(HttpRequest)
public:
    using Callback = std::function<void(const engine::Json::Ordered&)>;

    HttpRequest();
    // A copy starts with no request of its own.
    HttpRequest(const HttpRequest& other);
    ~HttpRequest() override;

    // Starts the request of `type` and returns at once; `callback` gets the whole
    // JSON document of a 200 answer. Without an address (no host set) nothing is sent.
    void httpGet(int type, Callback callback);

    // Requests sent whose answer has not arrived yet.
    std::size_t pending() const;

    int mType = 0;

private:
    std::unique_ptr<engine::HttpClient> client_;
};
