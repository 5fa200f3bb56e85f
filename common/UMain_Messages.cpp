/*
 * Implements the message boxes. Every box chosen by kind word goes through ShowBox, which resolves
 * the word to a caption and icon via TypeOfKind. ShowBox then hands text, caption, icon, buttons
 * and default button to the dialogs interface and returns its result. The confirmation type is
 * eligible only when the box has more than an OK button. ShowMsg and AppException bypass the
 * lookup.
 */
#include "common/UMain_Messages.h"

#include "platform/rtl/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

struct BoxType {
    const char* word;      // the type word the kind word is looked up in
    const char* caption;   // nullptr: the application's title
    ui::BoxIcon icon;
};

constexpr BoxType kPlain{nullptr, nullptr, ui::BoxIcon::None};
constexpr BoxType kTypes[] = {
    {"information", "Information", ui::BoxIcon::Information},
    {"error", "Error", ui::BoxIcon::Error},
    {"warning", "Warning", ui::BoxIcon::Warning},
    {"confirmation", "Confirm", ui::BoxIcon::Question},
};

// The last type word that contains the lower-cased kind word; an empty kind selects nothing.
const BoxType& TypeOfKind(const std::string& kind, bool withConfirmation)
{
    const BoxType* type = &kPlain;
    if (kind.empty()) return *type;
    std::string lowered = rtl::LowerCase(kind);
    // Every type is tried and a later match overwrites an earlier one. For example, "ion" occurs
    // in both "information" and "confirmation", so a Yes/No box gets Confirm while an OK box gets
    // Information.
    for (const BoxType& t : kTypes) {
        if (!withConfirmation && t.icon == ui::BoxIcon::Question) continue;
        if (std::string(t.word).find(lowered) != std::string::npos) type = &t;
    }
    return *type;
}

int ShowBox(const std::string& text, const std::string& kind, ui::BoxButtons buttons, int defaultButton = 0)
{
    // Any button set other than OK makes the confirmation type available.
    const BoxType& type = TypeOfKind(kind, buttons != ui::BoxButtons::OK);
    std::string caption = type.caption ? type.caption : ui::ApplicationTitle();
    // The dialogs interface's result is returned unchanged, such as 6, 7 or 2 for the Yes/No
    // boxes.
    return ui::Dialogs().MessageBox(text, caption, type.icon, buttons, defaultButton);
}

} // namespace

void TUMessages::ShowMsg(const std::string& text)
{
    ui::Dialogs().MessageBox(text, ui::ApplicationTitle(), ui::BoxIcon::None, ui::BoxButtons::OK);
}

void TUMessages::Msg(const std::string& text, const std::string& kind)
{
    ShowBox(text, kind, ui::BoxButtons::OK);
}

int TUMessages::MsgYesNo(const std::string& text, const std::string& kind, int defaultButton)
{
    return ShowBox(text, kind, ui::BoxButtons::YesNo, defaultButton);
}

int TUMessages::MsgYesNoCancel(const std::string& text, const std::string& kind)
{
    return ShowBox(text, kind, ui::BoxButtons::YesNoCancel);
}

void TUMessages::AppException(QObject*, const std::exception& e)
{
    ui::ShowExceptionBox(e);
}
