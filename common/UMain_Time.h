// The utility object's time, date and coordinate routines.
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TUTime {
};
