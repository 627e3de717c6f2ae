#include "emc/record_types.h"

#include <algorithm>

namespace emc {

namespace {

constexpr std::array<std::string_view, kProfessionalTypeCount> kProfessionalIds = {
    "AA0", "AA1", "BA0", "BA1", "BA2", "CA0", "CA1", "CB0", "DA0", "DA1", "DA2", "DA3", "DAM", "DC0",
    "DC1", "DC2", "EA0", "EA1", "EA2", "EA6", "EAH", "EAK", "EAL", "EAM", "FA0", "FB0", "FB1", "FB2",
    "FB3", "FC0", "FC1", "FC2", "FD0", "FE0", "GA0", "GC0", "GD0", "GD1", "GE0", "GP0", "GU0", "GX0",
    "GX1", "GX2", "HA0", "HA1", "JA6", "JAL", "JAM", "JAN", "XA0", "YA0", "ZA0"};

}  // namespace

int EMC_type_index(std::string_view id) {
    if (id.size() != 3) return -1;
    // The identifiers are in ascending order.
    const auto* found = std::lower_bound(kProfessionalIds.begin(), kProfessionalIds.end(), id);
    if (found == kProfessionalIds.end() || *found != id) return -1;
    return static_cast<int>(found - kProfessionalIds.begin());
}

std::string_view EMC_type_name(RecordType slot) {
    if (slot < 0 || slot >= kProfessionalTypeCount) return {};
    return kProfessionalIds[slot];
}

}  // namespace emc
