// The utility object's time, date and coordinate routines.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct TCoordPoint {
    uint16_t First = 0;
    uint16_t Second = 0;
};

// A fixed table of 360 points; entries 0 to Last are filled in the order they were added.
struct TCoordTable {
    static constexpr int Capacity = 360;
    std::array<TCoordPoint, Capacity> Points{};
    std::array<bool, Capacity> Marks{};   // True for each entry filled since the last reset
    int32_t Last = -1;                    // -1 when the table is empty
};

// Class-level routines: they use no field of the utility object and work without one.
struct TUTime {
    // Seconds of a clock text hh:mm:ss; the parts are cut at fixed places and a part that is
    // no number counts 0.
    static int32_t ExtractFromTime(const std::string& s);
    // Seconds as hh:mm:ss; a part of 9 or less gets a leading "0"; hours may have more digits.
    static std::string ExtractToTime(int32_t seconds);
    // Today's date in Coordinated Universal Time.
    static void CurentDate(uint16_t& year, uint16_t& month, uint16_t& day);
    // Appends a point; rtl::ERangeError on a full table, which stays unchanged.
    static void CoordAdd(TCoordTable& table, uint16_t first, uint16_t second);
    // Resets the table to the points (1, 1) .. (1, n) and clears Marks[n]; n runs 0 to 359,
    // anything larger raises rtl::ERangeError before the table is touched.
    static void Coords(TCoordTable& table, uint16_t n);
};
