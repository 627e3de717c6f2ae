// SPDX-License-Identifier: Apache-2.0
#include "inst/header_references.h"

#include <string_view>

#include "emc/claim_table.h"
#include "inst/billing_provider.h"
#include "inst/claim_information.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::starts_with;

// The reference pairs B and C of the payer record: (qualifier 30-48, value
// 30-47) and (30-50, 30-49).
constexpr int kPayerPairs[2][2] = {{48, 47}, {50, 49}};

// A 10 field with its qualifier field; the default stands in for an empty
// qualifier.
void billing_reference(InstRun& run, int qualifier_field, std::string_view fallback, int identifier_field) {
    std::string qualifier = run.field(it(10), qualifier_field);
    if (qualifier.empty()) qualifier = fallback;
    REF_2010AA(run, qualifier, identifier_field);
}

}  // namespace

void write_billing_provider_references(InstRun& run) {
    bool v4010 = !run.Is5010();
    // The UB-92 provider numbers: other insurer, Medicare, Medicaid, CHAMPUS
    // and the second other insurer number.
    if (v4010) {
        billing_reference(run, 41, "1A", 9);
        billing_reference(run, 38, "1C", 6);
        billing_reference(run, 39, "1D", 7);
        billing_reference(run, 40, "1H", 8);
        billing_reference(run, 42, "G2", 10);
    }
    // The tax identifier, unless the NM1 carries it.
    if (run.field(it(10), 35) != run.billing.primary_identifier) {
        bool ssn = v4010 && starts_with(run.field(it(10), 22), "S");
        REF_2010AA(run, ssn ? "SY" : "EI", 35);
    }
    if (v4010) {
        billing_reference(run, 57, "", 56);
        billing_reference(run, 44, "", 43);
        billing_reference(run, 46, "", 45);
    }
}

void write_payer_identifier_references(InstRun& run) {
    static constexpr std::string_view kPayerQualifiers[] = {"2U", "EI", "FY", "NF", "TJ"};
    for (const auto& pair : kPayerPairs) {
        std::string qualifier = run.field(it(30), pair[0]);
        std::string value = run.field(it(30), pair[1]);
        if (value.empty()) continue;
        bool listed = false;
        for (std::string_view q : kPayerQualifiers) listed = listed || qualifier == q;
        if (!listed) continue;
        // The employer identification number has a qualifier of its own in
        // each version.
        if (!run.Is5010() && qualifier == "EI") qualifier = "TJ";
        else if (run.Is5010() && qualifier == "TJ") qualifier = "EI";
        REF_2300(run, qualifier, value);
    }
}

void write_payer_references(InstRun& run) {
    write_payer_identifier_references(run);
    if (run.Is5010()) {
        std::string qualifier = run.field(it(10), 60);
        std::string value = run.field(it(10), 59);
        if (!value.empty() && (qualifier == "G2" || qualifier == "LU")) REF_2300(run, qualifier, value);
    }
}

void write_patient_reference(InstRun& run) {
    for (const auto& pair : kPayerPairs) {
        std::string qualifier = run.field(it(30), pair[0]);
        std::string value = run.field(it(30), pair[1]);
        if (value.empty() || (qualifier != "1W" && qualifier != "SYP")) continue;
        REF_2300(run, qualifier == "SYP" ? "SY" : qualifier, value);
        return;
    }
}

}  // namespace inst
