// The utility object's string and key-name routines.
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TUStrings {
};
