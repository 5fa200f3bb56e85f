// The Qt backend of the dialogs interface: real message boxes, input box, file and folder
// pickers with English button texts whatever the desktop's language.
#include "platform/ui/Dialogs.h"

#include "platform/ui/QtText.h"

#include "platform/rtl/Installable.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

namespace ui {

namespace {

QWidget* ActiveParent() { return QApplication::activeWindow(); }

// The patterns of a filter as one blank-separated list ("*.jpg;*.jpeg" and "*.jpg *.jpeg" alike).
QString PatternList(QString patterns)
{
    return patterns.replace(';', ' ').simplified();
}

// What the dialog's type box shows for a filter: the description as it stands when it ends with
// its own patterns in parentheses ("All (*.jpg;*.jpeg;*.bmp)"), else the description followed
// by them.
QString ShownFilter(const FileFilter& f)
{
    const QString description = QStr(f.description).simplified();
    const QString patterns = PatternList(QStr(f.patterns));
    const qsizetype open = description.lastIndexOf('(');
    if (open >= 0 && description.endsWith(')') &&
        PatternList(description.mid(open + 1, description.size() - open - 2)) == patterns)
        return description;
    return description + " (" + patterns + ")";
}

// The dialog's filters: each the shown text followed by the patterns the dialog filters by.
// The dialog hides that last part (HideNameFilterDetails), so the type box shows the text alone.
QString FilterText(const std::vector<FileFilter>& filters)
{
    QStringList parts;
    for (const FileFilter& f : filters) parts << ShownFilter(f) + " (" + PatternList(QStr(f.patterns)) + ")";
    return parts.join(";;");
}

// Whether the selected (first) filter lets a file name pass, as the dialog's list filters:
// by its wildcards, letter case counting.
bool PassesFilter(const std::vector<FileFilter>& filters, const QString& name)
{
    if (filters.empty()) return true;
    const QString file = name.mid(name.lastIndexOf('/') + 1);
    for (const QString& pattern : PatternList(QStr(filters.front().patterns)).split(' ', Qt::SkipEmptyParts)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        if (re.match(file).hasMatch()) return true;
    }
    return false;
}

class QtDialogs : public IDialogs {
public:
    int MessageBox(const std::string& text, const std::string& caption, BoxIcon icon, BoxButtons buttons,
                   int defaultButton = 0) override
    {
        QMessageBox box(ActiveParent());
        box.setWindowTitle(QStr(caption));
        // Texts are shown as they stand: a file name holding "<b>" is no markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(QStr(text));
        switch (icon) {
        case BoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
        case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case BoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
        }
        struct Choice { const char* text; int result; };
        std::vector<Choice> choices;
        int escape = mrCancel;
        switch (buttons) {
        case BoxButtons::OK: choices = {{"OK", mrOK}}; escape = mrOK; break;
        case BoxButtons::OKCancel: choices = {{"OK", mrOK}, {"Cancel", mrCancel}}; break;
        case BoxButtons::YesNo: choices = {{"&Yes", mrYes}, {"&No", mrNo}}; escape = mrNo; break;
        case BoxButtons::YesNoCancel: choices = {{"&Yes", mrYes}, {"&No", mrNo}, {"Cancel", mrCancel}}; break;
        }
        // The buttons stand in the order given on every desktop. A button box orders buttons
        // of different roles the way the desktop's style says (GNOME puts Yes last), but keeps
        // the buttons of one role in the order they were added.
        std::vector<QPushButton*> added;
        QAbstractButton* escapeButton = nullptr;
        const int enter = EnterButton(buttons, defaultButton);
        for (const Choice& c : choices) {
            QPushButton* b = box.addButton(c.text, QMessageBox::ActionRole);
            added.push_back(b);
            if (c.result == escape) escapeButton = b;
            if (c.result == enter) box.setDefaultButton(b);
        }
        box.setEscapeButton(escapeButton);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (size_t i = 0; i < choices.size(); ++i)
            if (clicked == added[i]) return choices[i].result;
        return escape;
    }

    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool masked) override
    {
        QInputDialog dlg(ActiveParent());
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setWindowTitle(QStr(caption));
        dlg.setLabelText(QStr(prompt));
        dlg.setTextValue(QStr(value));
        dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        dlg.setOkButtonText("OK");
        dlg.setCancelButtonText("Cancel");
        if (dlg.exec() != QDialog::Accepted) return false;
        value = StdStr(dlg.textValue());
        return true;
    }

    bool PickFile(bool save, const std::string& caption, const std::vector<FileFilter>& filters,
                  const std::string& initialDir, std::string& fileName)
    {
        QFileDialog dlg(ActiveParent(), QStr(caption), QStr(initialDir), FilterText(filters));
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setOption(QFileDialog::HideNameFilterDetails, true);
        // Replacing an existing file is the caller's decision.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        dlg.setLabelText(QFileDialog::Accept, save ? "&Save" : "&Open");
        dlg.setLabelText(QFileDialog::Reject, "Cancel");
        // A given name is selected only when the filter shows its file: selecting a file the
        // filter hides would put it into the list among the files of the filter.
        if (!fileName.empty() && PassesFilter(filters, QStr(fileName))) dlg.selectFile(QStr(fileName));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        fileName = StdStr(dlg.selectedFiles().front());
        return true;
    }

    bool OpenFile(const std::string& caption, const std::vector<FileFilter>& filters, const std::string& initialDir,
                  std::string& fileName) override
    {
        return PickFile(false, caption, filters, initialDir, fileName);
    }

    bool SaveFile(const std::string& caption, const std::vector<FileFilter>& filters, const std::string& initialDir,
                  std::string& fileName) override
    {
        return PickFile(true, caption, filters, initialDir, fileName);
    }

    bool SelectFolder(const std::string& caption, std::string& dir) override
    {
        QFileDialog dlg(ActiveParent(), QStr(caption), QStr(dir));
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setLabelText(QFileDialog::Accept, "OK");
        dlg.setLabelText(QFileDialog::Reject, "Cancel");
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        dir = StdStr(dlg.selectedFiles().front());
        return true;
    }

    int ShowModal(QDialog& form) override { return form.exec(); }
};

} // namespace

int EnterButton(BoxButtons buttons, int defaultButton)
{
    switch (buttons) {
    case BoxButtons::OK: return mrOK;
    case BoxButtons::OKCancel: return defaultButton == mrCancel ? mrCancel : mrOK;
    case BoxButtons::YesNo: return defaultButton == mrNo ? mrNo : mrYes;
    case BoxButtons::YesNoCancel: return defaultButton == mrNo || defaultButton == mrCancel ? defaultButton : mrYes;
    }
    return mrOK;
}

IDialogs& Dialogs() { return rtl::TInstallable<IDialogs, QtDialogs>::Get(); }

IDialogs* SetDialogs(IDialogs* dialogs) { return rtl::TInstallable<IDialogs, QtDialogs>::Set(dialogs); }

} // namespace ui
