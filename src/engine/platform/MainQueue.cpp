/*
 * Collects tasks under a mutex; pump() swaps the whole list out and runs it in posting order with
 * the lock released, so a task can itself call post(), size() or clear() without deadlocking.
 */
#include "engine/platform/MainQueue.h"

namespace engine {

MainQueue& MainQueue::main() {
    static MainQueue* queue = new MainQueue();  // outlives static teardown of its users
    return *queue;
}

void MainQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainQueue::pump() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t MainQueue::size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

}  // namespace engine
