// A dialogs backend for tests: it answers in the order the test scripted, records what each
// box asked, and fails the test on any box it did not expect. It installs itself while it
// lives and puts the previous backend back when it goes.
#pragma once
#include "platform/ui/Dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zt_test {

enum class DialogKind { MessageBox, InputQuery, OpenFile, SaveFile, SelectFolder, ShowModal };

// One box as it was asked.
struct AskedDialog {
    DialogKind kind = DialogKind::MessageBox;
    std::string text;        // message text, input prompt
    std::string caption;     // box caption, picker caption, form title
    ui::BoxIcon icon = ui::BoxIcon::None;
    ui::BoxButtons buttons = ui::BoxButtons::OK;
    int defaultButton = 0;   // message box: the code of the button Enter presses
    bool masked = false;
    std::string value;       // input box or picker: the value or file name it was given
    std::vector<ui::FileFilter> filters;
    std::string initialDir;
    int formWidth = 0;       // ShowModal: the form's client size when shown
    int formHeight = 0;
};

class ScriptedDialogs : public ui::IDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;   // fails the test when scripted answers were not used

    // Scripted answers, consumed in order; each names the kind of box it answers.
    ScriptedDialogs& Box(int result);
    // A message box answered by Enter: the code of its default button.
    ScriptedDialogs& Enter();
    ScriptedDialogs& Input(bool ok, const std::string& value = "");
    ScriptedDialogs& OpenFile(bool ok, const std::string& fileName = "");
    ScriptedDialogs& SaveFile(bool ok, const std::string& fileName = "");
    ScriptedDialogs& Folder(bool ok, const std::string& dir = "");
    // The form is handed to the function (it may look at it or press its buttons) and the
    // function's result is the form's result code.
    ScriptedDialogs& Modal(std::function<int(QDialog&)> answer);

    const std::vector<AskedDialog>& Asked() const { return asked_; }
    size_t Pending() const { return script_.size(); }

    int MessageBox(const std::string& text, const std::string& caption, ui::BoxIcon icon, ui::BoxButtons buttons,
                   int defaultButton = 0) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool masked) override;
    bool OpenFile(const std::string& caption, const std::vector<ui::FileFilter>& filters, const std::string& initialDir,
                  std::string& fileName) override;
    bool SaveFile(const std::string& caption, const std::vector<ui::FileFilter>& filters, const std::string& initialDir,
                  std::string& fileName) override;
    bool SelectFolder(const std::string& caption, std::string& dir) override;
    int ShowModal(QDialog& form) override;

private:
    struct Answer {
        DialogKind kind;
        int result = 0;
        bool ok = false;
        std::string value;
        std::function<int(QDialog&)> modal;
        bool enter = false;   // a message box: answered with its default button
    };
    // The next answer when it is of the given kind; otherwise a test failure and nothing.
    bool Take(DialogKind kind, const AskedDialog& asked, Answer& out);

    std::deque<Answer> script_;
    std::vector<AskedDialog> asked_;
    ui::IDialogs* previous_ = nullptr;
};

const char* DialogKindName(DialogKind kind);

} // namespace zt_test
