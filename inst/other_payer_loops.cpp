// SPDX-License-Identifier: Apache-2.0
#include "inst/other_payer_loops.h"

#include <string>
#include <string_view>

#include "emc/conversions.h"
#include "inst/claim_information.h"
#include "inst/claim_providers.h"
#include "inst/header_references.h"
#include "inst/other_subscriber.h"
#include "inst/run_context.h"

namespace inst {

namespace {

using emc::it;

// A qualifier/value pair of the payer record 30.
struct PayerPair {
    std::string qualifier;
    std::string value;
};

PayerPair payer_pair(InstRun& run, int qualifier_field, int value_field) {
    return {run.field(it(30), qualifier_field), run.field(it(30), value_field)};
}

// Pairs A (30-46, 30-45), B (30-48, 30-47) and C (30-50, 30-49).
PayerPair pair_a(InstRun& run) { return payer_pair(run, 46, 45); }
PayerPair pair_b(InstRun& run) { return payer_pair(run, 48, 47); }
PayerPair pair_c(InstRun& run) { return payer_pair(run, 50, 49); }

// AMT of a qualifier from the payer's amount table, when the table has it.
void payer_AMT(InstRun& run, std::string_view qualifier) {
    const auto& table = run.other_subscriber.amounts;
    int position = emc::find_amount(table, qualifier, 0);
    if (position >= 0) AMT_2300(run, std::string(qualifier), table[static_cast<std::size_t>(position)].amount);
}

// The payer's paid amount: its "C4" (004010) or "D" (005010) amount, else
// the third-party payments 30-25.
void paid_amount_AMT(InstRun& run) {
    const std::string qualifier = run.Is5010() ? "D" : "C4";
    const auto& table = run.other_subscriber.amounts;
    int position = emc::find_amount(table, qualifier, 0);
    std::string amount = position >= 0 ? table[static_cast<std::size_t>(position)].amount
                                       : emc::implied_decimal(run.field(it(30), 25), 2);
    AMT_2300(run, qualifier, amount);
}

// Prior authorisation "G1" and referral "9F" numbers: pair A when it is
// one; pairs B and C in 004010 only while none of either kind was written,
// in 005010 one of each kind.
void authorization_REFs(InstRun& run) {
    int g1 = 0, referral = 0;
    auto count = [&](const std::string& qualifier) { (qualifier == "G1" ? g1 : referral) += 1; };
    const PayerPair a = pair_a(run);
    if ((a.qualifier == "G1" || a.qualifier == "9F") && REF_2300(run, a.qualifier, a.value)) count(a.qualifier);
    for (const PayerPair& pair : {pair_b(run), pair_c(run)}) {
        if (pair.qualifier != "G1" && pair.qualifier != "9F") continue;
        bool allowed = run.Is5010() ? (pair.qualifier == "G1" ? g1 == 0 : referral == 0) : g1 + referral == 0;
        if (allowed && REF_2300(run, pair.qualifier, pair.value)) count(pair.qualifier);
    }
}

// 2330A: the other subscriber's name, address and references.
void write_other_subscriber_name(InstRun& run) {
    ProviderNames names = read_provider_names(run, it(30), 38);
    bool organisation = names.first.empty() && names.middle.empty() && names.suffix.empty() &&
                        (!run.Is5010() || run.view(it(30), 18) == "20");
    if (!NM1_PROVIDER(run, "IL", organisation ? "2" : "1", names.last, names.first, names.middle, names.suffix,
                      "MI", run.field(it(30), 44))) {
        return;
    }
    N3_2330(run, run.field(it(31), 18), run.field(it(31), 19));
    std::string postal_code = run.field(it(31), 8);
    N4_2330(run, run.field(it(31), 20), run.field(it(31), 7), postal_code, run.field(it(31), 17));
    REF_2330A(run);
}

// 2330B: the other payer's name and address.
void write_other_payer_name(InstRun& run) {
    std::string identifier = run.field(it(30), 29);
    if (identifier.empty()) identifier = run.field(it(30), 5);
    if (!NM1_PROVIDER(run, "PR", "2", run.field(it(30), 35), "", "", "", "PI", identifier)) return;
    N3_2330(run, run.field(it(32), 11), run.field(it(32), 12));
    std::string postal_code = run.field(it(32), 9);
    N4_2330(run, run.field(it(32), 13), run.field(it(32), 8), postal_code, "");
}

}  // namespace

void write_other_payer(InstRun& run) {
    const bool is_5010 = run.Is5010();

    // Loop 2320.
    SBR_2320(run);
    CAS_2320(run);
    build_payer_amount_table(run);
    paid_amount_AMT(run);
    if (!is_5010) {
        for (std::string_view qualifier : {"B6", "T3", "ZZ", "N1", "KF", "PG", "AA", "B1"}) payer_AMT(run, qualifier);
    } else {
        payer_AMT(run, "EAF");
    }
    payer_AMT(run, "A8");
    if (!is_5010) payer_AMT(run, "YT");
    if (!is_5010) DMG_2320(run);
    OI_2320(run);
    MIA_2320(run);
    MOA_2320(run);

    // Loops 2330A and 2330B.
    write_other_subscriber_name(run);
    write_other_payer_name(run);
    DTP_2300(run, "573", "D8", run.field(it(37), 14));
    REF_2300(run, "F8", run.field(it(31), 21));
    write_payer_identifier_references(run);
    authorization_REFs(run);

    // 004010 loop 2330C, then the other payer's service facility.
    if (!is_5010) NM1_2330C(run);
    if (NM1_OTHER_PAYER_FACILITY(run)) REF_OTHER_PAYER_FACILITY(run);
}

}  // namespace inst
