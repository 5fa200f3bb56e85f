// The utility object's file and folder routines.
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TUFiles {
};
