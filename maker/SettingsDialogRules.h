// The settings dialog's rules that need no window: which values the dialog shows for a
// settings list, what its Ok refuses, the lines it writes, the start page's "http://" rule,
// which picture names of a document may be used, and the name under which a chosen picture
// joins the work folder.
#pragma once
#include "common/UMain_Settings.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <string>

namespace maker {

// The picture slots: 1 logo, 2 splash, 3 icon.
inline constexpr int SlotCount = 3;

// What the dialog's fields hold.
struct TSettingsFields {
    std::string Logo, Splash, Icon;   // the slots' file names; empty: the slot holds no picture
    std::string Url;                  // the start-page field
    bool Local = false;               // "Local HTML file" selected; else "Hyperlink"
    std::string Width, Height, Title;
    bool Navigation = false;
    bool AddressBar = false;
    bool operator==(const TSettingsFields&) const = default;
};

// Whether a start page is a web address: it begins with "http://" or "https://", ignoring
// ASCII case.
bool IsWebAddress(const std::string& Text);

// The fields an opening shows for a settings list: the values of the keys as they stand (a
// picture name is not checked here), the start page or "http://" when there is none, "Local
// HTML file" for a start page that is no web address, and each switch on when a line begins
// with its word, ignoring case.
TSettingsFields ReadSettingsFields(const TUSettings& Settings);

// The start-page field as Ok leaves it: with "Hyperlink" selected a text that is no web
// address gets "http://" in front; an empty field, one holding only "http://" (any case) and
// a local file stay as they are.
std::string PrefixedStart(const std::string& Url, bool Local);

// What Ok refuses, as the author is told it; empty when the fields may be written. A title,
// start page, width or height holding a control character would add a line of its own to the
// settings list or cut the value and the lines after it short (a NUL): refused with the entry
// dialog's message, as that dialog refuses such a title or target.
std::string SettingsFieldsError(const TSettingsFields& Fields);

// The lines Ok writes, in their order, each only under its condition: "Logo=", "Splash=",
// "Icon=" for a slot with a name, "Start=" (the prefixed field) unless the field is empty or
// only "http://", "Width=", "Height=", "Title=" when not empty, then the bare switches
// "Navigation" and "AddressBar". Texts are written as they stand.
rtl::TStringList SettingsLines(const TSettingsFields& Fields);

// Whether a picture name of a settings list may be used as a file of the work folder: a bare
// name, not empty, not "." or "..", with no '/' or '\' and no control character.
bool IsBarePictureName(const std::string& Name);

// The file-name part of a path (after its last '/').
std::string FileNamePart(const std::string& Path);

// The name under which a chosen picture is copied into the work folder: the chosen name, else
// its base + "(2)" + its extension, "(3)", and on until a name is not Taken. Characters a
// pack cannot store in a name ('\' and control characters) become '_', and a name longer
// than a pack item holds is shortened before the extension (never inside a UTF-8 character),
// so that the document can be saved.
std::string PictureCopyName(const std::string& ChosenName, const std::function<bool(const std::string&)>& Taken);

// The problem with a picture of the work folder as the author is told it: its name as the
// document names it, ": " and the error's text, in which the work folder's path is left out
// ("logo.jpg: Cannot open file logo.jpg").
std::string PictureProblem(const std::string& Name, const std::string& Error, const std::string& WorkDir);

} // namespace maker
