// The utility object's shell, registry and system routines.
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TUShell {
};
