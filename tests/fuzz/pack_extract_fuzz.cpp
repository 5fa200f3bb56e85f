// Fuzz target: open an arbitrary file as a resource pack and extract it into a folder of a
// sandbox. An input begins with four letters that say what the destination holds before:
// "LINK" symbolic links to a file, to a folder and to a missing file outside it, "HARD" a
// hard link to an outside file, each named like an entry of the seeds; anything else
// nothing. The rest of the input is the pack.
// A pack must be refused or extract below its destination only: nothing else in the sandbox
// may change, and the files written may not hold more bytes than the pack itself.
#include "FuzzSandbox.h"

#include "common/UC_RscPack.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MessageSink.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The work folder lies eight levels down, the link targets seven: with at most kMaxClimbs
// ".." in a pack, even a reader that let them all through stays inside the sandbox.
const std::string kWork = "a/b/c/d/e/f/g/work";
const std::string kVictims = "a/b/c/d/e/f/victims";
constexpr int kMaxClimbs = 6;

bool MayChange(const std::string& rel)
{
    return rel == kWork + "/in.pack" || rel == kWork + "/uinst.log" || rel == kWork + "/out" ||
           rel.compare(0, kWork.size() + 5, kWork + "/out/") == 0;
}

struct World {
    zt_fuzz::Sandbox box {"pack"};
    zt_fuzz::Snapshot before;
    ino_t hardInode = 0;

    World()
    {
        box.Write("top.txt", "top");
        box.MakeDir("a/empty");
        box.Write("a/b/c/victim.txt", "c");
        box.Write(kVictims + "/file.txt", "file");
        box.Write(kVictims + "/hard.txt", "hard");
        box.Write(kVictims + "/dir/inner.txt", "inner");
        box.MakeDir(kVictims + "/dir/sub");
        box.Write("a/b/c/d/e/f/g/work-other/keep.txt", "sibling");
        box.MakeDir("a/b/c/d/e/f/g/empty");
        box.MakeDir(kWork + "/out-other");
        before = zt_fuzz::Take(box.Root(), MayChange);
        struct stat st;
        if (::stat((box / (kVictims + "/hard.txt")).c_str(), &st) != 0) zt_fuzz::Fail("pack: no hard link target");
        hardInode = st.st_ino;
        rtl::SetMessageSink([](const std::string&, const std::string&, unsigned) { return int(rtl::idOK); });
    }

    void PlantLinks() const
    {
        box.SymLink(kWork + "/out/menu.dat", box / (kVictims + "/file.txt"));
        box.SymLink(kWork + "/out/img", box / (kVictims + "/dir"));
        box.SymLink(kWork + "/out/logo.jpg", box / (kVictims + "/missing.jpg"));
    }
    void PlantHardLink() const { box.HardLink(kWork + "/out/menu.dat", kVictims + "/hard.txt"); }
};

uint32_t TagOf(const char (&letters)[5])
{
    uint32_t tag;
    std::memcpy(&tag, letters, 4);
    return tag;
}

int Climbs(const uint8_t* data, size_t size)
{
    int n = 0;
    for (size_t i = 0; i + 1 < size; ++i)
        if (data[i] == '.' && data[i + 1] == '.') ++n, ++i;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = new World();   // never freed: the sandbox goes at exit
    if (size < 4) return 0;
    uint32_t tag;
    std::memcpy(&tag, data, 4);
    const uint8_t* pack = data + 4;
    const size_t packSize = size - 4;
    if (Climbs(pack, packSize) > kMaxClimbs) return 0;

    const zt_fuzz::Sandbox& box = world->box;
    const std::string work = box / kWork;
    const std::string out = work + "/out";
    const std::string packFile = work + "/in.pack";
    zt_fuzz::Sandbox::RemoveTree(out);
    zt_fuzz::Sandbox::RemoveTree(work + "/uinst.log");
    box.MakeDir(kWork + "/out");
    if (tag == TagOf("HARD")) world->PlantHardLink();
    else if (tag == TagOf("LINK")) world->PlantLinks();
    zt_fuzz::WriteWhole(packFile, std::string(reinterpret_cast<const char*>(pack), packSize));

    try {
        auto reader = TRscPackCustom::CreateFromFile(packFile);
        reader->ExtractTo(out, work + "/uinst.log");
    } catch (const rtl::Exception&) {
        // Refused packs and extraction errors are expected outcomes.
    }

    zt_fuzz::ExpectSame(world->before, zt_fuzz::Take(box.Root(), MayChange), "pack");
    const uint64_t written = zt_fuzz::FileBytes(out, {world->hardInode});
    if (written > packSize)
        zt_fuzz::Fail("pack: %llu bytes written from a pack of %zu bytes", (unsigned long long)written, packSize);
    return 0;
}
