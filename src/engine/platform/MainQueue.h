#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread and run on the main thread when the frame
// calls pump(). Results of background work (HTTP answers, ad events) reach
// the game through here, so game code never runs on a worker.
class MainQueue {
public:
    using Task = std::function<void()>;

    // The queue the application loop pumps once per frame.
    static MainQueue& main();

    void post(Task task);
    // Runs everything posted so far (tasks posted while pumping wait for the next pump).
    // Returns the number of tasks run.
    std::size_t pump();
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
