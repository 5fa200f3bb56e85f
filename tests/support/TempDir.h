// A temporary folder for one test, removed with everything in it at the end.
#pragma once
#include <string>
#include <vector>

namespace zt_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

    // Writes a file (making its folders) and reads one back.
    void Write(const std::string& rel, const std::string& content) const;
    std::string Read(const std::string& rel) const;
    void MakeDir(const std::string& rel) const;

private:
    std::string path_;
};

// Every file and folder under root, as sorted relative paths ("a/", "a/b.txt").
std::vector<std::string> ListTree(const std::string& root);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

} // namespace zt_test
