// Fuzz target: the registry store's text parser. A text that parses must come back from its
// written form as the same tree: writing it and parsing that again gives the same text, and
// every key and value of the first tree is found, with its data, in the second.
#include "FuzzSandbox.h"

#include "platform/win/RegistryStore.h"

#include <cstdint>
#include <string>

namespace {

void ExpectContained(const win::RegKey& a, const win::RegKey& b, const std::string& path)
{
    for (const win::RegValue& v : a.values) {
        const win::RegValue* w = b.FindValue(v.name);
        if (!w || w->type != v.type || w->text != v.text || w->number != v.number)
            zt_fuzz::Fail("registry store: value \"%s\" of key \"%s\" lost in writing", v.name.c_str(), path.c_str());
    }
    for (const auto& sub : a.subkeys) {
        const win::RegKey* s = b.FindSubKey(sub->name);
        if (!s) zt_fuzz::Fail("registry store: key \"%s\\%s\" lost in writing", path.c_str(), sub->name.c_str());
        ExpectContained(*sub, *s, path + "\\" + sub->name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    win::RegKey tree;
    std::string error;
    if (!win::ParseStore(text, tree, error)) {
        if (error.empty()) zt_fuzz::Fail("registry store: refused without a reason");
        return 0;
    }
    const std::string written = win::FormatStore(tree);
    win::RegKey again;
    if (!win::ParseStore(written, again, error))
        zt_fuzz::Fail("registry store: its own text is refused: %s", error.c_str());
    if (win::FormatStore(again) != written) zt_fuzz::Fail("registry store: writing twice gives another text");
    ExpectContained(tree, again, "");
    ExpectContained(again, tree, "");
    return 0;
}
