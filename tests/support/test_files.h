// test_files.h — files for every test program and test library (corvane_test_files):
// a temporary folder, and whole-file reads and writes.
//
// TempDir: a fresh folder under /tmp, made when the object is and removed with everything
//   in it when the object goes (a fixture's member: one folder a test case); a folder that
//   cannot be made throws std::runtime_error naming the template and the reason.
// read_file: a file's bytes, all of them ("" when it cannot be opened).
// write_file: a file's whole new contents, replacing the old.
// file_exists: whether anything stands at the path.
// Everything is in namespace files_test.
#pragma once

#include <filesystem>
#include <string>

namespace files_test {

struct TempDir {
    std::string path;   // ends with '/'
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + name; }
    // The folder's own path, without the closing '/'.
    std::filesystem::path folder() const;
};

std::string read_file(const std::filesystem::path& path);

void write_file(const std::filesystem::path& path, const std::string& data);

bool file_exists(const std::filesystem::path& path);

}   // namespace files_test
