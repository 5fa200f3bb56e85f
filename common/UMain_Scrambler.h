// The utility object's file scrambler (Encoding, CodeStream, DeCodeStream).
#pragma once

// Class-level routines: they use no field of the utility object and work without one.
struct TUScrambler {
};
