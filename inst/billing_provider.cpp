// SPDX-License-Identifier: Apache-2.0
#include "inst/billing_provider.h"

#include "emc/claim_table.h"
#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::add_cut_and_trim;
using x12out::postal_code_rule;
using x12out::starts_with;
using x12out::version_width;
using x12out::zeros_only;

// A contact number pair of the billing PER: qualifier, number cut-and-trim
// 80 / 256.
void add_contact_number(InstRun& run, const char* qualifier, const std::string& number) {
    // Adds two elements to the PER the caller has already begun; the caller also emits the
    // segment.
    run.seg.add(qualifier);
    add_cut_and_trim(run, number, version_width(run, 80, 256));
}

// A pay-to REF from an identifier and its qualifier (10-36/10-37,
// 10-49/10-50, 10-51/10-52): both filled and the qualifier not one of the
// primary identifier qualifiers.
void pay_to_secondary_ref(InstRun& run, int identifier_field, int qualifier_field) {
    std::string identifier = run.field(it(10), identifier_field);
    std::string qualifier = run.field(it(10), qualifier_field);
    // Looser than REF_2010AA, which accepts class 2 alone: here every class but 1 passes.
    if (identifier.empty() || qualifier.empty() || emc::qualifier_class(qualifier) == 1) return;
    run.seg.add("REF");
    run.seg.add_at_most(qualifier, 3);
    run.seg.add_at_most(identifier, 30);
    run.seg.emit_segment(1, 0);
}

}  // namespace

// Counts up before use, so a counter at 4 gives this level number 5. The number is also kept in
// run.billing, where it outlasts the segment.
void HL_2000A(InstRun& run) {
    unsigned long number = ++run.env.counters.hl;
    run.billing.billing_hl = number;
    auto& seg = run.seg;
    seg.add("HL");
    seg.addf("%lu", number);
    // The parent number stays empty because the billing provider level is the top of the
    // hierarchy.
    seg.add("");
    seg.add("20");
    seg.add("1");
    seg.emit_segment(1, 2);
}

// The taxonomy decides whether there is a segment at all; provider code and qualifier are written
// just as the caller passes them.
void PRV_PROVIDER(InstRun& run, const std::string& provider_code, const std::string& qualifier,
                  const std::string& taxonomy) {
    if (taxonomy.empty()) return;
    auto& seg = run.seg;
    seg.add("PRV");
    seg.add(provider_code);
    seg.add(qualifier);
    seg.add(taxonomy);
    seg.emit_segment(1, 0);
}

// Besides writing the segment, this leaves the name and primary identifier in run.billing.
// NM1_2010AB compares the pay-to provider with them, so this has to run first.
void NM1_2010AA(InstRun& run) {
    auto& st = run.billing;
    // The billing provider is always an organisation.
    std::string name = run.field(it(11), 2);
    std::string npi = run.field(it(10), 53);
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("85");
    seg.add("2");
    add_cut_and_trim(run, name, version_width(run, 35, 60));
    // Four empty elements hold the places NM104 to NM107, so that the identifier qualifier lands
    // in NM108.
    for (int i = 0; i < 4; ++i) seg.add("");
    if (!npi.empty()) {
        seg.add("XX");
        seg.add_at_most(npi, 80);
        st.primary_identifier = npi;
    } else if (!run.Is5010()) {
        // The tax identifier: social security number when 10-22 says so,
        // else employer identification number; also when it is empty.
        std::string tax_identifier = run.field(it(10), 35);
        seg.add(starts_with(run.field(it(10), 22), "S") ? "34" : "24");
        seg.add_at_most(tax_identifier, 80);
        st.primary_identifier = tax_identifier;
    } else {
        // Without this, the identifier of an earlier billing provider would stay in run.billing.
        st.primary_identifier.clear();
    }
    // Kept whole, not as cut for the segment, because the pay-to name it is compared with is also
    // whole.
    st.name = name;
    seg.emit_segment(1, 0);
}

// Both lines are stored at full length and cut to 55 only in the segment, so a pay-to address that
// differs after the 55th character still counts as different.
void N3_2010AA(InstRun& run) {
    auto& st = run.billing;
    st.line1 = run.field(it(11), 3);
    st.line2 = run.field(it(11), 4);
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(st.line1, 55);
    seg.add_at_most(st.line2, 55);
    seg.emit_segment(1, 0);
}

// Completes the address that NM1_2010AB compares, so it too must run before that method.
void N4_2010AA(InstRun& run) {
    auto& st = run.billing;
    st.city = run.field(it(11), 5);
    st.state = run.field(it(10), 15);
    st.postal_code = x12out::facility_postal_code_rule(run, run.field(it(10), 16));
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(st.city, 30);
    seg.add_at_most(st.state, 2);
    seg.add_at_most(st.postal_code, 11);
    // Not stored: this field takes no part in the pay-to comparison.
    seg.add_at_most(run.view(it(10), 18), 3);
    seg.emit_segment(1, 0);
}

// Writes nothing unless the qualifier is of class 2 and the chosen field of record 10 is filled.
void REF_2010AA(InstRun& run, const std::string& qualifier, int field_number) {
    if (emc::qualifier_class(qualifier) != 2) return;
    std::string identifier = run.field(it(10), field_number);
    if (identifier.empty()) return;
    auto& seg = run.seg;
    seg.add("REF");
    seg.addf("%s", qualifier.c_str());
    add_cut_and_trim(run, identifier, version_width(run, 30, 50));
    seg.emit_segment(1, 6);
}

// An empty contact name never counts as a repeat of the submitter's: the segment is then written
// with the name UNKNOWN.
void PER_2010AA(InstRun& run) {
    std::string name = run.field(it(11), 6);
    // The submitter's contact again: only when forced.
    if (run.view(it(10), 61) != "Y" && !name.empty() && name == run.field(it(1), 24)) return;

    auto& seg = run.seg;
    seg.add("PER");
    seg.add("IC");
    seg.addf("%.60s", name.empty() ? "UNKNOWN" : name.c_str());
    // The telephone pair is always there: no number (or zeros) is all nines.
    std::string phone = run.field(it(10), 11);
    add_contact_number(run, "TE", zeros_only(phone) ? std::string("9999999999") : phone);
    std::string fax = run.field(it(10), 17);
    // Unlike the telephone, a fax number of zeros drops its pair instead of being replaced by
    // nines.
    if (!zeros_only(fax)) add_contact_number(run, "FX", fax);
    // The e-mail address goes out in 005010 only, as the last of at most three pairs, which is all
    // a PER has room for.
    if (run.Is5010()) {
        std::string email = run.field(it(11), 7);
        if (!email.empty()) add_contact_number(run, "EM", email);
    }
    seg.emit_segment(1, 6);
}

// Returns whether the NM1 was written, which tells the caller if the pay-to loop exists. The
// stored pay-to identifier is cleared before any early return, so none remains from an earlier
// provider. The billing NM1, N3 and N4 must have run already, since their stored values are
// compared here.
bool NM1_2010AB(InstRun& run) {
    auto& st = run.billing;
    st.pay_to_identifier.clear();
    std::string name = run.field(it(11), 8);
    std::string line1 = run.field(it(11), 9);
    // The field that shows a pay-to provider is present depends on the version: the name in
    // 004010, the first address line in 005010.
    if (!run.Is5010() && name.empty()) return false;
    if (run.Is5010() && line1.empty()) return false;

    std::string tax_identifier = run.field(it(10), 30);
    std::string npi = run.field(it(10), 54);
    // A pay-to provider that repeats the billing provider is left out unless
    // forced: in 004010 same name, identifier and address, in 005010 the
    // same address alone. The pay-to address is compared as read, the
    // billing postal code as its N4 wrote it.
    if (run.view(it(10), 58) != "Y") {
        bool same_address = line1 == st.line1 && run.field(it(11), 10) == st.line2 &&
                            run.field(it(11), 11) == st.city && run.field(it(10), 28) == st.state &&
                            run.field(it(10), 29) == st.postal_code;
        // The billing identifier may match either the tax identifier or the NPI of the pay-to
        // provider. With the same address and identifier but another name, 004010 writes the loop
        // and 005010 leaves it out.
        bool same_provider = name == st.name &&
                             (st.primary_identifier == tax_identifier || st.primary_identifier == npi);
        if (same_address && (run.Is5010() || same_provider)) return false;
    }

    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("87");
    seg.add("2");
    // In 005010 the segment stops after the 2, and pay_to_identifier stays empty.
    if (!run.Is5010()) {
        add_cut_and_trim(run, name, 35);
        for (int i = 0; i < 4; ++i) seg.add("");
        if (!npi.empty()) {
            seg.add("XX");
            st.pay_to_identifier = npi;
        } else {
            seg.add(starts_with(run.field(it(10), 31), "S") ? "34" : "24");
            // REF_2010AB reads this to see whether the tax identifier has already gone out.
            st.pay_to_identifier = tax_identifier;
        }
        seg.add_at_most(st.pay_to_identifier, 80);
    }
    seg.emit_segment(1, 0);
    return true;
}

void N3_2010AB(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(run.view(it(11), 9), 55);
    seg.add_at_most(run.view(it(11), 10), 55);
    seg.emit_segment(1, 0);
}

void N4_2010AB(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(run.view(it(11), 11), 30);
    seg.add_at_most(run.view(it(10), 28), 2);
    // The postal code rule is applied only on writing; NM1_2010AB compared this field as read.
    seg.add_at_most(x12out::facility_postal_code_rule(run, run.field(it(10), 29)), 11);
    seg.add_at_most(run.view(it(10), 48), 3);
    seg.emit_segment(1, 0);
}

// Writes up to four REF segments in a fixed order, with the tax identifier second. It relies on
// the pay_to_identifier set by NM1_2010AB for the same provider.
void REF_2010AB(InstRun& run) {
    pay_to_secondary_ref(run, 36, 37);
    // The tax identifier, unless the NM1 already carries it.
    std::string tax_identifier = run.field(it(10), 30);
    std::string kind = run.field(it(10), 31);
    // If the NM1 carried an NPI, a different tax identifier follows here; if it carried the tax
    // identifier itself, the two are equal and no REF is written. In 005010 the stored value is
    // empty, so any tax identifier with a filled 10-31 is written.
    if (!tax_identifier.empty() && !kind.empty() && tax_identifier != run.billing.pay_to_identifier) {
        run.seg.add("REF");
        // The same 10-31 test as in the NM1, but REF has its own codes: SY where the NM1 has 34,
        // EI where it has 24.
        run.seg.add(starts_with(kind, "S") ? "SY" : "EI");
        run.seg.add_at_most(tax_identifier, 30);
        run.seg.emit_segment(1, 0);
    }
    pay_to_secondary_ref(run, 49, 50);
    pay_to_secondary_ref(run, 51, 52);
}

}  // namespace inst
