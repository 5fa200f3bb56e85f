// Every modal thing a user answers goes through one replaceable dialogs interface: message
// boxes, the input box, file and folder pickers, modal forms. The Qt backend shows real
// dialogs; tests install a scripted backend that answers in order.
#pragma once
#include <string>
#include <vector>

class QDialog;

namespace ui {

enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxButtons { OK, OKCancel, YesNo, YesNoCancel };

// Answers, as the platform's result codes.
enum BoxResult : int { mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct FileFilter {
    std::string description;   // "HTML files"
    std::string patterns;      // "*.htm;*.html"
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // A message box; returns the code of the button pressed (Esc or the close button give
    // No in a Yes/No box and Cancel in boxes that have Cancel; OK in an OK box). Enter presses
    // the default button: the one whose code is defaultButton, the first when it names none.
    virtual int MessageBox(const std::string& text, const std::string& caption, BoxIcon icon, BoxButtons buttons,
                           int defaultButton = 0) = 0;
    // The input box; True with the typed value on OK. masked hides what is typed.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool masked) = 0;
    // File pickers; True with the chosen path.
    virtual bool OpenFile(const std::string& caption, const std::vector<FileFilter>& filters,
                          const std::string& initialDir, std::string& fileName) = 0;
    virtual bool SaveFile(const std::string& caption, const std::vector<FileFilter>& filters,
                          const std::string& initialDir, std::string& fileName) = 0;
    // Folder picker; True with the chosen folder.
    virtual bool SelectFolder(const std::string& caption, std::string& dir) = 0;
    // Shows a form modally and returns its result code.
    virtual int ShowModal(QDialog& form) = 0;
};

// The code of the button that Enter presses in a box with these buttons: defaultButton when the
// box has a button of that code, else its first button.
int EnterButton(BoxButtons buttons, int defaultButton);

// The installed backend (the Qt one unless another was installed).
IDialogs& Dialogs();
// Installs a backend, not owned; nullptr restores the Qt backend. Returns the previous one.
IDialogs* SetDialogs(IDialogs* dialogs);

} // namespace ui
