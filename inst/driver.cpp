// SPDX-License-Identifier: Apache-2.0
#include "inst/driver.h"

#include <algorithm>

#include "emc/fatal_error.h"
#include "emc/file_trailer.h"
#include "inst/run_context.h"
#include "inst/submitter_receiver.h"
#include "x12out/claim_segments.h"
#include "x12out/converter_files.h"
#include "x12out/envelope_sources.h"

namespace inst {

namespace {

using emc::FatalError;
using emc::it;
using x12out::starts_with;

// Loop levels of the claim's own loops.
constexpr int kLevel1000 = 1000;
constexpr int kLevel2000 = 2000;
constexpr int kLevel2010 = 2010;
constexpr int kLevel2300 = 2300;

// Step 1: X12 version and addenda from 01-42, and the close requests a
// change of it makes.
void check_version(InstRun& run) {
    auto& v = run.version;
    std::string text = run.field(it(1), 42);
    if (text != run.saved_version && !run.saved_version.empty()) {
        run.close.group = true;
        if (text.compare(0, 6, run.saved_version, 0, 6) != 0) run.close.interchange = true;
    }
    run.saved_version = text;
    if (text.size() > 6 && text[6] == 'D') {
        v.AddendaCode = text.substr(7, 3);
        v.AddendaMark = "D";
    } else {
        v.AddendaCode = text.size() > 6 ? text.substr(6, 3) : "";
        v.AddendaMark.clear();
    }
    v.Is5010Base = v.Is5010A1 = v.Is5010Other = false;
    if (text.compare(0, 6, "005010") == 0) {
        v.Is5010 = true;
        v.ImplementationReference = "005010X223";
        if (v.AddendaCode.empty()) v.Is5010Base = true;
        else if (v.AddendaCode == "A1") v.Is5010A1 = true;
        else v.Is5010Other = true;
    } else {
        v.Is5010 = false;
        v.ImplementationReference = "004010X096";
    }
}

// Step 2: the close requests left by the previous claim.
void act_on_close_requests(InstRun& run) {
    if (run.close.interchange) {
        run.env.write_SE();
        run.env.write_GE();
        run.env.write_IEA();
        run.LoopLevel = kLevelInterchange;
    } else if (run.close.group) {
        run.env.write_SE();
        run.env.write_GE();
        run.LoopLevel = kLevelGroup;
    } else if (run.close.transaction_set) {
        run.env.write_SE();
        run.LoopLevel = kLevelTransaction;
    }
    run.close = EnvelopeClose{};
}

// Step 3: whatever envelope the claim needs, and the submitter and receiver
// loops of a new transaction set.
void open_envelopes(InstRun& run) {
    if (run.LoopLevel < kLevelGroup) {
        run.LoopLevel = kLevelInterchange;
        run.env.write_ISA(x12out::institutional_interchange_source(run.emc), run.version);
    }
    if (run.LoopLevel < kLevelTransaction) {
        run.LoopLevel = kLevelGroup;
        run.env.write_GS(x12out::institutional_group_source(run.emc), run.version);
    }
    if (run.LoopLevel < 3) {
        run.LoopLevel = kLevelTransaction;
        run.env.write_ST(run.field(it(1), 28), run.version);
        run.env.write_BHT(run.env.date_ccyymmdd(), run.env.time_hhmm());
        if (!run.Is5010()) run.env.write_REF_transmission(run.version);
    }
    if (run.LoopLevel < kLevel1000) {
        run.LoopLevel = kLevel1000;
        NM1_1000A(run);
        PER_1000A(run);
        NM1_1000B(run);
    }
}

// Step 4: the billing and pay-to provider loops, for a new transaction set
// or a changed provider.
void write_billing_loops(InstRun& run) {
    if (run.LoopLevel >= kLevel2000 && !run.emc.ProviderChanged) return;
    run.LoopLevel = kLevel2000;
    HL_2000A(run);
    bool pt = !run.Is5010() && run.field(it(10), 55) == "PT";
    PRV_PROVIDER(run, pt ? "PT" : "BI", run.Is5010() ? "PXC" : "ZZ", run.field(it(10), 34));
    NM1_2010AA(run);
    N3_2010AA(run);
    N4_2010AA(run);
    write_billing_provider_references(run);
    PER_2010AA(run);
    if (NM1_2010AB(run)) {
        N3_2010AB(run);
        N4_2010AB(run);
        if (!run.Is5010()) REF_2010AB(run);
    }
}

// Puts the 30, 31 and 32 cursors on their first records, payer 1.
void first_payer(InstRun& run) {
    run.emc.select_EMC_record(it(30), emc::kFirst);
    run.emc.select_EMC_record(it(31), emc::kFirst);
    run.emc.select_EMC_record(it(32), emc::kFirst);
    run.PayerSequence = 1;
}

// Moves the 30, 31 and 32 cursors on together; returns the new 30 (0 = none).
int next_payer(InstRun& run) {
    run.emc.select_EMC_record(it(31), emc::kNext);
    run.emc.select_EMC_record(it(32), emc::kNext);
    ++run.PayerSequence;
    return run.emc.select_EMC_record(it(30), emc::kNext);
}

// Step 5: the first payer marked primary (30-28 "Y"), else the first payer.
void select_primary_payer(InstRun& run) {
    first_payer(run);
    for (int record = run.emc.current(it(30)); record != 0; record = next_payer(run)) {
        if (run.field(it(30), 28) == "Y") return;
    }
    first_payer(run);
}

// Step 6: the subscriber and payer loops.
void write_subscriber_loops(InstRun& run) {
    const auto& v = run.version;
    HL_2000B(run);
    SBR_2000B(run);
    run.LoopLevel = kLevel2010;
    NM1_2010BA(run);
    std::string relationship = run.field(it(30), 18);
    bool self = relationship == "18";
    bool address_flag = run.field(it(30), 55) == "Y";
    bool demographics_flag = run.field(it(30), 56) == "Y";
    if (!v.Is5010 || self || address_flag) N3_2010BA(run);
    if (!v.Is5010 || v.Is5010Base || v.Is5010A1 || self || address_flag) N4_2010BA(run);
    if (!v.Is5010 || self || demographics_flag) DMG_2010BA(run);
    REF_2010BA(run);
    if (self) REF_2010BA_CA_Y4(run);

    NM1_2010BB(run);
    N3_2010BB(run);
    N4_2010BB(run);
    write_payer_references(run);
}

// Step 7: the patient loops when the patient is not the subscriber.
void write_patient_loops(InstRun& run) {
    const auto& v = run.version;
    if (run.field(it(30), 18) == "18") return;
    HL_2000C(run);
    PAT_2000C(run);
    run.LoopLevel = kLevel2010;
    NM1_2010CA(run);
    N3_2010CA(run);
    N4_2010CA(run);
    DMG_2010CA(run);
    REF_2010BA_CA_Y4(run);
    if (v.Is5010 && !v.Is5010Base && !v.Is5010A1) write_patient_reference(run);
}

// Step 8: loop 2300 and the claim-level provider loops.
void write_claim_loops(InstRun& run) {
    run.LoopLevel = kLevel2300;
    std::string kind = run.field(it(20), 28);
    run.ClaimKind = kind.empty() ? '\0' : kind[0];
    CLM_2300(run);
    write_claim_dates(run);
    CL1_2300(run);
    PWK_2300(run);
    CN1_2300(run);
    write_claim_amounts(run);
    write_claim_references(run);
    K3_2300(run);
    NTE_2300(run);
    NTE_2300_ADD(run);
    if (run.Is5010()) CRC_2300_EPSDT(run);
    else CR6_2300(run);
    write_claim_codes(run);
    if (!run.Is5010()) write_claim_quantities(run);
    write_claim_providers(run);
}

// Step 9: loops 2320 and 2330 for every payer not marked primary.
void write_other_payer_loops(InstRun& run) {
    first_payer(run);
    for (int record = run.emc.current(it(30)); record != 0;) {
        int sequence = run.PayerSequence;
        if (run.field(it(30), 28) != "Y") write_other_payer(run);
        // The writers may move the cursors: continue from this payer.
        run.emc.select_EMC_record(it(30), sequence);
        run.emc.select_EMC_record(it(31), sequence);
        run.emc.select_EMC_record(it(32), sequence);
        run.PayerSequence = sequence;
        record = next_payer(run);
    }
}

// Step 11: close requests from the trailer records of this claim.
void record_close_requests(InstRun& run) {
    run.close = EnvelopeClose{};
    bool file_trailer = !run.field(it(99), 1).empty();
    bool close_interchange = run.field(it(1), 32) == "Y";
    bool close_group = run.field(it(1), 33) == "Y";
    if (file_trailer && (close_interchange || close_group)) {
        run.close.group = true;
        if (close_interchange) run.close.interchange = true;
    }
    if (!run.field(it(95), 1).empty() && run.field(it(1), 34) == "Y") run.close.group = true;
    if (run.field(it(20), 36) == "Y") run.close.transaction_set = true;
}

// Where the file header keeps what is read before the layout is known.
const x12out::HeaderPlaces kHeader{"01", "\n\n Input File is not an EMC file\n\n Program Terminated\n",
                                              190, 2, 375};

}  // namespace

InstRun::InstRun(std::istream& in, std::ostream& out, emc::EmcSpec spec, x12out::Delimiters delimiters,
                 const platform::Clock& clock)
    : ClaimRun(in, out, std::move(spec), delimiters, clock, x12out::SegmentWriter::kInstitutionalCapacity) {
    // Institutional input loses all four delimiter characters.
    emc.set_blanked_characters(delimiters.reserved(true));
    env.reset_count_after_SE = true;
}

void convert_claim(InstRun& run) {
    check_version(run);
    act_on_close_requests(run);
    open_envelopes(run);
    write_billing_loops(run);
    select_primary_payer(run);
    write_subscriber_loops(run);
    write_patient_loops(run);
    write_claim_loops(run);
    write_other_payer_loops(run);
    write_service_lines(run);
    record_close_requests(run);
}

void close_open_envelopes(InstRun& run) {
    if (run.LoopLevel > kLevelTransaction) {
        run.env.write_SE();
        run.LoopLevel = kLevelTransaction;
    }
    if (run.LoopLevel > kLevelGroup) {
        run.env.write_GE();
        run.LoopLevel = kLevelGroup;
    }
    if (run.LoopLevel > kLevelInterchange) {
        run.env.write_IEA();
        run.LoopLevel = kLevelInterchange;
    }
}

void convert_claims(InstRun& run) {
    while (run.emc.read_EMC_claim(run.input) == 0) convert_claim(run);
    // A file cut short ends here, without trailers.
    emc::require_file_trailer(run.emc);
    close_open_envelopes(run);
}

void convert_stream(std::istream& input, std::ostream& output,
                    const std::vector<std::filesystem::path>& spec_dirs, const platform::Clock& clock) {
    convert_stream(
        input, output,
        [&spec_dirs](const std::string& version) {
            return emc::load_spec_file(emc::Dialect::Institutional, version, spec_dirs);
        },
        clock);
}

void convert_stream(std::istream& input, std::ostream& output, const emc::SpecSource& specs,
                    const platform::Clock& clock, std::size_t feed_after) {
    x12out::HeaderBytes header = x12out::read_header_bytes(input, kHeader);
    emc::EmcSpec spec = specs(header.version);
    // All four delimiters are blanked in the input: all four must differ.
    x12out::require_usable_delimiters(header.delimiters, true);
    InstRun run(input, output, std::move(spec), header.delimiters, clock);
    // Only the claim table reads the input from here on.
    run.emc.set_sole_reader(true, feed_after);
    convert_claims(run);
}

int convert_institutional(const std::filesystem::path& working_dir,
                          const std::vector<std::filesystem::path>& spec_dirs,
                          const platform::Clock& clock) {
    x12out::convert_trans_dat(
        working_dir, [&](std::istream& input, std::ostream& output) { convert_stream(input, output, spec_dirs, clock); },
        [&](std::istream& input) { return x12out::spec_file_of(input, kHeader, emc::Dialect::Institutional, spec_dirs); });
    return 0;
}

}  // namespace inst
