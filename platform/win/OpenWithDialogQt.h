// The open-with dialog: the applications that can open a file, one of which the user picks
// to open it with.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "platform/win/Shell.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;

namespace win {

class TOpenWithDialog : public QDialog {
    Q_OBJECT
public:
    TOpenWithDialog(const std::string& path, std::vector<AppInfo> apps, QWidget* parent = nullptr);

    QLabel* LabelFile;
    QListWidget* ListApps;
    QDialogButtonBox* Buttons;

    // The application selected, or nullptr.
    const AppInfo* Chosen() const;
    const std::vector<AppInfo>& Apps() const { return apps_; }

private:
    std::vector<AppInfo> apps_;
};

// Shows the dialog for path (through the dialogs interface) and starts the chosen
// application with path as its argument. True when one was started.
bool ShowOpenWithDialog(const std::string& path);

} // namespace win
