// SPDX-License-Identifier: Apache-2.0
#include "prof/claim_dates_references.h"

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "prof/run_context.h"

namespace prof {

namespace {

namespace rt = emc::rt;

bool begins_with(const std::string& text, char c) { return !text.empty() && text[0] == c; }

bool empty_or_zero_date(const std::string& date) { return date.empty() || date == "00000000"; }

// The first record of the type anywhere in the claim whose field is filled
// (moves that type's cursor and its parent's).
std::string first_filled(ProfRun& run, emc::RecordType type, int field, int* record = nullptr) {
    std::string value;
    int found = run.emc.next_EMC_nonblank(type, emc::kFirst, field, value);
    if (record != nullptr) *record = found;
    return value;
}

// Searches of the claim's reference list: position of the next entry with
// the qualifier from `start` on, or -1.
int find_reference(ProfRun& run, const char* qualifier, int start = 0) {
    return emc::find_code(run.subscriber.ClaimCodeList, qualifier, "", start);
}

std::string reference_value(ProfRun& run, int position) {
    return run.subscriber.ClaimCodeList[static_cast<std::size_t>(position)].value;
}

// REF with the first entry of the qualifier, when there is one.
void write_first_reference(ProfRun& run, const char* qualifier) {
    int position = find_reference(run, qualifier);
    if (position >= 0) REF_2300(run, qualifier, reference_value(run, position));
}

// REF for the entries of the qualifier in list order, until `limit`
// references have been written; returns how many were.
int write_references(ProfRun& run, const char* qualifier, int limit) {
    int written = 0;
    for (int position = find_reference(run, qualifier); position >= 0 && written < limit;
         position = find_reference(run, qualifier, position + 1)) {
        if (REF_2300(run, qualifier, reference_value(run, position))) ++written;
    }
    return written;
}

// Claim amounts: "Z" stands for an explicit zero, anything else is a zoned
// amount with two implied decimals.
std::string claim_amount(const std::string& value) {
    if (begins_with(value, 'Z')) return "Z";
    return emc::implied_decimal(value, 2);
}

void write_claim_dates(ProfRun& run) {
    ClaimLevelValueSet& claim = run.ClaimLevelValues;
    const bool is5010 = run.Is5010();
    const bool dental = run.IsDental();

    // Initial treatment: from whichever of FB0-70 and GC0-5 comes first in
    // the file.
    int fb0 = 0, gc0 = 0;
    std::string treatment = first_filled(run, rt::FB0, 70, &fb0);
    std::string manipulation = first_filled(run, rt::GC0, 5, &gc0);
    if (fb0 != 0 && (gc0 == 0 || gc0 > fb0)) claim.date_454 = treatment;
    else if (gc0 != 0) claim.date_454 = manipulation;
    DTP_2300(run, "454", "D8", claim.date_454);

    if (dental && !is5010) DTP_2300_330(run);

    // Last seen: the claim's date, else the first line's last seen date
    // (FB0-48, the date each line compares with this one).
    claim.date_304 = run.field(rt::EA0, 48);
    if (empty_or_zero_date(claim.date_304)) claim.date_304 = first_filled(run, rt::FB0, 48);
    DTP_2300(run, "304", "D8", claim.date_304);

    const bool onset_is_484 = begins_with(run.field(rt::EA0, 6), '2');
    if (!onset_is_484) DTP_2300(run, "431", "D8", run.field(rt::EA0, 80));

    claim.date_453 = first_filled(run, rt::GC0, 12);
    DTP_2300(run, "453", "D8", claim.date_453);

    if (!is5010) DTP_2300(run, "438", "D8", run.field(rt::EA0, 16));

    // Accident.
    const std::string accident_date = run.field(rt::EA0, 7);
    const std::string accident = run.field(rt::EA0, 5);
    const bool accident_claim =
        begins_with(accident, 'A') || begins_with(accident, 'O') ||
        (begins_with(run.field(rt::EA0, 4), 'Y') && (dental || is5010)) ||
        (begins_with(run.field(rt::EA0, 9), 'Y') && !dental && !is5010);
    if (!accident_date.empty() && accident_claim) {
        const std::string hour = run.field(rt::EA0, 11);
        if (is5010 || dental || hour.empty()) {
            DTP_2300(run, "439", "D8", accident_date);
        } else {
            DTP_2300(run, "439", "DT", x12out::strprintf("%.8s%s01", accident_date.c_str(), hour.c_str()));
        }
    }

    claim.date_452.clear();
    if (dental) {
        claim.date_452 = first_filled(run, rt::FD0, 19);
        DTP_2300(run, "452", "D8", claim.date_452);
    }

    // Dental service date or range.
    claim.date_472.clear();
    if (dental && run.view(rt::EA0, 62) != "PB") {
        const std::string from = run.field(rt::CA0, 43);
        const std::string to = run.field(rt::CA0, 44);
        if (!empty_or_zero_date(from)) {
            if (empty_or_zero_date(to) || to == from) {
                claim.date_472 = from;
                DTP_2300(run, "472", "D8", claim.date_472);
            } else {
                claim.date_472 = from + "-" + to;
                DTP_2300(run, "472", "RD8", claim.date_472);
            }
        }
    }

    if (onset_is_484) DTP_2300(run, "484", "D8", accident_date);

    claim.date_455 = first_filled(run, rt::GC0, 6);
    DTP_2300(run, "455", "D8", claim.date_455);

    DTP_2300(run, "471", "D8", run.field(rt::EA1, 39));

    // Hospitalisation: one range in 005010 when both dates are there.
    const std::string admitted = run.field(rt::EA0, 18);
    const std::string discharged = run.field(rt::EA0, 19);
    if (is5010 && !admitted.empty() && !discharged.empty() && admitted.compare(0, 8, "00000000") != 0 &&
        discharged.compare(0, 8, "00000000") != 0) {
        DTP_2300(run, "314", "RD8", admitted + "-" + discharged);
    } else {
        DTP_2300(run, "360", "D8", admitted);
        DTP_2300(run, "361", "D8", discharged);
    }

    DTP_2300(run, "297", "D8", run.field(rt::EA1, 38));
    DTP_2300(run, "296", "D8", run.field(rt::EA1, 12));
    DTP_2300(run, "435", "D8", run.field(rt::EA0, 28));
    DTP_2300(run, "096", "D8", run.field(rt::EA0, 29));
    DTP_2300(run, "090", "D8", run.field(rt::EA1, 25));
    DTP_2300(run, "091", "D8", run.field(rt::EA1, 33));
    if (is5010) DTP_2300(run, "444", "D8", run.field(rt::EA1, 40));
}

void write_claim_amounts(ProfRun& run) {
    std::string paid = run.field(rt::XA0, 25);
    if (paid.empty()) paid = run.field(rt::XA0, 19);
    AMT_2300(run, "F5", claim_amount(paid));

    if (!run.Is5010() && !run.IsDental()) AMT_2300(run, "NE", claim_amount(run.field(rt::EA0, 56)));
}

void write_claim_references(ProfRun& run) {
    ClaimLevelValueSet& claim = run.ClaimLevelValues;
    const bool is5010 = run.Is5010();

    // Predetermination of benefits: the first one, or up to five in 004010.
    if (run.IsDental()) {
        if (find_reference(run, "G3") < 0) REF_2300(run, "G3", first_filled(run, rt::FD0, 26));
        else if (is5010) write_first_reference(run, "G3");
        else write_references(run, "G3", 5);
    }

    write_first_reference(run, "4N");

    // Medicare section 4081 indicator of the primary payer.
    const std::string indicator = run.field(rt::DA0, 30);
    if (begins_with(indicator, '1')) REF_2300(run, "F5", "Y");
    else if (begins_with(indicator, '2')) REF_2300(run, "F5", "N");

    claim.EW = first_filled(run, rt::FA0, 31);
    if (!claim.EW.empty() && run.view(rt::CA0, 63) != "Y") REF_2300(run, "EW", claim.EW);

    // Referral and prior authorization numbers: two references at most,
    // and in 005010 only the first of each kind.
    const bool referrals = run.view(rt::CA0, 54) != "Y";
    const bool authorizations = run.view(rt::CA0, 55) != "Y";
    if (is5010) {
        if (referrals) write_first_reference(run, "9F");
        if (authorizations) write_first_reference(run, "G1");
    } else {
        int written = referrals ? write_references(run, "9F", 2) : 0;
        if (authorizations) write_references(run, "G1", 2 - written);
    }

    // Payer claim control number.
    int position = find_reference(run, "F8");
    if (position >= 0) {
        REF_2300(run, "F8", reference_value(run, position));
    } else {
        std::string original = run.field(rt::EA0, 57);
        if (original.empty()) original = run.field(rt::EA0, 47);
        REF_2300(run, "F8", original);
    }

    position = find_reference(run, "X4");
    claim.X4 = position >= 0 ? reference_value(run, position) : first_filled(run, rt::FA0, 34);
    if (!claim.X4.empty() && run.view(rt::CA0, 56) != "Y") REF_2300(run, "X4", claim.X4);

    REF_2300(run, "LX", run.field(rt::EA0, 64));

    write_first_reference(run, "D9");

    if (!is5010) write_references(run, "1S", 4);

    std::string record_number = run.field(rt::EA1, 37);
    if (record_number.empty()) record_number = run.field(rt::EA1, 11);
    REF_2300(run, "EA", record_number);

    // Special program: a code CLM12 could not carry goes out as P4.
    position = find_reference(run, "P4");
    if (position >= 0) REF_2300(run, "P4", reference_value(run, position));
    else if (run.claim.special_program_rejected) REF_2300(run, "P4", run.field(rt::EA0, 43));

    if (is5010) write_first_reference(run, "1J");
}

}  // namespace

void write_claim_dates_amounts_references(ProfRun& run) {
    run.ClaimLevelValues = ClaimLevelValueSet{};
    write_claim_dates(run);
    if (run.IsDental()) {
        DN1_2300(run);
        DN2_2300(run);
    }
    PWK_2300(run);
    CN1_2300(run);
    write_claim_amounts(run);
    write_claim_references(run);
}

}  // namespace prof
