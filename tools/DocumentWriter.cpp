/*
 * Builds a resource pack of a folder in rpmBuildLogged mode and writes it to a file. For a
 * document, the folder is first copied into a private temporary folder, where menu.dat and
 * commands.dat are scrambled in place, and the packed copy is then scrambled into the output. The
 * source folder is only read, and the temporary copy is removed when the call returns.
 */
#include "tools/DocumentWriter.h"

#include "common/UC_RscPack.h"
#include "common/UMain_Scrambler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace ztdoc {

namespace {

std::string WithDelim(std::string dir)
{
    // The slash is added only when the path does not already end in one.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// A private folder that is removed with everything in it when it goes out of scope.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "ztdoc-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so tmpl must be
        // writable.
        if (!::mkdtemp(tmpl.data())) throw rtl::EInOutError("Cannot create a temporary folder");
        path_ = tmpl;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        // The error_code keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void MakeParent(const std::string& file)
{
    const fs::path parent = fs::path(file).parent_path();
    // A bare file name has no parent, so no folder is made for it.
    if (!parent.empty()) fs::create_directories(parent);
}

// Sets pack up to build Folder with all its sub-folders in mode 1.
void AddFolder(TRscPackCustom& pack, const std::string& Folder)
{
    pack.SetMode(rpmBuildLogged);
    pack.ItemControl().AddDir(WithDelim(Folder), true);
}

} // namespace

void WritePack(const std::string& Folder, const std::string& PackFile)
{
    // The folder is checked before anything is created for the output.
    if (!fs::is_directory(Folder)) throw rtl::EInOutError("No such folder: " + Folder);
    MakeParent(PackFile);
    TRscPackCustom pack;
    AddFolder(pack, Folder);
    pack.SaveToFile(PackFile);
}

void WriteDocument(const std::string& Folder, const std::string& DocFile)
{
    if (!fs::is_directory(Folder)) throw rtl::EInOutError("No such folder: " + Folder);
    MakeParent(DocFile);
    ScratchDir scratch;
    const std::string work = scratch.Path() + "/work";
    // The copy goes into a fresh folder, so the scrambling below never touches the source.
    fs::copy(Folder, work, fs::copy_options::recursive);
    for (const char* name : {"menu.dat", "commands.dat"}) {
        const std::string file = work + "/" + name;
        // Source and destination are the same path, so each file is replaced by its scrambled form
        // before packing.
        TUScrambler::Encoding(file, file, true, rtl::fuScratch);
    }
    // The pack is written into the stream that EncodeToFile scrambles into DocFile. The scratch
    // folder outlives this call because it is destroyed only when WriteDocument returns.
    TUScrambler::EncodeToFile(DocFile, [&](rtl::TStream& plain) {
        TRscPackCustom pack;
        AddFolder(pack, work);
        pack.SaveToStream(plain);
    });
}

} // namespace ztdoc
