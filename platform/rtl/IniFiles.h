// INI files: named sections of key=value lines, read whole, changed in memory and written
// back in one piece. Section and key names compare without regard to ASCII case.
#pragma once
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

// "Unable to write to %s"
class EIniFileException : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EIniFileException"; }
};

class TMemIniFile {
public:
    // Reads fileName when it exists (lines end at CR, LF or CR LF; blanks around names and
    // values are dropped; lines starting with ';' are comments).
    explicit TMemIniFile(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
    // A value cannot hold CR, LF or NUL, and a section or key name nothing of "[]=" at its
    // edges or a line break: such a write raises EIniFileException.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;
    std::vector<std::string> ReadSections() const;                           // in file order
    std::vector<std::string> ReadSection(const std::string& section) const;  // its key names
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& ident);
    // Writes the file (temporary file and rename), lines ended by CR LF; EIniFileException
    // "Unable to write to <file>" when it cannot.
    void UpdateFile() const;

private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* Find(const std::string& section) const;
    Section* Find(const std::string& section);

    std::string fileName_;
    std::vector<Section> sections_;
};

} // namespace rtl
