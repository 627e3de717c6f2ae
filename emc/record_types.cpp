// SPDX-License-Identifier: Apache-2.0
#include "emc/record_types.h"

#include <algorithm>
#include <cstdint>

namespace emc {

namespace {

// An entry's position is its slot, so "CA0" at index 5 must agree with rt::CA0. The entries must
// also stay ascending for the search.
constexpr std::array<std::string_view, kProfessionalTypeCount> kProfessionalIds = {
    "AA0", "AA1", "BA0", "BA1", "BA2", "CA0", "CA1", "CB0", "DA0", "DA1", "DA2", "DA3", "DAM", "DC0",
    "DC1", "DC2", "EA0", "EA1", "EA2", "EA6", "EAH", "EAK", "EAL", "EAM", "FA0", "FB0", "FB1", "FB2",
    "FB3", "FC0", "FC1", "FC2", "FD0", "FE0", "GA0", "GC0", "GD0", "GD1", "GE0", "GP0", "GU0", "GX0",
    "GX1", "GX2", "HA0", "HA1", "JA6", "JAL", "JAM", "JAN", "XA0", "YA0", "ZA0"};

}  // namespace

namespace {

// Puts the first character in the highest byte, so that numbers compare as the texts do: "CA0"
// becomes 0x434130. The casts to unsigned char keep bytes above 127 from turning negative. `id`
// must hold at least three characters.
constexpr std::uint32_t id_key(std::string_view id) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(id[0])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[2]));
}

// The identifiers as numbers, in the same (ascending) order: every record
// line is identified, so the search compares integers.
constexpr std::array<std::uint32_t, kProfessionalTypeCount> kProfessionalKeys = [] {
    std::array<std::uint32_t, kProfessionalTypeCount> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = id_key(kProfessionalIds[i]);
    return keys;
}();

static_assert(std::is_sorted(kProfessionalKeys.begin(), kProfessionalKeys.end()));

}  // namespace

int EMC_type_index(std::string_view id) {
    // id_key reads three characters unchecked, so the length is settled first.
    if (id.size() != 3) return -1;
    const std::uint32_t key = id_key(id);
    const auto* found = std::lower_bound(kProfessionalKeys.begin(), kProfessionalKeys.end(), key);
    // lower_bound gives the first key not below the one sought: "CA2" lands on CB0, and the
    // comparison turns that into -1.
    if (found == kProfessionalKeys.end() || *found != key) return -1;
    return static_cast<int>(found - kProfessionalKeys.begin());
}

std::string_view EMC_type_name(RecordType slot) {
    if (slot < 0 || slot >= kProfessionalTypeCount) return {};
    return kProfessionalIds[slot];
}

std::string record_type_name(Dialect dialect, RecordType slot) {
    if (dialect == Dialect::Professional) return std::string(EMC_type_name(slot));
    const int number = inst_type_number(slot);
    if (number < 0) return {};
    // Both digits are always written, so slot 1 gives "01".
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

}  // namespace emc
