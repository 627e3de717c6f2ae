// SPDX-License-Identifier: Apache-2.0
#include "prof/driver.h"

#include <algorithm>

#include "emc/fatal_error.h"
#include "emc/file_trailer.h"
#include "x12out/converter_files.h"
#include "x12out/envelope_sources.h"
#include "prof/run_context.h"

namespace prof {

namespace {

using emc::FatalError;
namespace rt = emc::rt;

// Passed to the ClaimRun base by the ProfRun constructor at the end of this file; nothing else
// here reads it.
constexpr std::size_t kSegmentCapacity = 1024;

bool starts_with(std::string_view text, const char* prefix) { return text.starts_with(prefix); }

// LoopLabel comparisons: the whole six characters, or the first five.
bool label_below(const ProfRun& run, const char* label) { return run.LoopLabel < label; }
// Labels are padded to six characters, so text order is also loop order: "0000  " (nothing open),
// "0001  " (interchange open), "0011  " (group open), "0020  " (transaction set open), then the
// loops from "1000  " up. A new label must keep that order, because every decision to open or
// close an envelope rests on these comparisons.
bool label_above(const ProfRun& run, const char* label) { return run.LoopLabel > label; }
bool label5_below(const ProfRun& run, const char* label) {
    return run.LoopLabel.compare(0, 5, label, 5) < 0;
}

// Step 1: dental or professional, X12 version and addenda, and the close
// requests a change of either makes.
void check_version(ProfRun& run) {
    auto& v = run.version;
    std::string batch_type = run.field(rt::BA0, 3);
    if (!batch_type.empty()) {
        bool dental = batch_type == "200";
        // A switch between dental and professional needs a new group only if one is open. At "0001
        // " or below there is none to close. IsDental must be settled before the implementation
        // reference is chosen further down.
        if (dental != v.IsDental && label_above(run, "0001  ")) run.close.group = true;
        v.IsDental = dental;
    }
    std::string text = run.field(rt::AA0, 50);
    // An empty saved version, as before the first claim, requests nothing. Otherwise any
    // difference closes the group, and a difference in the first six characters closes the
    // interchange too: "005010" to "005010A1" closes the group only, "004010A1" to "005010A1"
    // closes both.
    if (text != run.saved_version && !run.saved_version.empty()) {
        run.close.group = true;
        if (text.compare(0, 6, run.saved_version, 0, 6) != 0) run.close.interchange = true;
    }
    run.saved_version = text;
    // The addenda code follows the six version characters, after an optional "D": "005010A1" gives
    // code "A1" and no mark, "005010DA1" gives code "A1" and mark "D". The size checks keep substr
    // within the text when the version is short.
    if (text.size() > 6 && text[6] == 'D') {
        v.AddendaCode = text.substr(7, 3);
        v.AddendaMark = "D";
    } else {
        v.AddendaCode = text.size() > 6 ? text.substr(6, 3) : "";
        v.AddendaMark.clear();
    }
    // At most one of the three is true, and none for a version other than 005010. They are cleared
    // first because the run keeps them from claim to claim.
    v.Is5010Base = v.Is5010A1 = v.Is5010Other = false;
    if (text.compare(0, 6, "005010") == 0) {
        v.Is5010 = true;
        v.ImplementationReference = v.IsDental ? "005010X224" : "005010X222";
        // "005010" alone is the base version and "005010A1" is A1; any other addenda code, such as
        // "A2", counts as Is5010Other.
        if (v.AddendaCode.empty()) v.Is5010Base = true;
        else if (v.AddendaCode == "A1") v.Is5010A1 = true;
        else v.Is5010Other = true;
    } else {
        v.Is5010 = false;
        v.ImplementationReference = v.IsDental ? "004010X097" : "004010X098";
    }
}

// Step 2: a header flag that closes the interchange before this header's
// first claim (acts once per header record), then the pending closes.
void act_on_close_requests(ProfRun& run) {
    std::string flag;
    run.emc.get_EMC_field(rt::AA0, emc::kCurrent, 48, flag);
    // With no group open the flag requests nothing, yet the clear below still runs, so a flag seen
    // on the very first claim is used up without effect.
    if (flag == "Y" && label_above(run, "0001  ")) run.close.interchange = true;
    run.emc.clear_EMC_field();

    // Only the widest request is carried out, since closing an outer envelope includes the inner
    // ones; trailers go from the inside out. The label set in each branch tells open_envelopes
    // where to resume: "0000  " leads to ISA, GS and ST, "0001  " to GS and ST, "0011  " to ST
    // alone.
    if (run.close.interchange) {
        run.env.write_SE();
        run.env.write_GE();
        run.env.write_IEA();
        run.LoopLabel = "0000  ";
    } else if (run.close.group) {
        run.env.write_SE();
        run.env.write_GE();
        run.LoopLabel = "0001  ";
    } else if (run.close.transaction_set) {
        run.env.write_SE();
        run.LoopLabel = "0011  ";
    }
    // Requests come from record_close_requests for the previous claim as well as from
    // check_version, so they are dropped only once acted on; left set, they would close the
    // envelopes again.
    run.close = EnvelopeClose{};
}

// Steps 3-5: whatever envelope the claim needs.
void open_envelopes(ProfRun& run) {
    // The label stays at "0000  " after ISA. That is below "0010  ", so GS follows, and the "0010
    // " set there makes ST follow in turn.
    if (run.LoopLabel == "0000  ") {
        run.env.write_ISA(x12out::professional_interchange_source(run.emc), run.version);
    }
    if (label_below(run, "0010  ")) {
        run.LoopLabel = "0010  ";
        run.env.write_GS(x12out::professional_group_source(run.emc), run.version);
    }
    if (label_below(run, "0020  ")) {
        run.LoopLabel = "0020  ";
        run.env.write_ST(run.field(rt::AA0, 38), run.version);
        run.env.write_BHT(run.field(rt::AA0, 15), run.field(rt::AA0, 16));
        if (!run.Is5010()) run.env.write_REF_transmission(run.version);
    }
}

// Steps 6 and 7: submitter, receiver and (for a new transaction set or a
// changed provider) the billing and pay-to provider loops.
void write_header_loops(ProfRun& run) {
    // True right after a new ST, which leaves the label at "0020  ". A later claim in the same
    // transaction set arrives with a label above this and skips the submitter and receiver.
    if (label_below(run, "1000  ")) {
        run.LoopLabel = "1000  ";
        NM1_1000A(run);
        PER_1000A(run);
        NM1_1000B(run);
    }
    // After the submitter loops the label is "1000  ", so a new transaction set gets its provider
    // loops. For a continuing claim the label is already past "2000A", and only ProviderChanged
    // brings them back.
    if (label5_below(run, "2000A") || run.emc.ProviderChanged) {
        run.LoopLabel = "2000A ";
        HL_2000A(run);
        PRV_2000A(run);
        run.LoopLabel = "2010AA";
        NM1_2010AA(run, 1);
        N3_2010AA(run, 1);
        N4_2010AA(run, 1);
        REF_2010AA(run);
        PER_2010AA(run);
        run.LoopLabel = "2010AB";
        prerender_pay_to(run);
        if (NM1_2010AB(run, 1)) {
            N3_2010AB(run, 1);
            N4_2010AB(run, 1);
            if (!run.Is5010()) REF_2010AB(run);
        }
    }
}

// Step 8: the subscriber, payer and (004010) responsible party loops.
void write_subscriber_loops(ProfRun& run) {
    const auto& v = run.version;
    run.LoopLabel = "2000B ";
    HL_2000B(run);
    SBR_2000B(run);
    PAT_2000B(run);
    build_claim_code_list(run);

    run.LoopLabel = "2010BA";
    NM1_2010BA(run);
    std::string address_flag = run.field(rt::DA0, 45);
    std::string demographics_flag = run.field(rt::DA0, 46);
    bool self = starts_with(run.SubscriberRelationship, "18");
    if (!v.Is5010 || self || address_flag == "Y") N3_2010BA(run);
    // Wider than the N3 condition above: a 005010 base claim, or a dental A1 one, gets N4 even
    // when the patient is not the subscriber and DA0-45 is not "Y", in which case N3 is left out.
    if (!v.Is5010 || v.Is5010Base || (v.IsDental && v.Is5010A1) || self || address_flag == "Y") {
        N4_2010BA(run);
    }
    if (!v.Is5010 || self || demographics_flag == "Y") DMG_2010BA(run);
    REF_2010BA(run);
    // When the subscriber is the patient, these segments belong here; otherwise
    // write_patient_loops calls the same writers, with 0 instead of 1 for PER. The two tests on
    // "18" are opposites, so a claim gets them once.
    if (self) {
        bool contact = REF_2010BA_CA_Y4(run);
        if (v.Is5010 && contact) PER_2010BA(run, 1);
    }

    run.LoopLabel = "2010BB";
    NM1_2010BB(run);
    N3_2010BB(run);
    N4_2010BB(run);
    REF_2010BB(run);

    if (!v.Is5010) {
        run.LoopLabel = "2010BC";
        if (NM1_2010BC(run)) {
            N3_2010BC(run);
            N4_2010BC(run);
        }
    }
}

// Step 9: the patient loops when the patient is not the subscriber.
void write_patient_loops(ProfRun& run) {
    const auto& v = run.version;
    if (starts_with(run.SubscriberRelationship, "18")) return;
    run.LoopLabel = "2000C ";
    HL_2000C(run);
    PAT_2000C(run);
    run.LoopLabel = "2010CA";
    NM1_2010CA(run);
    N3_2010CA(run);
    N4_2010CA(run);
    DMG_2010CA(run);
    bool contact = REF_2010BA_CA_Y4(run);
    // Holds for professional A1 and for the other addenda codes, dental or not; base and dental A1
    // claims skip it. Either reference is enough to call for the PER below.
    if (v.Is5010 && !v.Is5010Base && !(v.IsDental && v.Is5010A1)) {
        if (write_patient_identifier_reference(run)) contact = true;
    }
    if (v.Is5010 && contact) PER_2010BA(run, 0);
}

// Steps 10 and 11: loop 2300 and the claim-level provider loops.
void write_claim_loops(ProfRun& run) {
    const auto& v = run.version;
    run.LoopLabel = "2300  ";
    forget_claim_ambulance_record(run);
    // Must be rebuilt before the 2310 loops: entry_for looks providers up in this table and hands
    // out pointers into it, so the table must not be resized while those loops run.
    build_claim_provider_table(run, run.ClaimProviderTable);
    // CLM_2300 clears the claim's provider slots, so it has to run before the 2310 writers fill
    // them. Run later, it would wipe what the line provider loops compare against.
    CLM_2300(run);
    write_claim_dates_amounts_references(run);
    K3_2300(run);
    NTE_2300(run);
    CR1_2300(run);
    CR2_2300(run);
    CRC_2300_AMB(run);
    CRC_2300_HB(run);
    CRC_2300_EPSDT(run);
    HI_2300(run);
    if (v.Is5010) {
        HI_2300_ANSTH(run);
        HI_2300_COND(run);
    }

    run.LoopLabel = "2310  ";
    // The claim provider table's entry for a role (nothing when its flag
    // field says "Y"); the entry is read, never changed, by the writers.
    const ProviderEntry* entry = nullptr;
    // A flag_field of 0 means no CA0 flag is consulted, as for "FACC". The entry pointer is null
    // unless this returns true, so callers dereference it only behind the && that tests the
    // result.
    auto entry_for = [&](const char* key, int flag_field) {
        entry = nullptr;
        if (flag_field && run.view(rt::CA0, flag_field) == "Y") return false;
        int index = lookup_provider(run.ClaimProviderTable, key, 0);
        if (index < 0) return false;
        entry = &run.ClaimProviderTable[static_cast<std::size_t>(index)];
        return true;
    };
    if (entry_for("REFC", 57) && NM1_2310A(run, *entry)) {
        PRV_2310A(run, *entry);
        REF_2310A(run, *entry);
    }
    if (entry_for("RF2C", 58) && NM1_2310A(run, *entry)) {
        PRV_2310A(run, *entry);
        REF_2310A(run, *entry);
    }
    if (NM1_2310B(run)) {
        PRV_2310B(run);
        REF_2310B(run);
    }
    // Runs for both versions and before any service line of this claim, so the lines start without
    // a type carried over from the previous claim.
    forget_purchased_service_provider(run);
    if (!v.Is5010) {
        // Unlike the other roles, this provider does not come from the claim table: NM1_2310C
        // fills the local entry, and REF_2310C then reads it.
        ProviderEntry purchased;
        if (NM1_2310C(run, purchased)) REF_2310C(run, purchased);
    }
    if (entry_for("FACC", 0) && NM1_2310D_C(run, *entry)) {
        N3_2310D_C(run, *entry);
        N4_2310D_C(run, *entry);
        REF_2310D_C(run, *entry);
        if (v.Is5010) PER_2310D_C(run, *entry);
    }
    // NM1 stores the surgeon in its claim slot and REF adds the identifiers it writes.
    // NM1_2420B_AS compares each line's surgeon with that slot, so this must precede the service
    // lines.
    if (v.IsDental && entry_for("ASTC", 60) && NM1_2310D_AS(run, *entry)) {
        PRV_2310D_AS(run, *entry);
        REF_2310D_AS(run, *entry);
    }
    if (entry_for("SUPC", 59) && NM1_2310E(run, *entry)) REF_2310E(run, *entry);
    if (v.Is5010) {
        if (NM1_2310E_AMB(run)) {
            N3_2310E_AMB(run);
            N4_2310E_AMB(run);
        }
        if (NM1_2310F_AMB(run)) {
            N3_2310F_AMB(run);
            N4_2310F_AMB(run);
        }
    }
}

// Step 12: one 2320 loop per other payer, in DA0 order, up to the first DA0
// without a payer sequence.
void write_other_payer_loops(ProfRun& run) {
    const auto& v = run.version;
    run.LoopLabel = "2320  ";
    for (int record = run.emc.select_EMC_record(rt::DA0, emc::kFirst); record != 0;) {
        std::string sequence = run.field(rt::DA0, 4);
        // An empty sequence ends the whole loop, while one that does not begin with "I" only skips
        // its own record. With records "I", "", "I" the third is never reached.
        if (sequence.empty()) break;
        if (sequence[0] == 'I') {
            SBR_2320(run);
            CAS_2320(run);
            build_payer_amount_table(run);
            write_payer_amounts(run);
            if (!v.Is5010) DMG_2320(run);
            OI_2320(run);
            MOA_2320(run);
            build_payer_code_list(run);
            NM1_2330A(run);
            N3_2330A(run);
            N4_2330A(run);
            write_other_subscriber_references(run);
            NM1_2330B(run);
            if (v.Is5010) {
                N3_2330B(run);
                N4_2330B(run);
            }
            write_payer_adjudication_and_references(run);
            if (!v.Is5010) NM1_2330C(run);
        }
        // The writers may move the DA0 cursor: continue from this record.
        run.emc.select_EMC_record(rt::DA0, record);
        record = run.emc.select_EMC_record(rt::DA0, emc::kNext);
    }
}

// Step 13: every service line of the claim.
void write_service_lines(ProfRun& run) {
    // Set even when the claim has no FA0. It lies above the envelope and header labels, so the
    // next claim continues under what is open unless a close request lowers it.
    run.LoopLabel = "2400  ";
    run.line_number = 1;
    for (int record = run.emc.select_EMC_record(rt::FA0, emc::kFirst); record != 0;) {
        service_line_body(run, run.line_number);
        ++run.line_number;
        // The line writers may move the FA0 cursor: continue from this line.
        run.emc.select_EMC_record(rt::FA0, record);
        record = run.emc.select_EMC_record(rt::FA0, emc::kNext);
    }
}

// Step 14: close requests from the header and trailer records of this claim.
void record_close_requests(ProfRun& run) {
    // Nothing is closed here. The requests wait for act_on_close_requests at the next claim; after
    // the last claim close_open_envelopes closes by label instead, so no trailer is written twice.
    run.close = EnvelopeClose{};
    auto first = [](const std::string& s) { return s.empty() ? '\0' : s[0]; };
    char at_file_end_interchange = first(run.field(rt::AA0, 41));
    char at_file_end_group = first(run.field(rt::AA0, 42));
    char at_batch_end_group = first(run.field(rt::AA0, 43));
    // The file-end flags count only when a ZA0 record is present with this claim. If both are "Y",
    // the interchange request alone is set, as it closes the group too.
    if ((at_file_end_interchange == 'Y' || at_file_end_group == 'Y') &&
        starts_with(run.view(rt::ZA0, 1), "Z")) {
        if (at_file_end_interchange == 'Y') run.close.interchange = true;
        else run.close.group = true;
    }
    if (at_batch_end_group == 'Y' && starts_with(run.view(rt::YA0, 1), "Y")) {
        run.close.group = true;
    }
    if (run.view(rt::CA0, 40) == "Y") run.close.transaction_set = true;
}

// Where the file header keeps what is read before the layout is known.
const x12out::HeaderPlaces kHeader{"AA0", "\n\n TRANS.DAT Input Invalid\n\n Program Terminated\n",
                                              245, 3, 444};

}  // namespace

ProfRun::ProfRun(std::istream& in, std::ostream& out, emc::EmcSpec spec,
                 x12out::Delimiters delimiters, const platform::Clock& clock)
    : ClaimRun(in, out, std::move(spec), delimiters, clock, kSegmentCapacity) {}

// The order is binding: the version decides which closes are requested, closes lower the label,
// and the label decides which envelopes and header loops are written. Claim-level providers must
// come before the lines compared with them, and the close requests are recorded last, for the next
// claim.
void convert_claim(ProfRun& run) {
    check_version(run);
    act_on_close_requests(run);
    open_envelopes(run);
    write_header_loops(run);
    write_subscriber_loops(run);
    write_patient_loops(run);
    write_claim_loops(run);
    write_other_payer_loops(run);
    write_service_lines(run);
    record_close_requests(run);
}

// Each test asks whether that level is open: at "0011  " there is no transaction set, so only GE
// and IEA are written. The label is not reset, so this is to be called once, at the end.
void close_open_envelopes(ProfRun& run) {
    if (label_above(run, "0011  ")) run.env.write_SE();
    if (label_above(run, "0001  ")) run.env.write_GE();
    if (label_above(run, "0000  ")) run.env.write_IEA();
}

void convert_claims(ProfRun& run) {
    while (run.emc.read_EMC_claim(run.input) == 0) convert_claim(run);
    // A file cut short ends here, without trailers.
    emc::require_file_trailer(run.emc);
    close_open_envelopes(run);
}

// Wraps the directories in a loader for the overload below. Capturing them by reference holds
// because the loader is used only during this call.
void convert_stream(std::istream& input, std::ostream& output,
                    const std::vector<std::filesystem::path>& spec_dirs, const platform::Clock& clock) {
    convert_stream(
        input, output,
        [&spec_dirs](const std::string& version) {
            return emc::load_spec_file(emc::Dialect::Professional, version, spec_dirs);
        },
        clock);
}

void convert_stream(std::istream& input, std::ostream& output, const emc::SpecSource& specs,
                    const platform::Clock& clock, std::size_t feed_after) {
    // The header comes first because its version selects the field layout and its delimiters are
    // needed to construct the run.
    x12out::HeaderBytes header = x12out::read_header_bytes(input, kHeader);
    emc::EmcSpec spec = specs(header.version);
    // A 005010 interchange also has a repetition separator (ISA11): it too
    // must differ from the other delimiters and is blanked in the input.
    const emc::FieldSpec& x12_version = spec.field(rt::AA0, 50);
    // The length checks come before compare, which would throw if the start lay beyond the end of
    // a short header line.
    const bool repetition = x12_version.length > 0 &&
                            header.line.size() > static_cast<std::size_t>(x12_version.start) &&
                            header.line.compare(static_cast<std::size_t>(x12_version.start), 6, "005010") == 0;
    x12out::require_usable_delimiters(header.delimiters, repetition);
    // The layout is moved into the run here, so spec and the x12_version reference must not be
    // used after this line.
    ProfRun run(input, output, std::move(spec), header.delimiters, clock);
    if (repetition) run.emc.set_blanked_characters(header.delimiters.reserved(true));
    // Only the claim table reads the input from here on.
    run.emc.set_sole_reader(true, feed_after);
    convert_claims(run);
}

// The second callback names the layout file for an input from the same header places the
// conversion uses. The result is 0 whenever the function returns; a failure leaves as an
// exception.
int convert_professional(const std::filesystem::path& working_dir,
                         const std::vector<std::filesystem::path>& spec_dirs,
                         const platform::Clock& clock) {
    x12out::convert_trans_dat(
        working_dir, [&](std::istream& input, std::ostream& output) { convert_stream(input, output, spec_dirs, clock); },
        [&](std::istream& input) { return x12out::spec_file_of(input, kHeader, emc::Dialect::Professional, spec_dirs); });
    return 0;
}

}  // namespace prof
