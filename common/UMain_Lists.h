// The utility object's folder listing, list-view, INI and text-file routines.
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TULists {
};
