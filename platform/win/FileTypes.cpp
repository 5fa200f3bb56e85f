/*
 * Mirrors a document type from the registry store into freedesktop files under XDG_DATA_HOME, and
 * removes them again. SyncDesktopFileType reads the type's extensions, its command and its icon
 * through TRegistry. It then writes an icon copy, one MIME package per extension and an
 * application entry, each through WriteIfChanged. The database tools run through the installed
 * launcher only when a package or the entry was actually written. UnregisterFileType deletes just
 * the registry values a registration sets, prunes keys left empty, deletes the files and updates a
 * database only when one of its files went.
 */
#include "platform/win/FileTypes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/FolderSearch.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Text.h"
#include "platform/win/DesktopEntry.h"
#include "platform/win/Launcher.h"
#include "platform/win/Registry.h"
#include "platform/win/SpecialFolders.h"

namespace win {

namespace {

// Every character other than a letter, digit, '_', '-' or '.' becomes '-', and leading dots are
// stripped, e.g. ".ZT Maker" -> "ZT-Maker". An empty or all-dot input gives "type".
std::string SafeName(const std::string& s)
{
    std::string out;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        out += ok ? c : '-';
    }
    while (!out.empty() && out[0] == '.') out.erase(0, 1);
    return out.empty() ? "type" : out;
}

// Escapes the characters that would break the element text and the double-quoted attributes built
// below. Apostrophes are left, since no attribute here uses single quotes.
std::string XmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Creates every prefix that ends just before a '/', then the full path, e.g. "/a/b" tries "/a" and
// then "/a/b"; starting at index 1 skips the root. EEXIST also comes for an existing file, so the
// final check decides.
bool MakeDirs(const std::string& dir)
{
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return rtl::DirectoryExists(dir);
}

std::string ReadAll(const std::string& path)
{
    // A missing or unreadable file yields a fixed non-empty marker instead of empty text, so
    // writing empty content to a missing file is not skipped.
    if (!rtl::FileExists(path)) return std::string("\x01missing", 8);
    try {
        auto bytes = rtl::ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const rtl::Exception&) {
        return std::string("\x01missing", 8);
    }
}

// Writes content to path unless it holds it already; true when it wrote.
bool WriteIfChanged(const std::string& path, const std::string& content)
{
    if (ReadAll(path) == content) return false;
    size_t slash = path.find_last_of('/');
    // The parent folders are made first. If that fails, a create error is raised for path and
    // nothing is written.
    if (slash != std::string::npos && !MakeDirs(path.substr(0, slash))) rtl::RaiseCreateError(path);
    rtl::WriteFileAtomic(path, content.data(), content.size());
    return true;
}

std::string Extension(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // The dot must come after the last slash, so "/a.b/c" has no extension. The result is lower
    // case, e.g. "Icon.PNG" -> "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return rtl::LowerCase(path.substr(dot + 1));
}

// "path,0" -> "path"
std::string IconFile(const std::string& iconPath)
{
    size_t comma = iconPath.find_last_of(',');
    if (comma == std::string::npos) return iconPath;
    std::string idx = iconPath.substr(comma + 1);
    if (idx.empty()) return iconPath.substr(0, comma);
    // Only digits, optionally after one leading '-', count as an index: "p,-1" -> "p", "p," ->
    // "p", but "p,x" keeps its comma.
    for (size_t i = 0; i < idx.size(); ++i)
        if (!((idx[i] >= '0' && idx[i] <= '9') || (i == 0 && idx[i] == '-'))) return iconPath;
    return iconPath.substr(0, comma);
}

std::string FindIconImage(const std::string& file)
{
    std::string ext = Extension(file);
    // The file itself is used only when it is an existing png, svg or xpm. Otherwise file.png and
    // then file.svg are tried, and the result is empty when neither exists.
    if ((ext == "png" || ext == "svg" || ext == "xpm") && rtl::FileExists(file)) return file;
    for (const char* e : {".png", ".svg"})
        if (rtl::FileExists(file + e)) return file + e;
    return "";
}

std::string DefaultValue(TRegistry& reg, const std::string& key)
{
    // This leaves key open on reg, and UnregisterFileType relies on that when it calls DeleteValue
    // right after. The result is empty when the key is missing or its default value is not a
    // string.
    if (!reg.OpenKey(key, false)) return "";
    if (reg.GetDataType("") != TRegDataType::rdString) return "";
    return reg.ReadString("");
}

// The extension keys whose default value names typeName.
std::vector<std::string> TypeExtensions(TRegistry& reg, const std::string& typeName)
{
    // Closing first makes GetKeyNames list the root's keys. A key that is only "." is skipped by
    // the size check.
    reg.CloseKey();
    std::vector<std::string> exts;
    for (const auto& key : reg.GetKeyNames())
        if (key.size() > 1 && key[0] == '.' && rtl::SameText(DefaultValue(reg, "\\" + key), typeName)) exts.push_back(key);
    return exts;
}

std::string IconName(const std::string& typeName) { return "zentrel-" + rtl::LowerCase(SafeName(typeName)); }

std::string MimePackageFile(const std::string& dataHome, const std::string& ext)
{
    // substr(1) drops the first character, which callers pass as the dot: ".ZTB" gives a package
    // file ending in "ztb.xml".
    return dataHome + "/mime/packages/zentrel-" + rtl::LowerCase(SafeName(ext.substr(1))) + ".xml";
}

// Deletes key (a path from the root) and then each key above it while it holds neither a
// value nor a key.
void RemoveEmptyKeys(TRegistry& reg, std::string key)
{
    // Stops at the root, or at the first key that is missing or still holds a value or subkey.
    // After deleting "\\a\\b" it tries "\\a", and the erase then leaves an empty key, which ends
    // the loop.
    while (key.size() > 1 && reg.OpenKey(key, false) && reg.GetValueNames().empty() && reg.GetKeyNames().empty()) {
        reg.CloseKey();
        reg.DeleteKey(key);
        key.erase(key.rfind('\\'));
    }
    reg.CloseKey();
}

// Deletes a file of ours; true when it went.
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

} // namespace

std::string MimeTypeForExtension(const std::string& ext)
{
    // All leading dots are removed, so ".ztb", "ztb" and "..ztb" map to one MIME type.
    std::string e = ext;
    while (!e.empty() && e[0] == '.') e.erase(0, 1);
    return "application/x-zentrel-" + rtl::LowerCase(SafeName(e));
}

std::string DesktopIdForType(const std::string& typeName) { return "zentrel-" + SafeName(typeName) + ".desktop"; }

bool SplitRegisteredCommand(const std::string& command, std::vector<std::string>& argv)
{
    argv.clear();
    std::string cmd = command;
    while (!cmd.empty() && (cmd.back() == ' ' || cmd.back() == '\t')) cmd.pop_back();
    size_t start = cmd.find_first_not_of(" \t");
    // An empty or all-blank command counts as success with no arguments.
    if (start == std::string::npos) return true;
    cmd = cmd.substr(start);
    std::string rest;
    if (cmd[0] == '"') {
        // A quoted program runs to the next quote, with no escapes. Whatever follows the quote is
        // split further down.
        size_t close = cmd.find('"', 1);
        if (close == std::string::npos) return false;
        argv.push_back(cmd.substr(1, close - 1));
        rest = cmd.substr(close + 1);
    } else {
        // The longest part up to a blank that names an existing file is the program.
        std::vector<size_t> ends{cmd.size()};
        // Candidate ends are tried longest first: the whole command, then each blank from the
        // right. For "/opt/my app/Z %1" that is the whole text, then "/opt/my app/Z", then
        // "/opt/my".
        for (size_t i = cmd.size(); i-- > 0;)
            if (cmd[i] == ' ') ends.push_back(i);
        size_t cut = std::string::npos;
        for (size_t e : ends) {
            if (e > 0 && rtl::FileExists(cmd.substr(0, e))) {
                cut = e;
                break;
            }
        }
        // Reached only when no prefix exists as a file. A trailing %1, quoted or not, then marks
        // where the program ends, so a program path with blanks still comes out whole.
        for (const char* tail : {" \"%1\"", " %1"}) {
            if (cut != std::string::npos) break;
            std::string t = tail;
            if (cmd.size() > t.size() && cmd.compare(cmd.size() - t.size(), t.size(), t) == 0) {
                cut = cmd.size() - t.size();
                break;
            }
        }
        // As a last resort the program ends at the first blank or tab. With neither, npos keeps
        // the whole command as the program.
        if (cut == std::string::npos) cut = cmd.find_first_of(" \t");
        std::string program = cmd.substr(0, cut);
        while (!program.empty() && program.back() == ' ') program.pop_back();
        argv.push_back(program);
        rest = cut == std::string::npos ? "" : cmd.substr(cut);
    }
    std::string cur;
    bool inArg = false, quoted = false;
    // Quotes toggle grouping and are dropped. A quote also starts an argument, so "" alone yields
    // an empty argument.
    for (char c : rest) {
        if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) argv.push_back(cur);
            cur.clear();
            inArg = false;
        } else {
            cur += c;
            inArg = true;
        }
    }
    if (quoted) return false;
    if (inArg) argv.push_back(cur);
    return true;
}

std::string QuoteRegisteredCommand(const std::string& command)
{
    std::vector<std::string> argv;
    if (!SplitRegisteredCommand(command, argv) || argv.empty()) return command;
    std::string out;
    for (const auto& a : argv) {
        if (a.find('"') != std::string::npos) return command;   // cannot be quoted
        if (!out.empty()) out += ' ';
        // Every argument is quoted, including ones without blanks, as in "\"%1\"".
        out += "\"" + a + "\"";
    }
    return out;
}

std::string RegisteredTypeCommand(const std::string& typeName)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    if (!reg.OpenKey("\\" + typeName + "\\shell", false)) return "";
    std::vector<std::string> verbs = reg.GetKeyNames();
    std::string verb;
    for (const auto& v : verbs)
        if (rtl::SameText(v, "open")) verb = v;
    // A verb equal to "open" in any case wins, the last one if several match. Otherwise the first
    // key listed is used.
    if (verb.empty() && !verbs.empty()) verb = verbs.front();
    return verb.empty() ? "" : DefaultValue(reg, "\\" + typeName + "\\shell\\" + verb + "\\command");
}

void SyncDesktopFileType(const std::string& typeName)
{
    const std::string dataHome = XdgDataHome();
    TRegistry reg(HKEY_CLASSES_ROOT);
    const std::vector<std::string> exts = TypeExtensions(reg, typeName);
    const std::string command = RegisteredTypeCommand(typeName);
    // The DefaultIcon value loses its ",index" suffix and is resolved to an image file. It is
    // empty when no such image exists.
    std::string iconSource = FindIconImage(IconFile(DefaultValue(reg, "\\" + typeName + "\\DefaultIcon")));

    const std::string iconName = IconName(typeName);
    std::string iconPath;
    if (!iconSource.empty()) {
        // The icon copy is named from the type and keeps the source image's extension, e.g.
        // ".svg".
        iconPath = dataHome + "/icons/" + iconName + "." + Extension(iconSource);
        auto bytes = rtl::ReadFileBytes(iconSource);
        WriteIfChanged(iconPath, std::string(bytes.begin(), bytes.end()));
    }

    bool mimeChanged = false;
    std::string mimeTypes;
    for (const auto& ext : exts) {
        std::string type = MimeTypeForExtension(ext);
        // Each extension's MIME type joins the entry's MimeType list, and each one ends with ';'.
        mimeTypes += type + ";";
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"" + type + "\">\n"
                          "    <comment>" + XmlEscape(typeName) + "</comment>\n";
        if (!iconPath.empty()) xml += "    <icon name=\"" + iconName + "\"/>\n";
        xml += "    <glob pattern=\"*" + XmlEscape(rtl::LowerCase(ext)) + "\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n";
        // |= makes any changed package count, so update-mime-database runs once for all of them.
        mimeChanged |= WriteIfChanged(MimePackageFile(dataHome, ext), xml);
    }

    bool desktopChanged = false;
    std::vector<std::string> argv;
    // No application entry is written without a command whose program part is non-empty. The MIME
    // packages above are written either way.
    if (!command.empty() && SplitRegisteredCommand(command, argv) && !argv.empty() && !argv[0].empty()) {
        std::vector<std::string> fixed;
        std::string codes;
        for (const auto& a : argv) {
            // A %1, %L or %l argument becomes the single field code %f, and the arguments before
            // it are kept. For "\"/opt/z\" -open \"%1\" -x" that gives fixed {"/opt/z", "-open"}
            // and codes "%f".
            if (a == "%1" || a == "%L" || a == "%l") codes = "%f";
            else if (codes.empty()) fixed.push_back(a);   // arguments after the file are dropped
        }
        // When there is no placeholder, the file is still passed, as %f appended at the end.
        if (codes.empty()) codes = "%f";
        std::vector<std::pair<std::string, std::string>> keys{
            {"Type", "Application"},
            {"Name", DesktopEscapeString(typeName)},
            {"Exec", DesktopExecValue(fixed, codes)},
            {"Terminal", "false"},
            {"NoDisplay", "true"},
        };
        if (!mimeTypes.empty()) keys.push_back({"MimeType", mimeTypes});
        if (!iconPath.empty()) keys.push_back({"Icon", DesktopEscapeString(iconPath)});
        desktopChanged = WriteIfChanged(dataHome + "/applications/" + DesktopIdForType(typeName), DesktopEntryText(keys));
    }

    // The exit code Run returns is not used.
    if (mimeChanged) Launcher().Run({"update-mime-database", dataHome + "/mime"}, nullptr);
    if (desktopChanged) Launcher().Run({"update-desktop-database", dataHome + "/applications"}, nullptr);
}

void UnregisterFileType(const std::string& ext, const std::string& typeName)
{
    const std::string dataHome = XdgDataHome();
    TRegistry reg(HKEY_CLASSES_ROOT);
    // The extension loses the name of the type; what others put under it stays.
    if (!ext.empty() && rtl::SameText(DefaultValue(reg, "\\" + ext), typeName)) {
        // DefaultValue just above left the extension's key open, so this call clears that key's
        // default value.
        reg.DeleteValue("");
        RemoveEmptyKeys(reg, "\\" + ext);
    }
    // The type loses the command of its "open" verb and its icon; verbs and values that others
    // added stay, with the keys that hold them.
    if (!typeName.empty()) {
        // Only these two keys are touched. Other verbs under shell stay as they are.
        for (const std::string& key : {"\\" + typeName + "\\shell\\open\\command", "\\" + typeName + "\\DefaultIcon"}) {
            if (!reg.OpenKey(key, false)) continue;
            reg.DeleteValue("");
            RemoveEmptyKeys(reg, key);
        }
    }

    // The && keeps RemoveFile from running when ext is empty. Each flag is true only when unlink
    // succeeded.
    const bool mimeChanged = !ext.empty() && RemoveFile(MimePackageFile(dataHome, ext));
    const bool desktopChanged = RemoveFile(dataHome + "/applications/" + DesktopIdForType(typeName));
    // Every format is tried because the icon copy kept its source's extension. A failed unlink is
    // ignored.
    for (const char* e : {".png", ".svg", ".xpm"}) RemoveFile(dataHome + "/icons/" + IconName(typeName) + e);

    if (mimeChanged) Launcher().Run({"update-mime-database", dataHome + "/mime"}, nullptr);
    if (desktopChanged) Launcher().Run({"update-desktop-database", dataHome + "/applications"}, nullptr);
}

} // namespace win
