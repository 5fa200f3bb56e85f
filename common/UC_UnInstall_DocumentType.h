// The document type that ZTMaker registers at every start (".ztb" as "ZT_Maker") names the
// ZTMaker it starts. Uninstall takes the type away with the installation that holds that
// program, and leaves it when it names another copy.
#pragma once
#include <string>

class TUninstallScope;

inline constexpr const char* DocumentTypeExtension = ".ztb";
inline constexpr const char* DocumentTypeName = "ZT_Maker";

// Whether the program that the type's command starts lies inside Scope's installation
// folder. Decided while that folder is still there; false when the type cannot be read.
bool DocumentTypeOfInstallation(const TUninstallScope& Scope);
// Takes away what ZTMaker registered for the type: the name of the type in ".ztb", the type's
// command and icon, and the desktop's files for them; what others added stays.
void RemoveDocumentType();
