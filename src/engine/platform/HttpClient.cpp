/*
 * Runs HTTPS GETs on one worker thread that drives a curl multi handle. get() builds a Transfer on
 * the calling thread and puts it in Core::incoming under the mutex; the worker adopts it, lets
 * curl work on it and posts the outcome to the MainQueue, where the callback runs after checks of
 * client, generation and owner. An installed HttpTap may answer a request instead, or watch the
 * network's answer go by. Core sits behind a shared_ptr so that results still queued can notice,
 * through a weak_ptr, that the client is gone.
 */
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpTap.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

// curl's global setup has to come before its other calls, and clients may be constructed more than
// once, so call_once guards it.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request, from get() until its result is posted. curl holds raw pointers to the struct and to
// errorText, so it must keep its address (hence the unique_ptr) and outlive its easy handle.
struct Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::size_t cap = 0;
    // Lets finish() tell a refused long answer from any other write error, since curl reports both
    // with the same code.
    bool overCap = false;
    unsigned generation = 0;
    HttpClient::Callback done;
    std::weak_ptr<void> owner;
    // expired() is true both for an owner that died and for none given; this flag keeps the two
    // apart.
    bool hasOwner = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// Called on the worker for each piece of decoded body. With a cap of 1000 and 900 bytes held, a
// piece of 200 is refused whole, so body never grows past the cap.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

HttpOptions HttpOptions::fromSettings(const Settings& settings) {
    HttpOptions o;
    int64_t timeout = settings.getInt(Settings::kHttpTimeoutSeconds, Settings::kDefaultHttpTimeoutSeconds);
    int64_t limit = settings.getInt(Settings::kHttpBodyLimitBytes, Settings::kDefaultHttpBodyLimitBytes);
    // Accepts 1 to 600 seconds; 0 or 601 leaves the default in place.
    if (timeout > 0 && timeout <= 600) o.timeoutSeconds = double(timeout);
    if (limit > 0) o.maxBodyBytes = std::size_t(limit);
    o.caBundle = settings.getString(Settings::kHttpCaBundle);
    return o;
}

// State shared with the worker. The mutex guards incoming, stopping and dropRunning; the two
// counters are atomic because they are also read without it. Transfers under way are in a list
// local to the thread and need no lock.
struct HttpClient::Core {
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    // cancelAll() cannot reach the worker's own list, so it asks the worker to empty it.
    bool dropRunning = false;
    // Bumped by cancelAll: results of older generations are dropped on the main thread.
    std::atomic<unsigned> generation{0};
    std::atomic<std::size_t> pending{0};
    CURLM* multi = nullptr;
    std::thread worker;
};

HttpClient::HttpClient(HttpOptions options, MainQueue& queue)
    : options_(std::move(options)), queue_(queue), core_(std::make_shared<Core>()) {
    globalInit();
    core_->multi = curl_multi_init();
    // The thread may use a raw pointer because the destructor joins it before letting go of core_.
    // Posted tasks can outlive the client, so they get the weak_ptr.
    Core* core = core_.get();
    std::weak_ptr<Core> weakCore = core_;
    MainQueue* mainQueue = &queue_;
    core_->worker = std::thread([core, weakCore, mainQueue] {
        std::vector<std::unique_ptr<Transfer>> running;
        // Must run before the easy handle is cleaned up, because it still reads the response code
        // from it.
        auto finish = [&](Transfer* t, CURLcode code) {
            HttpResult result;
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            result.status = int(status);
            if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                result.error = "answer larger than " + std::to_string(t->cap) + " bytes";
            } else if (code != CURLE_OK) {
                result.error = curl_easy_strerror(code);
                if (t->errorText[0]) result.error += std::string(": ") + t->errorText;
            }
            // A completed exchange counts as success here whatever its status: a 404 keeps both
            // its status and its body.
            if (result.error.empty()) {
                result.body = std::move(t->body);
            } else {
                // The server may have sent 200 before the body broke off; clearing it keeps status
                // 0 for every failed exchange.
                result.status = 0;
                Log::debug("HTTP GET " + HttpClient::redactedUrl(t->url) + " failed: " + result.error);
            }
            auto done = std::move(t->done);
            auto owner = std::move(t->owner);
            bool hasOwner = t->hasOwner;
            unsigned generation = t->generation;
            mainQueue->post([weakCore, done = std::move(done), owner = std::move(owner), hasOwner, generation,
                             result = std::move(result)] {
                auto alive = weakCore.lock();
                if (!alive) return;
                // Counted down before the checks below, so that a dropped result leaves the
                // pending count too.
                alive->pending.fetch_sub(1);
                if (alive->generation.load() != generation) return;
                if (hasOwner && owner.expired()) return;
                if (done) done(result);
            });
        };
        for (;;) {
            {
                std::lock_guard lock(core->mutex);
                if (core->stopping) break;
                // Drops the old transfers before adopting new ones: a request made just after
                // cancelAll() may already be in incoming and must survive.
                if (core->dropRunning) {
                    for (auto& t : running) {
                        curl_multi_remove_handle(core->multi, t->easy);
                        curl_easy_cleanup(t->easy);
                    }
                    core->pending.fetch_sub(running.size());
                    running.clear();
                    core->dropRunning = false;
                }
                while (!core->incoming.empty()) {
                    auto t = std::move(core->incoming.front());
                    core->incoming.pop_front();
                    curl_multi_add_handle(core->multi, t->easy);
                    running.push_back(std::move(t));
                }
            }
            int active = 0;
            curl_multi_perform(core->multi, &active);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(core->multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(running.begin(), running.end(),
                                       [&](const auto& t) { return t->easy == msg->easy_handle; });
                if (it == running.end()) continue;
                // Read before the handle is removed, since removing it invalidates msg.
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(core->multi, (*it)->easy);
                finish(it->get(), code);
                curl_easy_cleanup((*it)->easy);
                running.erase(it);
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second has passed; get(),
            // cancelAll() and the destructor send the wakeup so their change is seen at once.
            curl_multi_poll(core->multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : running) {
            curl_multi_remove_handle(core->multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        std::lock_guard lock(core->mutex);
        for (auto& t : core->incoming) curl_easy_cleanup(t->easy);
        core->incoming.clear();
    });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    // The order matters: wake the worker so it sees the flag, join it, and only then free the
    // multi handle it was using.
    curl_multi_wakeup(core_->multi);
    core_->worker.join();
    curl_multi_cleanup(core_->multi);
    core_.reset();  // results already posted to the queue see the client gone
}

void HttpClient::get(const std::string& url, Callback done, std::weak_ptr<void> owner) {
    if (HttpTap* tap = HttpTap::current()) {
        const uint64_t id = HttpTap::nextId();
        std::weak_ptr<void> none;
        const bool hasOwner = owner.owner_before(none) || none.owner_before(owner);
        std::weak_ptr<Core> weakCore = core_;
        const unsigned generation = core_->generation.load();
        // Counted before the tap is asked, so that even a deliver called from inside takeOver()
        // has something to subtract.
        core_->pending.fetch_add(1);
        // The same rules as an answer from the worker: a cancelled request or a gone owner hears nothing.
        auto deliver = [weakCore, done, owner, hasOwner, generation](const HttpResult& result) {
            auto alive = weakCore.lock();
            if (!alive) return;
            alive->pending.fetch_sub(1);
            if (alive->generation.load() != generation) return;
            if (hasOwner && owner.expired()) return;
            if (done) done(result);
        };
        if (tap->takeOver(id, redactedUrl(url), deliver)) return;
        core_->pending.fetch_sub(1);
        // The tap is told from inside the callback, so it hears just the answers that pass the
        // cancel and owner checks, right before the game does. It is looked up again because
        // another may be installed by then.
        done = [id, done = std::move(done)](const HttpResult& result) {
            if (HttpTap* t = HttpTap::current()) t->answered(id, result);
            if (done) done(result);
        };
    }
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    t->url = url;
    t->cap = options_.maxBodyBytes;
    t->done = std::move(done);
    // an owner that was given (even one already gone) shares a control block; an empty one does not
    std::weak_ptr<void> none;
    t->hasOwner = owner.owner_before(none) || none.owner_before(owner);
    t->owner = std::move(owner);
    t->generation = core_->generation.load();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl takes 0 as no time limit, so the value is kept at 1 ms or more: 0.0005 s gives 0.5,
    // raised to 1.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::max(1.0, options_.timeoutSeconds * 1000.0)));
    // Refuses early when the server announces its size; onBody() catches answers that do not
    // announce it.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBodyBytes));
    // Keeps curl from using signals for timeouts, which does not go well with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "zorvgun");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    if (!options_.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caBundle.c_str());
    // Raised before the worker can see the transfer, so no subtraction can come first and wrap the
    // unsigned count.
    core_->pending.fetch_add(1);
    {
        std::lock_guard lock(core_->mutex);
        core_->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(core_->multi);
}

// A request can be in three places: waiting ones are freed here, running ones are left to the
// worker through dropRunning, and results already posted are turned away by the new generation.
void HttpClient::cancelAll() {
    {
        std::lock_guard lock(core_->mutex);
        core_->generation.fetch_add(1);
        core_->dropRunning = true;
        for (auto& t : core_->incoming) curl_easy_cleanup(t->easy);
        core_->pending.fetch_sub(core_->incoming.size());
        core_->incoming.clear();
    }
    curl_multi_wakeup(core_->multi);
}

std::size_t HttpClient::pending() const { return core_->pending.load(); }

// For example, "user:pw@host/a@b?k=1" loses its query, then everything up to the last '@' before
// the first slash, giving "host/a@b"; the '@' in the path stays.
std::string HttpClient::redactedUrl(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    // A user name and password before the host never reach a log.
    const size_t authority = out.find("://");
    const size_t from = authority == std::string::npos ? 0 : authority + 3;
    const size_t end = out.find('/', from);
    const size_t at = out.rfind('@', end == std::string::npos ? out.size() : end);
    if (at != std::string::npos && at >= from) out.erase(from, at + 1 - from);
    return out;
}

}  // namespace engine
