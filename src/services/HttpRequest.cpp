/*
 * Sends a GET for a request type and hands the parsed JSON to the callback. httpGet gets the
 * address from HttpDefine and creates the client on first need; the answer is then tested in order
 * for a transport error, the status and valid JSON, and the first failed test ends it.
 */
#include "services/HttpRequest.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "services/HttpDefine.h"

ZORV_REGISTER_COMPONENT(HttpRequest)

HttpRequest::HttpRequest() = default;
// Only the type is carried over; client_ stays null until the copy's own first httpGet.
HttpRequest::HttpRequest(const HttpRequest& other) : engine::Component(other), mType(other.mType) {}
// The client goes first: no answer arrives for a component that is gone.
HttpRequest::~HttpRequest() = default;

void HttpRequest::httpGet(int type, Callback callback) {
    mType = type;
    const std::string url = HttpDefine::getURL(type);
    if (url.empty()) {
        // The setting's value may carry a password: only its name is logged.
        const std::string host = HttpDefine::hostSetting(type);
        if (host.find_first_not_of(' ') != std::string::npos && HttpDefine::httpsBase(host).empty())
            engine::Log::warn(std::string("[HttpRequest][get]the host in ") + HttpDefine::hostSettingName(type) +
                              " was refused: it is not an https address; request " + std::to_string(type) +
                              " skipped");
        else
            engine::Log::info("[HttpRequest][get]no host set for request " + std::to_string(type) + "; skipped");
        return;
    }
    if (!client_)
        client_ = std::make_unique<engine::HttpClient>(engine::HttpOptions::fromSettings(engine::Settings::global()));
    const std::string shown = engine::HttpClient::redactedUrl(url);
    client_->get(url, [callback = std::move(callback), shown](const engine::HttpResult& r) {
        if (!r.error.empty()) {
            engine::Log::warn("[HttpRequest][get]" + shown + ": " + r.error);
            return;
        }
        if (r.status != 200) {
            engine::Log::warn("[HttpRequest][get]responseCode:" + std::to_string(r.status));
            return;
        }
        // Without a callback nobody needs the document, so parsing is skipped.
        if (!callback) return;
        auto doc = engine::Json::parse(r.body);
        if (!doc) {
            engine::Log::warn("[HttpRequest][get]" + shown + ": answer is not JSON");
            return;
        }
        callback(*doc);
    });
}

std::size_t HttpRequest::pending() const { return client_ ? client_->pending() : 0; }
