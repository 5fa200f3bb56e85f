// The running processes, from the process file system.
#pragma once
#include <string>
#include <vector>

namespace win {

// The program name of every process under procRoot, in the order of their ids: the file
// name of the program the process runs (its "exe" link), or its short name ("comm") when
// that cannot be read. A program that runs twice gives two names.
std::vector<std::string> RunningProcessNames(const std::string& procRoot = "/proc");

} // namespace win
