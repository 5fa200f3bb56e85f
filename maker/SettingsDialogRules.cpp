/*
 * Reads a settings list into the dialog's fields and writes them back as lines, and picks the
 * names of pictures copied into the work folder. ReadSettingsFields fills the fields.
 * SettingsFieldsError checks them at Ok. SettingsLines writes them, passing the start page through
 * PrefixedStart. IsWebAddress decides both the Local choice on reading and whether a prefix is
 * needed on writing. PictureCopyName replaces bad characters using Unstorable, shortens the name
 * with Fitted, and counts up until the Taken callback frees a name that IsBarePictureName accepts;
 * none of these functions keep state.
 */
#include "maker/SettingsDialogRules.h"

#include "common/UC_RscPack.h"
#include "maker/MenuResultRules.h"
#include "platform/rtl/Text.h"

namespace maker {

namespace {

constexpr const char* kHttp = "http://";
constexpr const char* kHttps = "https://";

// A control character, or a character a pack cannot hold in a name.
bool Unstorable(unsigned char c)
{
    // 0x7F counts with the controls below 0x20.
    return c < 0x20 || c == 0x7F || c == '\\';
}

// base + suffix + ext within what a pack item holds: base is shortened first; an extension
// that leaves no room counts as part of the base.
std::string Fitted(std::string base, const std::string& suffix, std::string ext)
{
    const size_t width = RscPackNameWidth;
    // With a width of 12, base "holiday", suffix "(2)" and ext ".jpeg" make 15 bytes; the suffix
    // and extension take 8, so the base is cut to 4 and the result is "holi(2).jpeg".
    if (base.size() + suffix.size() + ext.size() <= width) return base + suffix + ext;
    // When the suffix and extension alone exceed the width, the extension is cut together with the
    // base rather than kept whole.
    if (suffix.size() + ext.size() > width) {
        base += ext;
        ext.clear();
    }
    return rtl::CutUtf8(base, width - suffix.size() - ext.size()) + suffix + ext;
}

} // namespace

bool IsWebAddress(const std::string& Text)
{
    return rtl::StartsText(kHttp, Text) || rtl::StartsText(kHttps, Text);
}

TSettingsFields ReadSettingsFields(const TUSettings& Settings)
{
    TSettingsFields f;
    f.Url = Settings.GetRec("Start");
    if (f.Url.empty()) f.Url = kHttp;
    f.Local = !IsWebAddress(f.Url);
    f.Logo = Settings.GetRec("Logo");
    f.Splash = Settings.GetRec("Splash");
    f.Icon = Settings.GetRec("Icon");
    f.Navigation = TUSettings::IndexOfText(Settings.RecList, "Navigation", true) != -1;
    f.AddressBar = TUSettings::IndexOfText(Settings.RecList, "Addressbar", true) != -1;
    f.Title = Settings.GetRec("Title");
    f.Width = Settings.GetRec("Width");
    f.Height = Settings.GetRec("Height");
    return f;
}

std::string PrefixedStart(const std::string& Url, bool Local)
{
    if (Url.empty() || rtl::SameText(Url, kHttp) || Local || IsWebAddress(Url)) return Url;
    return kHttp + Url;
}

std::string SettingsFieldsError(const TSettingsFields& Fields)
{
    // Only these four texts are checked; picture names and switches are not, and every refusal
    // gives the same message.
    for (const std::string* text : {&Fields.Title, &Fields.Url, &Fields.Width, &Fields.Height})
        if (HasForbiddenChar(*text)) return BadCharMessage;
    return {};
}

rtl::TStringList SettingsLines(const TSettingsFields& Fields)
{
    rtl::TStringList lines;
    const auto value = [&lines](const char* key, const std::string& text) {
        if (!text.empty()) lines.Add(std::string(key) + "=" + text);
    };
    value("Logo", Fields.Logo);
    value("Splash", Fields.Splash);
    value("Icon", Fields.Icon);
    if (!rtl::SameText(Fields.Url, kHttp)) value("Start", PrefixedStart(Fields.Url, Fields.Local));
    value("Width", Fields.Width);
    value("Height", Fields.Height);
    value("Title", Fields.Title);
    if (Fields.Navigation) lines.Add("Navigation");
    if (Fields.AddressBar) lines.Add("AddressBar");
    return lines;
}

bool IsBarePictureName(const std::string& Name)
{
    if (Name.empty() || Name == "." || Name == "..") return false;
    for (unsigned char c : Name)
        if (c == '/' || Unstorable(c)) return false;
    return true;
}

std::string FileNamePart(const std::string& Path)
{
    const auto slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string PictureCopyName(const std::string& ChosenName, const std::function<bool(const std::string&)>& Taken)
{
    std::string name = ChosenName;
    for (char& c : name)
        if (Unstorable(static_cast<unsigned char>(c))) c = '_';
    // The extension begins at the last dot, so "a.b.png" keeps ".png" and a name without a dot has
    // none.
    const auto dot = name.find_last_of('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    for (unsigned n = 1;; ++n) {
        const std::string candidate = Fitted(base, n == 1 ? std::string() : "(" + std::to_string(n) + ")", ext);
        // A chosen ".." splits into base "." and ext "."; the first candidate ".." is refused, and
        // the second is ".(2)." if it is not taken.
        if (IsBarePictureName(candidate) && !Taken(candidate)) return candidate;
    }
}

std::string PictureProblem(const std::string& Name, const std::string& Error, const std::string& WorkDir)
{
    std::string text = Error;
    // An empty WorkDir is skipped because find of an empty text matches at every position and
    // erases nothing, which would never end.
    if (!WorkDir.empty())
        for (size_t at = text.find(WorkDir); at != std::string::npos; at = text.find(WorkDir, at))
            text.erase(at, WorkDir.size());
    return Name + ": " + text;
}

} // namespace maker
