// The one place where byte strings meet Qt text. Strings hold UTF-8; bytes that are not
// valid UTF-8 (documents made on a Windows-1252 system) are read as Windows-1252.
#pragma once
#include <QString>
#include <string>

namespace ui {

QString QStr(const std::string& s);
std::string StdStr(const QString& s);

} // namespace ui
