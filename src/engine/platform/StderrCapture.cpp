/*
 * Points standard error at a temporary file on construction and puts it back in finish(), which
 * the destructor also calls; a non-negative saved_ marks a running capture.
 */
#include "engine/platform/StderrCapture.h"

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <stdlib.h>
#include <unistd.h>
#define ZORV_CAN_REDIRECT 1
#endif

namespace engine {

StderrCapture::StderrCapture() {
#ifdef ZORV_CAN_REDIRECT
    std::fflush(stderr);
    char name[] = "/tmp/zorv-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0) return;
    // The open descriptor keeps the file alive without a name, so nothing is left behind.
    unlink(name);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        close(file_);
        saved_ = file_ = -1;
    }
#endif
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
#ifdef ZORV_CAN_REDIRECT
    // A second call returns the text already collected.
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    if (lseek(file_, 0, SEEK_SET) == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(file_, buf, sizeof buf)) > 0 && text_.size() < 64 * 1024) text_.append(buf, size_t(n));
    }
    close(file_);
    file_ = -1;
#endif
    return text_;
}

}  // namespace engine
