// A launcher for tests: records what would be started and answers the commands that are
// run from a script; nothing is ever started.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Launcher.h"

namespace zt_test {

class FakeLauncher : public win::ILauncher {
public:
    struct Started {
        std::vector<std::string> argv;
        std::string workDir;
    };

    FakeLauncher() { previous_ = win::SetLauncher(this); }
    ~FakeLauncher() override { win::SetLauncher(previous_); }

    // The answer to a run command, by its arguments joined with '|'. Commands without an
    // answer "cannot be started" (-1).
    void Answer(const std::vector<std::string>& argv, int code, const std::string& output = "")
    {
        answers_[Join(argv)] = {code, output};
    }
    // Answers the desktop's MIME queries for one file.
    void Mime(const std::string& path, const std::string& type, const std::string& defaultApp)
    {
        Answer({"xdg-mime", "query", "filetype", path}, 0, type + "\n");
        Answer({"xdg-mime", "query", "default", type}, 0, defaultApp.empty() ? "" : defaultApp + "\n");
    }

    bool startResult = true;
    std::vector<Started> started;
    std::vector<std::vector<std::string>> ran;

    bool Start(const std::vector<std::string>& argv, const std::string& workDir) override
    {
        started.push_back({argv, workDir});
        return startResult;
    }
    int Run(const std::vector<std::string>& argv, std::string* output) override
    {
        ran.push_back(argv);
        auto it = answers_.find(Join(argv));
        if (it == answers_.end()) return -1;
        if (output) *output = it->second.second;
        return it->second.first;
    }

private:
    static std::string Join(const std::vector<std::string>& argv)
    {
        std::string s;
        for (const auto& a : argv) s += a + "|";
        return s;
    }
    std::map<std::string, std::pair<int, std::string>> answers_;
    win::ILauncher* previous_ = nullptr;
};

} // namespace zt_test
