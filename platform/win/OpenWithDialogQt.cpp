/*
 * Lets the user pick which application opens one file, then starts that application. The dialog
 * keeps its own copy of the application list and adds one row per entry in the same order, so a
 * row number indexes that copy directly. ShowOpenWithDialog looks up the file's MIME type, fetches
 * the matching applications, shows the dialog through the dialogs interface and, after OK, starts
 * the chosen one with the path.
 */
#include "platform/win/OpenWithDialogQt.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/QtText.h"

namespace win {

TOpenWithDialog::TOpenWithDialog(const std::string& path, std::vector<AppInfo> apps, QWidget* parent)
    : QDialog(parent), apps_(std::move(apps))
{
    setObjectName("OpenWithDialog");
    setWindowTitle("Open With");
    QString name = QFileInfo(ui::QStr(path)).fileName();
    LabelFile = new QLabel(apps_.empty() ? QString("No program is known that can open \"%1\".").arg(name)
                                         : QString("Choose the program you want to use to open \"%1\":").arg(name),
                           this);
    LabelFile->setObjectName("LabelFile");
    LabelFile->setWordWrap(true);
    ListApps = new QListWidget(this);
    ListApps->setObjectName("ListApps");
    ListApps->setIconSize(QSize(24, 24));
    for (const auto& app : apps_) {
        // An icon value starting with '/' is loaded as a file. Anything else, including an empty
        // value, is looked up as a theme icon name.
        QIcon icon = !app.icon.empty() && app.icon[0] == '/' ? QIcon(ui::QStr(app.icon)) : QIcon::fromTheme(ui::QStr(app.icon));
        auto* item = new QListWidgetItem(icon, ui::QStr(app.name), ListApps);
        // Applications flagged as handling this type are shown in bold.
        if (app.handlesType) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    }
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName("Buttons");
    // OK stays disabled until a row is current, which the handler below checks with row >= 0.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelFile);
    layout->addWidget(ListApps);
    layout->addWidget(Buttons);
    resize(420, 360);

    connect(ListApps, &QListWidget::currentRowChanged, this,
            ui::Guarded(this, [this](int row) { Buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); }));
    // Double-clicking a row accepts the dialog, as OK does.
    connect(ListApps, &QListWidget::itemDoubleClicked, this, ui::Guarded(this, [this] { accept(); }));
    connect(Buttons, &QDialogButtonBox::accepted, this, ui::Guarded(this, [this] { accept(); }));
    connect(Buttons, &QDialogButtonBox::rejected, this, ui::Guarded(this, [this] { reject(); }));
}

const AppInfo* TOpenWithDialog::Chosen() const
{
    int row = ListApps->currentRow();
    // A row outside the copied list gives nullptr instead of an out-of-range index.
    if (row < 0 || row >= static_cast<int>(apps_.size())) return nullptr;
    return &apps_[static_cast<size_t>(row)];
}

bool ShowOpenWithDialog(const std::string& path)
{
    TOpenWithDialog dialog(path, ApplicationsFor(FileMimeType(path)));
    if (ui::Dialogs().ShowModal(dialog) != ui::mrOK) return false;
    const AppInfo* app = dialog.Chosen();
    // False both when nothing is selected and when the start fails.
    return app && StartApplication(*app, path);
}

} // namespace win
