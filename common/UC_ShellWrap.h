// Path routines shared by the programs: collecting a folder tree, joining a folder and a
// name, trimming characters. Real paths use the native separator PathDelim.
#pragma once
#include <string>
#include <string_view>

class THash;

inline constexpr char PathDelim = '/';

// Appends Dir, then every folder below it in pre-order, to Table: one entry per folder whose
// key is its own index as decimal text and whose value is the folder's path. Symbolic links
// to folders are not entered.
void AddDirTree(const std::string& Dir, THash& Table);
// The recursive part of AddDirTree: appends the sub-folders of Dir (and theirs) to Table.
void ScanSubDirs(const std::string& Dir, THash& Table);

// Dir and Name joined by exactly one PathDelim; one leading delimiter of Name and one
// trailing delimiter of the result are dropped.
std::string JoinPath(const std::string& Dir, const std::string& Name);

// S without the characters of Chars at its start (FromRight false) or its end (FromRight
// true); with All, without any character of Chars anywhere.
std::string TrimChars(std::string_view Chars, const std::string& S, bool FromRight, bool All);
