// Small helpers shared by the host tests: temporary directories, whole-file reads and
// writes, capturing a stream, and a write limit that makes file writes fail.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace host_test {

// A fresh directory under /tmp, removed with everything in it at the end of the scope.
struct TempDir {
    std::string path;   // ends with '/'
    TempDir() {
        char tmpl[] = "/tmp/corvane-host-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = std::string(made ? made : "/tmp") + "/";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + name; }
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool file_exists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline void write_file(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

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
