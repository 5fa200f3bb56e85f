// The browser's private work folder: one fresh folder per document load under the Windows
// folder's "Temp/ZentrelBrowser/", so that two running browsers never share one. It holds
// the unscrambled copy of the document and, below it, the unpacked files; Remove takes it
// away with everything in it.
#pragma once
#include <string>

namespace browser {

class TWorkFolder {
public:
    // Creates the folder under winDir + "/Temp/ZentrelBrowser/"; rtl::EPathError when it
    // cannot be created.
    explicit TWorkFolder(const std::string& winDir);
    ~TWorkFolder();  // Remove
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    // The folder itself, with a trailing separator.
    const std::string& Root() const { return root_; }
    // Where the pack is unpacked: Root() + "files/".
    std::string Files() const { return root_ + "files/"; }
    // Where the unscrambled copy of a document goes: Root() + its name + "_".
    std::string PackCopy(const std::string& documentPath) const;

    // Removes the folder and everything in it (links are removed, never followed), then the
    // shared "ZentrelBrowser" folder when no other browser uses it. Safe to call twice.
    void Remove();

private:
    std::string base_;
    std::string root_;
};

} // namespace browser
