// The utility object's message boxes by kind word and the application exception handler.
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TUMessages {
};
