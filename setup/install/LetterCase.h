// Whether the file system of the installation folder tells apart names that differ only in
// letter case. Install's archive checks compare places by the target's rule, so that the file
// system makes no clash of names that the checks let through, and a target that keeps letter
// cases apart still takes "x" beside "X".
//
// The rule: a target ignores letter case when the nearest existing folder of its path lies on
// a file system that folds case in every folder (FAT: vfat and msdos, exFAT, HFS, HFS+), or
// carries the case-folding attribute (ext4, f2fs and others with per-folder folding; the
// folders made below it inherit it). Both are read with statfs and FS_IOC_GETFLAGS, without
// writing anything. Names are then compared without regard to ASCII case, as the programs
// compare names. A file system whose kind cannot be read counts as ignoring case: the checks
// then refuse more, never less.
#pragma once
#include <functional>
#include <string>

// The rule for a file system of the given statfs magic, whose folder carries the case-folding
// attribute or not.
bool FileSystemIgnoresCase(unsigned long Magic, bool CaseFoldingFolder);
// The rule for the target Path (which need not exist yet).
bool TargetIgnoresCase(const std::string& Path);
// Replaces the target's rule (tests); an empty function restores the real one.
using TIgnoresCaseFn = std::function<bool(const std::string& Path)>;
TIgnoresCaseFn SetIgnoresCaseFunction(TIgnoresCaseFn Fn);

// A place as the rule compares it: as it stands, or with its ASCII letters lowered when the
// target ignores letter case. Two places are one when their keys are equal.
std::string PlaceKey(const std::string& Place, bool IgnoreCase);
