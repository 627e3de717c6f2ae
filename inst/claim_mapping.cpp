// SPDX-License-Identifier: Apache-2.0
#include "inst/claim_mapping.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "emc/conversions.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::first_char;

// A qualifier and value pair of the payer record: A (30-46, 30-45), B
// (30-48, 30-47), C (30-50, 30-49).
struct Pair {
    std::string_view qualifier;
    std::string_view value;
};

Pair payer_pair(InstRun& run, char which) {
    int value_field = which == 'A' ? 45 : which == 'B' ? 47 : 49;
    return {run.view(it(30), value_field + 1), run.view(it(30), value_field)};
}

// The value of the first of the pairs whose qualifier is `qualifier` and
// whose value is there; empty when none.
std::string_view first_pair_value(InstRun& run, std::initializer_list<char> pairs, std::string_view qualifier) {
    for (char which : pairs) {
        Pair pair = payer_pair(run, which);
        if (pair.qualifier == qualifier && !pair.value.empty()) return pair.value;
    }
    return {};
}

std::string amount(InstRun& run, int type, int field) {
    return emc::implied_decimal(run.field(it(type), field), 2);
}

// REF LX of the claim's 34 record: each reference whose qualifier is "LX";
// in 004010 the second and third only while none was written.
void write_lx_references(InstRun& run) {
    if (run.field(it(34), 1).empty()) return;
    bool written = false;
    static constexpr std::pair<int, int> kReferences[] = {{4, 23}, {10, 24}, {16, 25}};
    bool first = true;
    for (const auto& [qualifier_field, value_field] : kReferences) {
        bool allowed = first || run.Is5010() || !written;
        first = false;
        if (!allowed || run.view(it(34), qualifier_field) != "LX") continue;
        if (REF_2300(run, "LX", run.field(it(34), value_field))) written = true;
    }
}

// REF G1 and 9F: pair A when it is one of the two, then pairs B and C under
// the version's limit (004010 two of the two kinds together; 005010 one of
// each kind).
void write_prior_authorization_references(InstRun& run) {
    int written_g1 = 0, written_9f = 0;
    auto write = [&](const Pair& pair) {
        if (!REF_2300(run, pair.qualifier, pair.value)) return;
        if (pair.qualifier == "G1") ++written_g1;
        else ++written_9f;
    };
    Pair a = payer_pair(run, 'A');
    if (a.qualifier == "G1" || a.qualifier == "9F") write(a);
    for (char which : {'B', 'C'}) {
        Pair pair = payer_pair(run, which);
        bool allowed = false;
        if (!run.Is5010()) {
            allowed = (pair.qualifier == "G1" || pair.qualifier == "9F") && written_g1 + written_9f < 2;
        } else {
            allowed = (pair.qualifier == "G1" && written_g1 == 0) || (pair.qualifier == "9F" && written_9f == 0);
        }
        if (allowed) write(pair);
    }
}

}  // namespace

void write_claim_dates(InstRun& run) {
    const bool is5010 = run.Is5010();

    // Discharge hour HHMM; an hour alone gets the minutes "01".
    std::string discharge = run.field(it(20), 61);
    if (discharge.size() != 4) discharge += "01";
    DTP_2300(run, "096", "TM", discharge);

    // Statement period; 005010 always writes it as a range.
    std::string from = run.field(it(20), 19);
    std::string to = run.field(it(20), 20);
    if (is5010 && emc::nonzero_or_empty(to).empty()) to = from;
    DTP_2300(run, "434", "RD8-D8", from + "-" + to);

    // Admission date, with its hour when there is one.
    std::string admission = run.field(it(20), 17);
    std::string hour = run.field(it(20), 60);
    if (!is5010 && hour.empty()) hour = "00";
    if (!hour.empty()) {
        std::string value = emc::cut_to(admission, 8) + hour;
        if (hour.size() != 4) value += "01";
        DTP_2300(run, "435", "DT", value);
    } else {
        DTP_2300(run, "435", "D8", admission);
    }
}

void write_claim_amounts(InstRun& run) {
    const bool is5010 = run.Is5010();
    if (!is5010) AMT_2300(run, "C5", amount(run, 30, 26));
    AMT_2300(run, "F3", amount(run, 20, 24));
    if (!is5010) AMT_2300(run, "F5", amount(run, 20, 23));
}

void write_claim_references(InstRun& run) {
    const bool is5010 = run.Is5010();
    const std::string_view original = first_pair_value(run, {'B', 'C'}, "D9");
    if (!original.empty()) REF_2300(run, "D9", original);
    REF_2300(run, "F8", run.field(it(31), 21));
    write_lx_references(run);
    for (const char* qualifier : {"4N", "G4"}) {
        const std::string_view value = first_pair_value(run, {'A', 'B', 'C'}, qualifier);
        if (!value.empty()) REF_2300(run, qualifier, value);
    }
    write_prior_authorization_references(run);
    if (is5010) REF_2300(run, "LU", run.field(it(25), 11));  // 2300 has LU in 005010 only
    REF_2300(run, "EA", run.field(it(20), 51));
    const std::string_view p4 = first_pair_value(run, {'B', 'C'}, "P4");
    if (!p4.empty()) REF_2300(run, "P4", p4);
}

void write_claim_codes(InstRun& run) {
    const bool is5010 = run.Is5010();
    // The ICD-10 qualifiers in 005010 when the code set character is "0".
    auto by = [&](char code_set, const char* icd10, const char* other) {
        return std::string_view(is5010 && code_set == '0' ? icd10 : other);
    };
    const char diagnoses = first_char(run.field(it(70), 95));
    const char procedures = first_char(run.field(it(70), 96));

    HI_2300(run, by(diagnoses, "ABK", "BK"));
    if (is5010) {
        HI_2300(run, by(diagnoses, "ABJ", "BJ"));
        HI_2300(run, by(diagnoses, "APR", "PR"));
        HI_2300(run, by(diagnoses, "ABN", "BN"));
    }
    HI_2300(run, "DR");
    HI_2300(run, by(diagnoses, "ABF", "BF"));
    // 004010 claims coded in CPT-4 or HCPCS name their procedures BP/BO.
    char method = first_char(run.field(it(70), 27));
    bool hcpcs = !is5010 && (method == '4' || method == '5');
    HI_2300(run, hcpcs ? "BP" : by(procedures, "BBR", "BR"));
    HI_2300(run, hcpcs ? "BO" : by(procedures, "BBQ", "BQ"));
    for (const char* qualifier : {"BI", "BH", "BE", "BG"}) HI_2300(run, qualifier);
}

void write_claim_quantities(InstRun& run) {
    if (run.Is5010()) return;
    static constexpr std::pair<const char*, int> kQuantities[] = {{"CA", 51}, {"NA", 52}, {"CD", 53}, {"LA", 54}};
    for (const auto& [qualifier, field] : kQuantities) {
        QTY_2300(run, qualifier, emc::implied_decimal(run.field(it(30), field), 0), "DA");
    }
}

}  // namespace inst
