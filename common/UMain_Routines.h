// The class-level routines of the utility object, one base per topic. They use no field of
// the object, so programs call them as TUMain::Name (...) before any instance exists.
#pragma once
#include "common/UMain_Files.h"
#include "common/UMain_Messages.h"
#include "common/UMain_Lists.h"
#include "common/UMain_Scrambler.h"
#include "common/UMain_Shell.h"
#include "common/UMain_Strings.h"
#include "common/UMain_Time.h"
