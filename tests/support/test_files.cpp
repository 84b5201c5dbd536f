// test_files.cpp — see test_files.h.
#include "test_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace files_test {

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so this must be a writable array, and path is built
    // from it only afterwards.
    char tmpl[] = "/tmp/corvane-test-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error(std::string("cannot make a temporary folder from ") + tmpl + ": " +
                                 std::strerror(errno));
    path = std::string(tmpl) + "/";
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::filesystem::path TempDir::folder() const {
    return path.substr(0, path.size() - 1);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& data) {
    // A missing file is created but a missing parent folder is not, so make that first.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

bool file_exists(const std::filesystem::path& path) {
    // A folder counts too; errors other than absence throw.
    return std::filesystem::exists(path);
}

}   // namespace files_test
