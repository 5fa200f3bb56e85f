// Writing freedesktop desktop entries (".desktop" launchers and application entries).
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace win {

// A value of type string or localestring: backslash, newline, tab and carriage return
// escaped, and a leading blank as "\s".
std::string DesktopEscapeString(const std::string& value);
// The reverse, for a value read from a file: \s, \n, \t, \r and \\ become the character
// they stand for; any other backslash, and one that ends the value, is kept as it stands.
std::string DesktopUnescapeString(const std::string& value);

// One argument of an Exec= line, before the string escaping: quoted when it holds a reserved
// character (inside the quotes '"', '`', '$' and '\' get a backslash), and every '%' doubled
// so that it is no field code.
std::string DesktopExecArg(const std::string& arg);

// The value of an Exec= key, escaped for the file: the arguments quoted as above, then
// fieldCodes (such as "%f") appended unquoted after a blank when not empty.
std::string DesktopExecValue(const std::vector<std::string>& argv, const std::string& fieldCodes = "");

// Splits an Exec= value (as written in the file) back into its arguments, undoing the string
// escaping and the quoting; field codes are kept as they are ("%f"), "%%" becomes "%".
// False when the quoting is broken.
bool DesktopSplitExec(const std::string& value, std::vector<std::string>& argv);

// The text of a desktop entry file: "[Desktop Entry]" and the given keys in order; the
// values are written as given (escape them with the functions above).
std::string DesktopEntryText(const std::vector<std::pair<std::string, std::string>>& keys);

} // namespace win
