/*
 * Decides whether the registered ".ztb" type starts a program inside this installation, and
 * unregisters the type.
 */
#include "common/UC_UnInstall_DocumentType.h"

#include "common/UC_UnInstall_Scope.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/FileTypes.h"

#include <vector>

bool DocumentTypeOfInstallation(const TUninstallScope& Scope)
{
    try {
        std::vector<std::string> argv;
        if (!win::SplitRegisteredCommand(win::RegisteredTypeCommand(DocumentTypeName), argv) || argv.empty())
            return false;
        const std::string program = Scope.FileToDelete(argv[0]);
        // An empty result means the scope refused the path; a launcher inside the installation
        // does not count as the program.
        return !program.empty() && !Scope.IsLauncher(program);
    } catch (const rtl::Exception&) {
        return false;   // a store that cannot be read names no program of ours
    }
}

void RemoveDocumentType() { win::UnregisterFileType(DocumentTypeExtension, DocumentTypeName); }
