// A program folder with a document written by the document tool, a private Windows folder,
// and a browser window started on them.
#pragma once
#include "browser/TMain.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tools/DocumentWriter.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace zt_test {

// The text of a settings list or menu tree: lines joined with CR LF.
inline std::string Lines(std::initializer_list<std::string> lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// A menu tree line of a link: caption, byte 1, "(" target ")".
inline std::string Link(const std::string& caption, const std::string& target)
{
    return caption + "\x01(" + target + ")";
}

// A small JPEG picture of the given size, as bytes.
inline std::string JpegBytes(int w, int h)
{
    TempDir t;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    img.save(QString::fromStdString(t / "p.jpg"), "JPG");
    return t.Read("p.jpg");
}

class BrowserSetup {
public:
    BrowserSetup()
    {
        const char* old = std::getenv("ZENTREL_WINDOWS_DIR");
        hadWinDir_ = old != nullptr;
        if (old) oldWinDir_ = old;
        setenv("ZENTREL_WINDOWS_DIR", win.Path().c_str(), 1);
    }
    ~BrowserSetup()
    {
        main.reset();
        if (hadWinDir_) setenv("ZENTREL_WINDOWS_DIR", oldWinDir_.c_str(), 1);
        else unsetenv("ZENTREL_WINDOWS_DIR");
    }

    // Writes the document name into the program folder from the given files.
    void Document(const std::map<std::string, std::string>& files, const std::string& name = "doc.ztb")
    {
        TempDir src;
        for (const auto& [file, content] : files) src.Write("doc/" + file, content);
        src.MakeDir("doc");
        ztdoc::WriteDocument(src / "doc", app / name);
    }

    browser::TMain& Start()
    {
        main = std::make_unique<browser::TMain>(app.Path());
        return *main;
    }

    // Whether anything of the browser is left in the Windows folder.
    bool WorkFolderLeft() const { return std::filesystem::exists(win / "Temp/ZentrelBrowser"); }

    TempDir app;
    TempDir win;
    ScriptedDialogs dialogs;
    std::unique_ptr<browser::TMain> main;

private:
    bool hadWinDir_ = false;
    std::string oldWinDir_;
};

} // namespace zt_test
