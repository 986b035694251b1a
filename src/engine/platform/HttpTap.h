#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct HttpResult;

// Where a recorded session meets the network. Answers arrive from a worker at moments no
// replay could repeat, so a recording keeps each answer with the frame it reached the
// game on, and a replay hands the same answer over at the same frame without a network.
// Requests are numbered in the order the game makes them, from 1.
class HttpTap {
public:
    using Deliver = std::function<void(const HttpResult&)>;
    virtual ~HttpTap() = default;

    // The game made request `id` (its address without query). Return true to answer it
    // yourself, later, through `deliver` (which keeps the client's cancel and owner rules);
    // false lets it go to the network.
    virtual bool takeOver(uint64_t id, const std::string& shownUrl, Deliver deliver) = 0;
    // The network's answer to request `id` is reaching the game now, on the main thread.
    virtual void answered(uint64_t id, const HttpResult& result) = 0;

    // The tap in force, or null; the caller keeps it alive while installed.
    static HttpTap* current();
    static void install(HttpTap* tap);
    // The number the next request gets.
    static uint64_t nextId();
};

}  // namespace engine
