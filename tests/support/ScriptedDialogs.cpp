/*
 * ScriptedDialogs puts itself in place of the dialog service while it lives and puts the previous
 * service back when destroyed. Tests queue answers through the chained builder methods. Each
 * dialog the code under test opens is recorded, then Take hands it the front answer when its kind
 * matches. On a mismatch or an empty queue a failure is added and the dialog gets a refusing
 * result. Answers still queued at destruction fail the test too.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace zt_test {

const char* DialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::InputQuery: return "input box";
    case DialogKind::OpenFile: return "open-file picker";
    case DialogKind::SaveFile: return "save-file picker";
    case DialogKind::SelectFolder: return "folder picker";
    case DialogKind::ShowModal: return "modal form";
    }
    // Reached only for a value outside the enum's cases.
    return "?";
}

ScriptedDialogs::ScriptedDialogs() { previous_ = ui::SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    ui::SetDialogs(previous_);
    // Leftover answers mean fewer dialogs were opened than scripted; only the first leftover's
    // kind is named.
    if (!script_.empty())
        ADD_FAILURE() << script_.size() << " scripted answer(s) not used; the next one was for a "
                      << DialogKindName(script_.front().kind);
}

ScriptedDialogs& ScriptedDialogs::Box(int result)
{
    script_.push_back({DialogKind::MessageBox, result, false, "", {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Enter()
{
    // The trailing true marks the answer as pressing Enter: MessageBox then returns the box's
    // default button instead of result.
    script_.push_back({DialogKind::MessageBox, 0, false, "", {}, true});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Input(bool ok, const std::string& value)
{
    script_.push_back({DialogKind::InputQuery, 0, ok, value, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::OpenFile(bool ok, const std::string& fileName)
{
    script_.push_back({DialogKind::OpenFile, 0, ok, fileName, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::SaveFile(bool ok, const std::string& fileName)
{
    script_.push_back({DialogKind::SaveFile, 0, ok, fileName, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Folder(bool ok, const std::string& dir)
{
    script_.push_back({DialogKind::SelectFolder, 0, ok, dir, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Modal(std::function<int(QDialog&)> answer)
{
    script_.push_back({DialogKind::ShowModal, 0, false, "", std::move(answer)});
    return *this;
}

bool ScriptedDialogs::Take(DialogKind kind, const AskedDialog& asked, Answer& out)
{
    // Recorded before the check, so even an unexpected dialog shows in the asked list.
    asked_.push_back(asked);
    if (script_.empty() || script_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << DialogKindName(kind) << " \"" << asked.caption << "\": \"" << asked.text << "\""
                      << (script_.empty() ? std::string(" (no answer scripted)")
                                          : std::string(" (next answer is for a ") + DialogKindName(script_.front().kind) + ")");
        if (!script_.empty()) script_.pop_front();   // the script is off track: report it once
        return false;
    }
    out = std::move(script_.front());
    script_.pop_front();
    return true;
}

int ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption, ui::BoxIcon icon, ui::BoxButtons buttons,
                                int defaultButton)
{
    AskedDialog a;
    a.kind = DialogKind::MessageBox;
    a.text = text;
    a.caption = caption;
    a.icon = icon;
    a.buttons = buttons;
    // Stored so tests can check it, and so an Enter answer returns exactly this button.
    a.defaultButton = ui::EnterButton(buttons, defaultButton);
    Answer ans;
    // An unscripted box is dismissed: OK boxes give mrOK, Yes/No boxes mrNo, any other buttons
    // mrCancel.
    if (!Take(a.kind, a, ans)) return buttons == ui::BoxButtons::OK ? ui::mrOK : buttons == ui::BoxButtons::YesNo ? ui::mrNo : ui::mrCancel;
    return ans.enter ? a.defaultButton : ans.result;
}

bool ScriptedDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool masked)
{
    AskedDialog a;
    a.kind = DialogKind::InputQuery;
    a.caption = caption;
    a.text = prompt;
    a.value = value;
    a.masked = masked;
    Answer ans;
    // A refused input leaves value as the caller passed it; Input(false, "x") returns false and
    // ignores "x".
    if (!Take(a.kind, a, ans) || !ans.ok) return false;
    value = ans.value;
    return true;
}

namespace {
// Fills what the open and save pickers share; the offered file name goes in value.
AskedDialog Picker(DialogKind kind, const std::string& caption, const std::vector<ui::FileFilter>& filters,
                   const std::string& initialDir, const std::string& fileName)
{
    AskedDialog a;
    a.kind = kind;
    a.caption = caption;
    a.filters = filters;
    a.initialDir = initialDir;
    a.value = fileName;
    return a;
}
} // namespace

bool ScriptedDialogs::OpenFile(const std::string& caption, const std::vector<ui::FileFilter>& filters,
                               const std::string& initialDir, std::string& fileName)
{
    Answer ans;
    if (!Take(DialogKind::OpenFile, Picker(DialogKind::OpenFile, caption, filters, initialDir, fileName), ans) || !ans.ok)
        return false;
    fileName = ans.value;
    return true;
}

bool ScriptedDialogs::SaveFile(const std::string& caption, const std::vector<ui::FileFilter>& filters,
                               const std::string& initialDir, std::string& fileName)
{
    Answer ans;
    if (!Take(DialogKind::SaveFile, Picker(DialogKind::SaveFile, caption, filters, initialDir, fileName), ans) || !ans.ok)
        return false;
    fileName = ans.value;
    return true;
}

bool ScriptedDialogs::SelectFolder(const std::string& caption, std::string& dir)
{
    AskedDialog a;
    a.kind = DialogKind::SelectFolder;
    a.caption = caption;
    a.value = dir;
    Answer ans;
    if (!Take(a.kind, a, ans) || !ans.ok) return false;
    dir = ans.value;
    return true;
}

int ScriptedDialogs::ShowModal(QDialog& form)
{
    AskedDialog a;
    a.kind = DialogKind::ShowModal;
    // The form's title and size are recorded for tests to check.
    a.caption = form.windowTitle().toStdString();
    a.formWidth = form.width();
    a.formHeight = form.height();
    Answer ans;
    // An unscripted form is rejected; a Modal answer without a function accepts it, and one with a
    // function may fill the form before returning its result.
    if (!Take(a.kind, a, ans)) return QDialog::Rejected;
    return ans.modal ? ans.modal(form) : QDialog::Accepted;
}

} // namespace zt_test
