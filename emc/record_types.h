// SPDX-License-Identifier: Apache-2.0
// Record-type tables of the two EMC dialects.
//
// Professional/dental files (NSF) name a record by a three-character
// identifier; each has a fixed slot 0-52 whose order matters (ranges of slots
// start claims, are children of DA0 or FA0, ...). Institutional files (UB-92)
// name a record by a two-digit type number, mapped to slots 1-45.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace emc {

enum class Dialect { Professional, Institutional };

// A record type is always named by its slot in the dialect's table.
using RecordType = int;

inline constexpr int kProfessionalTypeCount = 53;
inline constexpr int kInstitutionalTypeCount = 45;

// Number of per-type entries a table of the dialect needs: professional slots
// run 0-52, institutional slots 1-45 (slot 0 unused).
constexpr int type_slot_count(Dialect d) {
    return d == Dialect::Professional ? kProfessionalTypeCount : kInstitutionalTypeCount + 1;
}

// Slot of a professional identifier ("CA0" -> 5), or -1 when unknown. Only an
// identifier of exactly three characters can match.
int EMC_type_index(std::string_view id);
// Identifier of a professional slot ("CA0" for 5); empty for anything else.
std::string_view EMC_type_name(RecordType slot);
// A record type as messages name it: "FA0" (professional) or the two-digit
// number "01" (institutional).
std::string record_type_name(Dialect dialect, RecordType slot);

namespace detail {
inline constexpr std::array<int, kInstitutionalTypeCount> kInstTypeNumbers = {
    1,  2,  10, 11, 20, 21, 25, 26, 30, 31, 32, 34, 37, 38, 39, 40, 41, 44, 50, 53, 54, 55, 57,
    58, 59, 60, 61, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 80, 81, 90, 91, 95, 99};
}  // namespace detail

// Slot (1-45) of an institutional type number (0-99), or -1 when unsupported.
constexpr int inst_type_slot(int number) {
    for (int i = 0; i < kInstitutionalTypeCount; ++i)
        if (detail::kInstTypeNumbers[i] == number) return i + 1;
    return -1;
}
// Type number of an institutional slot (40 for the slot of type 40); -1 for
// anything outside 1-45.
constexpr int inst_type_number(RecordType slot) {
    return slot >= 1 && slot <= kInstitutionalTypeCount ? detail::kInstTypeNumbers[slot - 1] : -1;
}

// Professional record types by name, for the writers: emc::rt::CA0.
namespace rt {
inline constexpr RecordType AA0 = 0, AA1 = 1, BA0 = 2, BA1 = 3, BA2 = 4, CA0 = 5, CA1 = 6, CB0 = 7,
    DA0 = 8, DA1 = 9, DA2 = 10, DA3 = 11, DAM = 12, DC0 = 13, DC1 = 14, DC2 = 15, EA0 = 16, EA1 = 17,
    EA2 = 18, EA6 = 19, EAH = 20, EAK = 21, EAL = 22, EAM = 23, FA0 = 24, FB0 = 25, FB1 = 26, FB2 = 27,
    FB3 = 28, FC0 = 29, FC1 = 30, FC2 = 31, FD0 = 32, FE0 = 33, GA0 = 34, GC0 = 35, GD0 = 36, GD1 = 37,
    GE0 = 38, GP0 = 39, GU0 = 40, GX0 = 41, GX1 = 42, GX2 = 43, HA0 = 44, HA1 = 45, JA6 = 46, JAL = 47,
    JAM = 48, JAN = 49, XA0 = 50, YA0 = 51, ZA0 = 52;
}  // namespace rt

// Institutional record types by number, for the writers: emc::it(40).
// -1 for a number that is not an institutional record type.
constexpr RecordType it(int number) { return inst_type_slot(number); }

}  // namespace emc
