// SPDX-License-Identifier: Apache-2.0
// The X12 version state a driver sets for each claim from the EMC header and
// that every writer reads.
#pragma once

#include <string>

namespace x12out {

struct VersionState {
    bool Is5010 = false;
    bool IsDental = false;       // professional files only
    bool Is5010Base = false;     // 005010 without addenda
    bool Is5010A1 = false;       // 005010 with addenda A1
    bool Is5010Other = false;    // 005010 with another addenda code
    std::string AddendaCode;     // "A1", "" ...
    std::string AddendaMark;     // "D" or ""
    std::string ImplementationReference;  // "005010X222", "004010X098", ...
};

}  // namespace x12out
