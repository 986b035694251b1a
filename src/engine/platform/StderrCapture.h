#pragma once

#include <string>

namespace engine {

// Holds back what C libraries print on the process's standard error while it lives (the
// sound drivers' probing noise on machines without a sound card), so the caller can send
// it to the log instead. Where redirection is not possible it changes nothing.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture (standard error is back) and returns what was printed meanwhile.
    std::string finish();

private:
    int saved_ = -1;
    int file_ = -1;
    std::string text_;
};

}  // namespace engine
