// The one way core code shows a message box. The GUI programs install a sink that shows a
// real box; tests install one that records; the default writes to standard error.
#pragma once
#include <functional>
#include <string>

namespace rtl {

// Box types and buttons, as the platform's message box flags.
enum MsgFlags : unsigned {
    mbOK = 0x00,
    mbOKCancel = 0x01,
    mbYesNoCancel = 0x03,
    mbYesNo = 0x04,
    mbIconError = 0x10,
    mbIconQuestion = 0x20,
    mbIconWarning = 0x30,
    mbIconInformation = 0x40,
};

// Result codes.
enum MsgResult : int { idOK = 1, idCancel = 2, idYes = 6, idNo = 7 };

using MessageSinkFn = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Shows text in a box; returns the answer's code.
int ShowMessageBox(const std::string& text, const std::string& caption = "", unsigned flags = mbOK);

// Installs a sink and returns the one it replaces (an empty function restores the default).
MessageSinkFn SetMessageSink(MessageSinkFn sink);

} // namespace rtl
