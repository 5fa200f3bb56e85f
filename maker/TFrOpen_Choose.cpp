/*
 * Sets up the program's single file-open dialog to pick an HTML file below AppDir, shows it
 * modally and turns the accepted folder and name into a path relative to AppDir.
 */
#include "maker/TFrOpen_Choose.h"

#include "maker/OpenRules.h"
#include "maker/TFrOpen.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace maker {

std::optional<std::string> ChooseLocalFile(TFrOpen& FrOpen, const std::string& AppDir)
{
    FrOpen.CBDir->setEnabled(false);
    FrOpen.EMask->setEnabled(false);
    FrOpen.EMask->setText("*.htm");
    FrOpen.FRootDir = AppDir;
    FrOpen.FShowAnimation = true;
    ui::Dialogs().ShowModal(FrOpen);
    if (!FrOpen.FAccepted) return std::nullopt;
    return RelativeTarget(AppDir, FrOpen.FCurrentDir, FrOpen.FChosenName);
}

} // namespace maker
