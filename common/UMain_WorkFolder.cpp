#include "common/UMain_WorkFolder.h"

#include "common/UMain_Files.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TWorkFolder::TWorkFolder(const std::string& winDir, const std::string& program)
{
    std::string win = winDir;
    if (win.empty() || win.back() != '/') win += '/';
    base_ = win + "Temp/" + program + "/";
    if (!TUFiles::CreateDirPath(base_)) throw rtl::EPathError("Cannot create the folder " + base_);
    std::string tmpl = base_ + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw rtl::EPathError("Cannot create a work folder in " + base_);
    root_ = tmpl + "/";
}

TWorkFolder::~TWorkFolder()
{
    Remove();
}

std::string TWorkFolder::PackCopy(const std::string& documentPath) const
{
    return root_ + fs::path(documentPath).filename().string() + "_";
}

void TWorkFolder::Remove()
{
    if (root_.empty()) return;
    std::error_code ec;
    fs::remove_all(root_, ec);
    fs::remove(base_, ec);  // only when empty: another instance's folder keeps it
    root_.clear();
}
