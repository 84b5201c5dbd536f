// Small helpers shared by the host tests: capturing a stream, and a write limit that makes
// file writes fail. Temporary folders and whole-file reads and writes are in test_files.h.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace host_test {

// A memory stream whose text is read back with text().
struct CaptureStream {
    char* buf = nullptr;
    std::size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    ~CaptureStream() {
        if (f) std::fclose(f);
        std::free(buf);
    }
    std::string text() {
        std::fflush(f);
        return std::string(buf ? buf : "", len);
    }
};

// While alive, no file of this process may grow beyond `bytes`: larger writes fail with
// EFBIG, as on a full disk.
struct WriteLimit {
    rlimit old{};
    void (*old_handler)(int) = nullptr;
    explicit WriteLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
    }
};

}   // namespace host_test
