// The utility object's message boxes by kind word and the application exception handler.
#pragma once
#include <exception>
#include <string>

class QObject;

// Class-level routines: they use no field of the utility object and work without one.
//
// The kind word picks the box: lower-cased, it is looked up in "information", "error",
// "warning" and (only in the boxes with Yes and No) "confirmation"; the last of these that
// contains it gives the box type, none gives a plain box with the application's title.
struct TUMessages {
    // A plain box: the text, "OK", the application's title, no icon.
    static void ShowMsg(const std::string& text);
    // A box of the kind's type with "OK".
    static void Msg(const std::string& text, const std::string& kind);
    // A box of the kind's type with "&Yes" and "&No": 6 for Yes, 7 for No (also Esc and the
    // close button). Enter presses Yes, or No where defaultButton is 7 (a question before a
    // loss).
    static int MsgYesNo(const std::string& text, const std::string& kind, int defaultButton = 0);
    // The same with "Cancel" as well: 6, 7, or 2 for Cancel, Esc and the close button.
    static int MsgYesNoCancel(const std::string& text, const std::string& kind);
    // The application's handler of uncaught exceptions (install it with
    // ui::TApplication::SetOnException): shows every exception in an error box, its message
    // or, when that is empty, its class name. The program goes on after it.
    static void AppException(QObject* sender, const std::exception& e);
};
