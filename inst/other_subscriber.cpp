// SPDX-License-Identifier: Apache-2.0
#include "inst/other_subscriber.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "emc/conversions.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::first_char;
using x12out::starts_with;

// The amount of a qualifier in a payer amount table as an element value:
// empty when the table has none.
std::string payer_amount(const emc::AmountTable& table, std::string_view qualifier) {
    int position = emc::find_amount(table, qualifier, 0);
    // Position 0 is a valid hit; only a negative position means the qualifier is absent.
    return position < 0 ? std::string() : table[static_cast<std::size_t>(position)].amount;
}

// A first name, middle name or suffix marks a person. The name in 30-38 alone does not, since an
// organisation can fill it too.
bool is_person(InstRun& run) {
    return !run.field(it(30), 39).empty() || !run.field(it(30), 40).empty() || !run.field(it(30), 41).empty();
}

}  // namespace

void SBR_2320(InstRun& run) {
    std::string relationship = run.field(it(30), 18);
    // 005010 knows fewer relationship codes; the rest are "G8".
    if (run.Is5010()) emc::normalize_relationship(relationship, false, true);
    const std::string group_number = run.field(it(30), 42);
    std::string group_name = run.field(it(30), 34);
    // 30-43 stands in for an empty 30-34, except in 005010 when a group number is present: then
    // the name stays empty and the number alone identifies the group.
    if (group_name.empty() && !(run.Is5010() && !group_number.empty())) group_name = run.field(it(30), 43);

    auto& seg = run.seg;
    seg.add("SBR");
    seg.addf("%s", x12out::payer_responsibility(run.field(it(30), 2)).c_str());
    seg.addf("%s", relationship.c_str());
    seg.add_at_most(group_number, 30);
    seg.add_at_most(group_name, 60);
    // Empty SBR05 to SBR08 keep 30-33 in SBR09.
    for (int element = 5; element <= 8; ++element) seg.add("");
    seg.addf("%s", run.field(it(30), 33).c_str());
    seg.emit_segment(1, 3);
}

void CAS_2320(InstRun& run) {
    x12out::write_adjustment_cas(run, emc::build_adjustment_table(run.emc));
}

// Has to run before the payer's AMT segments, which read this table without rebuilding it and
// would otherwise show the previous payer's amounts.
void build_payer_amount_table(InstRun& run) {
    emc::build_amount_table(run.emc, true, run.other_subscriber.amounts);
}

void DMG_2320(InstRun& run) {
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    if (run.view(it(30), 18) == "18") {
        // The patient is the other subscriber.
        seg.addf("%s", run.field(it(20), 8).c_str());
        seg.add_at_most(run.view(it(20), 7), 1);
    } else {
        std::string birth_date = run.field(it(30), 27);
        // A date of zeros counts as missing, just like an empty one.
        if (birth_date.empty() || starts_with(birth_date, "00000000")) {
            // A person needs a birth date: the fixed placeholder date.
            birth_date = is_person(run) ? "17760704" : "";
        }
        // Date and sex go together: an organisation without a birth date gets neither.
        if (!birth_date.empty()) {
            char sex = first_char(run.field(it(30), 15));
            // Anything but the three capital letters becomes "U", so an empty field or "X" gives
            // "U".
            if (sex != 'M' && sex != 'F' && sex != 'U') sex = 'U';
            seg.addf("%s", birth_date.c_str());
            seg.add(std::string(1, sex));
        }
    }
    seg.emit_segment(1, 6);
}

void OI_2320(InstRun& run) {
    std::string release = run.field(it(30), 16);
    // Done before the call below, so release_of_information receives "M" for either spelling of
    // "R", and never more than one character.
    if (first_char(release) == 'R' || first_char(release) == 'r') release = "M";
    release = x12out::release_of_information(run, emc::cut_to(release, 1));
    auto& seg = run.seg;
    seg.add("OI");
    // The empty elements are place holders that put 30-17 in OI03 and the release code in OI06.
    seg.add("");
    seg.add("");
    seg.add_at_most(run.view(it(30), 17), 1);
    seg.add("");
    seg.add("");
    seg.add_at_most(release, 1);
    seg.emit_segment(1, 6);
}

// Elements are added strictly by position, and an amount the payer lacks is added as an empty
// element so that later ones do not shift. The amounts go into a table of their own, which leaves
// the marked one for the AMT segments untouched.
void MIA_2320(InstRun& run) {
    emc::AmountTable& amounts = run.other_subscriber.unmarked_amounts;
    emc::build_amount_table(run.emc, false, amounts);
    auto& seg = run.seg;
    seg.add("MIA");
    seg.add(payer_amount(amounts, "I01"));
    // 005010 leaves MIA02 empty, but the element is still added so that "I03" stays in MIA03.
    seg.add(run.Is5010() ? std::string() : payer_amount(amounts, "I02"));
    seg.add(payer_amount(amounts, "I03"));
    seg.add(payer_amount(amounts, "I04"));
    seg.add(run.field(it(37), 4));
    for (int element = 6; element <= 19; ++element) {
        // The qualifier number is padded to two digits and equals the element number: 9 gives
        // "I09" for MIA09, 10 gives "I10" for MIA10.
        std::string qualifier = (element < 10 ? "I0" : "I") + std::to_string(element);
        seg.add(payer_amount(amounts, qualifier));
    }
    // 37-5 to 37-8 fill MIA20 to MIA23, which puts "I24" in MIA24.
    for (int field = 5; field <= 8; ++field) seg.add(run.field(it(37), field));
    seg.add(payer_amount(amounts, "I24"));
    seg.emit_segment(1, 4);
}

void MOA_2320(InstRun& run) {
    emc::AmountTable& amounts = run.other_subscriber.unmarked_amounts;
    // Rebuilt here, so MOA does not depend on MIA having been written first.
    emc::build_amount_table(run.emc, false, amounts);
    auto& seg = run.seg;
    seg.add("MOA");
    seg.add(payer_amount(amounts, "O01"));
    seg.add(payer_amount(amounts, "O02"));
    // 37-9 to 37-13 fill MOA03 to MOA07.
    for (int field = 9; field <= 13; ++field) seg.add(run.field(it(37), field));
    seg.add(payer_amount(amounts, "O08"));
    seg.add(payer_amount(amounts, "O09"));
    seg.emit_segment(1, 4);
}

void N3_2330(InstRun& run, const std::string& line1, const std::string& line2) {
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(line1, 55);
    seg.add_at_most(line2, 55);
    seg.emit_segment(1, 2);
}

void N4_2330(InstRun& run, const std::string& city, const std::string& state, std::string& postal_code,
             const std::string& country) {
    // Applied before the test below, so a code that the rule empties suppresses the whole segment.
    // The caller's string is changed even when nothing is written.
    postal_code = x12out::postal_code_rule(postal_code);
    // A country can stand in for the state: a city with postal code and country is written without
    // a state, but with neither state nor country it is not.
    if (city.empty() || (state.empty() && country.empty()) || postal_code.empty()) return;
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(city, 30);
    seg.addf("%s", state.c_str());
    seg.addf("%s", postal_code.c_str());
    seg.add_at_most(country, 3);
    seg.emit_segment(1, 2);
}

void REF_2330A(InstRun& run) {
    const int width = x12out::version_width(run, 30, 50);
    // Both pairs are tried independently, so one payer record can give two REFs.
    for (auto [qualifier_field, identifier_field] : {std::pair{48, 47}, std::pair{50, 49}}) {
        const std::string qualifier = run.field(it(30), qualifier_field);
        const std::string identifier = run.field(it(30), identifier_field);
        if (identifier.empty()) continue;
        // "SY" is taken in both versions, "23" and "IG" in 004010 only. These differ from the
        // qualifiers write_payer_identifier_references accepts, so a pair is not written by both.
        if (!(qualifier == "SY" || (!run.Is5010() && (qualifier == "23" || qualifier == "IG")))) continue;
        auto& seg = run.seg;
        seg.add("REF");
        seg.add_at_most(qualifier, 3);
        x12out::add_cut_and_trim(run, identifier, width);
        seg.emit_segment(1, 0);
    }
}

void NM1_2330C(InstRun& run) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("QC");
    seg.add("1");
    // Five empty name elements put "MI" in NM108 and the identifier in NM109.
    for (int element = 3; element <= 7; ++element) seg.add("");
    seg.add("MI");
    seg.add_at_most(run.view(it(30), 32), 80);
    // "NM1*QC*1******MI" alone (no identifier) is not written.
    seg.emit_segment(1, 17);
}

// Requires both fields because the REF that follows is built from exactly these two. The NM1
// itself carries no name, only the entity code and type.
bool NM1_OTHER_PAYER_FACILITY(InstRun& run) {
    if (run.field(it(30), 36).empty() || run.field(it(30), 37).empty()) return false;
    auto& seg = run.seg;
    seg.add("NM1");
    // The service facility location's entity code of each version (as in
    // the claim's own facility loop).
    seg.add(run.Is5010() ? "77" : "FA");
    seg.add("2");
    seg.emit_segment(1, 0);
    return true;
}

// Does not test its fields; the caller runs it only after NM1_OTHER_PAYER_FACILITY returned true,
// which guarantees that both are filled.
void REF_OTHER_PAYER_FACILITY(InstRun& run) {
    auto& seg = run.seg;
    seg.add("REF");
    seg.add_at_most(run.view(it(30), 37), 3);
    x12out::add_cut_and_trim(run, run.field(it(30), 36), x12out::version_width(run, 30, 50));
    seg.emit_segment(1, 6);
}

}  // namespace inst
