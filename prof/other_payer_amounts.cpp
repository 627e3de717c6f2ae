// SPDX-License-Identifier: Apache-2.0
#include "prof/other_payer_amounts.h"

#include "emc/code_lists.h"
#include "prof/claim_information.h"
#include "prof/other_subscriber.h"
#include "prof/run_context.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// REF with the first entry of the qualifier in the payer's code list;
// whether one was written.
bool write_payer_reference(ProfRun& run, const std::string& qualifier, const std::string& written_as) {
    const emc::CodeListEntry* entry = find_payer_code(run, qualifier);
    return entry != nullptr && REF_2300(run, written_as, entry->value);
}

// REF for the entries of the qualifier in list order, until `limit`
// references have been written; returns how many were.
int write_payer_references(ProfRun& run, const std::string& qualifier, int limit) {
    const auto& list = run.other_subscriber.codes;
    int written = 0;
    for (int i = emc::find_code(list, qualifier, "", 0); i >= 0 && written < limit;
         i = emc::find_code(list, qualifier, "", i + 1)) {
        const std::string& value = list[static_cast<std::size_t>(i)].value;
        if (!value.empty() && REF_2300(run, qualifier, value)) ++written;
    }
    return written;
}

}  // namespace

void write_payer_amounts(ProfRun& run) {
    static const char* const kBoth[] = {"D"};
    static const char* const k4010[] = {"AAE", "B6", "F2", "AU", "D8", "DY", "F5", "T", "T2"};
    static const char* const k5010[] = {"A8", "EAF"};
    const auto& table = run.other_subscriber.amounts;
    auto write = [&](const char* qualifier) {
        int position = emc::find_amount(table, qualifier, 0);
        if (position >= 0) AMT_2300(run, qualifier, table[static_cast<std::size_t>(position)].amount);
    };
    for (const char* qualifier : kBoth) write(qualifier);
    if (run.Is5010()) {
        for (const char* qualifier : k5010) write(qualifier);
    } else {
        for (const char* qualifier : k4010) write(qualifier);
    }
}

void write_other_subscriber_references(ProfRun& run) {
    if (run.Is5010()) {
        write_payer_reference(run, "SY", "SY");
        return;
    }
    for (const char* qualifier : {"SY", "23", "IG"}) write_payer_reference(run, qualifier, qualifier);
}

void write_payer_adjudication_and_references(ProfRun& run) {
    const auto& v = run.version;
    DTP_2300(run, "573", "D8", run.field(rt::DC0, 9));

    // Payer identifications: two at most; the tax identifier goes out as
    // "TJ" in 004010 and as "EI" in 005010 whichever of the two it was given as.
    int written = 0;
    for (const char* qualifier : {"D8", "F8", "2U", "FY", "NF", "TJ", "EI"}) {
        if (written == 2) break;
        std::string written_as = qualifier;
        if (written_as == "EI" && !v.Is5010) written_as = "TJ";
        else if (written_as == "TJ" && v.Is5010) written_as = "EI";
        if (write_payer_reference(run, qualifier, written_as)) ++written;
    }

    // Referral and prior authorization numbers: two at most together in
    // 004010; 005010 has room for one of each.
    if (v.Is5010) {
        write_payer_references(run, "9F", 1);
        write_payer_references(run, "G1", 1);
    } else {
        int authorizations = write_payer_references(run, "9F", 2);
        write_payer_references(run, "G1", 2 - authorizations);
    }

    write_payer_reference(run, "T4", "T4");
    if (v.Is5010 && v.IsDental) write_payer_reference(run, "G3", "G3");
}

}  // namespace prof
