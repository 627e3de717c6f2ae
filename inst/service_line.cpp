// SPDX-License-Identifier: Apache-2.0
#include "inst/service_line.h"

#include "emc/code_lists.h"
#include "emc/conversions.h"
#include "inst/claim_information.h"
#include "inst/line_adjudication.h"
#include "inst/line_providers.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"
#include "x12out/line_segments.h"

namespace inst {

namespace {

using emc::implied_decimal;
using x12out::starts_with;

// A field of the current service record (empty for field 0), as a view
// into the stored record.
std::string_view line_field(const InstRun& run, int field) {
    return field == 0 ? std::string_view() : run.emc.field_view_at(run.line.service_record, field);
}

// A date that is blank or begins with "00000000" stands for no date.
bool no_date(std::string_view date) { return date.empty() || date.starts_with("00000000"); }

// The line description of a 60 or 61 line (66-10); 50 lines have none.
std::string_view line_description(const InstRun& run, int record_kind) {
    if (record_kind == 50) return {};
    return run.emc.field_view_at(first_line_child(run, record_kind, 6), 10);
}

// Appends at most n characters of a text, up to a NUL (as "%.ns" prints it).
void append_at_most(std::string& out, std::string_view text, std::size_t n) {
    text = text.substr(0, n);
    out.append(text.substr(0, text.find('\0')));
}

// SV202: qualifier, procedure code, the modifiers up to the first empty one
// (two characters each) and, in 005010, the description after the fourth
// modifier position.
std::string procedure_composite(const InstRun& run, int record_kind, const LineFields& f,
                                std::string_view revenue_code, std::string_view procedure) {
    const bool is5010 = run.Is5010();
    const char c = run.seg.delimiters().component;
    std::string_view qualifier = line_field(run, f.procedure_qualifier);
    if (qualifier.empty()) {
        // Accommodation revenue codes 002x carry a HIPPS rate code.
        if (starts_with(revenue_code, "002")) qualifier = is5010 ? "HP" : "ZZ";
        else qualifier = "HC";
    }
    if (is5010 && qualifier == "ZZ") qualifier = "HP";

    std::string composite(qualifier);
    composite += c;
    append_at_most(composite, procedure, 40);
    int modifiers = 0;
    for (int field : f.modifiers) {
        const std::string_view modifier = line_field(run, field).substr(0, 2);
        if (modifier.empty()) break;
        composite += c;
        composite.append(modifier);
        ++modifiers;
    }
    const std::string_view description = line_description(run, record_kind);
    if (is5010 && !description.empty()) {
        composite.append(static_cast<std::size_t>(4 - modifiers), c);
        composite += c;
        append_at_most(composite, description, 80);
    }
    return composite;
}

// SV206 (004010): a rate "Z..." is an explicit zero; a zero rate is written
// only for the room and board revenue codes 0100 to 0219.
std::string unit_rate(const InstRun& run, const LineFields& f, std::string_view revenue_code) {
    if (run.Is5010()) return {};
    const std::string_view rate = line_field(run, f.unit_rate);
    if (starts_with(rate, "Z")) return "0";
    std::string amount = implied_decimal(rate, 2);
    if (amount != "0") return amount;
    const std::string_view code = revenue_code.substr(0, 4);
    return code >= "0100" && code <= "0219" ? amount : std::string();
}

// The 2410, 2420 and 2430 loops of a line.
void write_child_loops(InstRun& run, int record_kind) {
    if (record_kind != 50 && LIN_2410(run)) {
        CTP_2410(run);
        REF_2410(run);
    }
    if (run.Is5010()) write_line_providers(run, record_kind);
    write_line_adjudication(run, record_kind);
}

// One service line: loop 2400 and its 2410, 2420 and 2430 loops. The
// segments that come from the service record's children are the same for
// every line of the record: the first line (`first`) writes and keeps them,
// the others write them again. Their writers move only the cursors of the
// child types, each walk starting from the first record, so the cursors end
// where one pass leaves them either way.
void write_service_line(InstRun& run, int record_kind, const LineFields& fields, bool first) {
    auto& st = run.line;
    auto& seg = run.seg;
    // Writes (and keeps) the segments on the first line, repeats them after.
    auto shared = [&](x12out::SegmentRecording& kept, auto write) {
        if (!first) {
            seg.replay(kept);
            return;
        }
        seg.begin_recording(kept);
        write();
        seg.end_recording();
    };
    LX_2400(run, st.line_number);
    SV2_2400(run, record_kind, fields);
    shared(st.paperwork, [&] { PWK_2400(run, record_kind); });
    DTP_2400(run, fields);
    REF_AMT_2400(run, fields);
    shared(st.child_loops, [&] { write_child_loops(run, record_kind); });
}

}  // namespace

// ---- Slots ------------------------------------------------------------------

std::vector<int> line_slots(int record_kind) {
    switch (record_kind) {
    case 50: return {4, 11, 18, 25};
    case 60: return {4, 13, 22};
    case 61: return {4, 14, 24};
    default: return {};
    }
}

LineFields line_fields(int record_kind, int slot) {
    LineFields f;
    const int p = slot;
    f.revenue_code = p;
    switch (record_kind) {
    case 50: {
        const int q = (p - 4) / 7;
        const int s = 7 * q;
        f.procedure_code = s + 36;
        f.procedure_qualifier = s + 37;
        f.modifiers = {s + 38, s + 39, s + 40, s + 41};
        f.charge = p + 3;
        f.unit_qualifier = q + 32;
        f.units = q + 84;
        f.unit_rate = p + 1;
        f.non_covered_charge = p + 4;
        f.from_date = s + 42;
        f.to_date = q + 64;
        f.assessment_date = q + 68;
        f.control_number = q + 72;
        f.tax_amount = q + 76;
        f.facility_tax_amount = q + 80;
        break;
    }
    case 60: {
        const int q = (p - 4) / 9;
        f.procedure_code = p + 1;
        f.procedure_qualifier = q + 40;
        f.modifiers = {p + 2, p + 3, 2 * q + 31, 2 * q + 32};
        f.charge = p + 5;
        f.unit_qualifier = q + 37;
        f.units = q + 61;
        f.unit_rate = q + 49;
        f.non_covered_charge = p + 6;
        f.from_date = p + 8;
        f.to_date = q + 43;
        f.assessment_date = q + 46;
        f.control_number = q + 52;
        f.tax_amount = q + 55;
        f.facility_tax_amount = q + 58;
        break;
    }
    case 61: {
        const int q = (p - 4) / 10;
        f.procedure_code = p + 1;
        f.procedure_qualifier = q + 43;
        f.modifiers = {p + 2, p + 3, 2 * q + 34, 2 * q + 35};
        f.charge = p + 6;
        f.unit_qualifier = q + 40;
        f.units = q + 64;
        f.unit_rate = q + 52;
        f.non_covered_charge = p + 7;
        f.from_date = p + 5;
        f.to_date = q + 46;
        f.assessment_date = q + 49;
        f.control_number = q + 55;
        f.tax_amount = q + 58;
        f.facility_tax_amount = q + 61;
        break;
    }
    default:
        f.revenue_code = 0;
        break;
    }
    return f;
}

bool is_service_line(std::string_view revenue_code) {
    std::size_t i = 0;
    while (i < revenue_code.size() && revenue_code[i] == ' ') ++i;
    for (; i < revenue_code.size() && revenue_code[i] >= '0' && revenue_code[i] <= '9'; ++i) {
        if (revenue_code[i] != '0') return true;
    }
    return false;
}

emc::RecordType line_child_type(int record_kind, int digit) {
    return emc::it((record_kind == 50 ? 50 : 60) + digit);
}

int first_line_child(const InstRun& run, int record_kind, int digit) {
    const int parent = run.line.service_record;
    if (parent == 0) return 0;
    for (int r = run.emc.first(line_child_type(record_kind, digit)); r != 0; r = run.emc.next_of(r)) {
        if (run.emc.EMC_parent(r) == parent) return r;
    }
    return 0;
}

// ---- The loop ---------------------------------------------------------------

void write_service_lines(InstRun& run) {
    auto& st = run.line;
    st.line_number = 1;
    for (int kind : {50, 60, 61}) {
        const emc::RecordType type = emc::it(kind);
        const std::vector<int> slots = line_slots(kind);
        // The line writers read fields by record number and walk only child
        // types, so the cursor of the service record type stays with the loop.
        for (int record = run.emc.select_EMC_record(type, emc::kFirst); record != 0;
             record = run.emc.select_EMC_record(type, emc::kNext)) {
            st.record_kind = kind;
            st.service_record = record;
            bool first = true;
            for (int slot : slots) {
                const LineFields fields = line_fields(kind, slot);
                if (!is_service_line(line_field(run, fields.revenue_code))) continue;
                write_service_line(run, kind, fields, first);
                first = false;
                ++st.line_number;
            }
        }
    }
    st.record_kind = 0;
    st.service_record = 0;
}

// ---- Loop 2400 --------------------------------------------------------------

void LX_2400(InstRun& run, int line_number) { x12out::write_LX(run, line_number); }

void SV2_2400(InstRun& run, int record_kind, const LineFields& f) {
    const bool is5010 = run.Is5010();
    const std::string_view revenue_code = line_field(run, f.revenue_code);
    const std::string_view procedure = line_field(run, f.procedure_code);

    std::string_view unit = line_field(run, f.unit_qualifier);
    if (unit.empty() || (is5010 && unit == "F2")) unit = "UN";
    std::string non_covered = implied_decimal(line_field(run, f.non_covered_charge), 2);
    if (non_covered == "0") non_covered.clear();

    auto& seg = run.seg;
    seg.add("SV2");
    seg.add_at_most(revenue_code, 40);                                                     // SV201
    seg.add(procedure.empty() ? std::string()
                              : procedure_composite(run, record_kind, f, revenue_code, procedure));  // SV202
    seg.add(implied_decimal(line_field(run, f.charge), 2));                                // SV203
    seg.add(unit);                                                                          // SV204
    seg.add(implied_decimal(line_field(run, f.units), 1));                                 // SV205
    seg.add(unit_rate(run, f, revenue_code));                                               // SV206
    seg.add(non_covered);                                                                   // SV207
    seg.emit_segment(1, 3);
}

void PWK_2400(InstRun& run, int record_kind) {
    emc::PaperworkList& list = run.line.paperwork_list;
    emc::build_paperwork_list(run.emc, line_child_type(record_kind, 5), run.line.service_record, list);
    auto& seg = run.seg;
    // What loop 2400 allows: 10 PWK in 005010, 5 in 004010.
    const int limit = run.Is5010() ? 10 : 5;
    int taken = 0;
    for (const emc::PaperworkEntry& entry : list) {
        if (entry.report_type.empty() || taken++ == limit) break;
        seg.add("PWK");
        seg.add_at_most(entry.report_type, 2);        // PWK01
        seg.add_at_most(entry.transmission_code, 2);  // PWK02
        seg.add("");                                        // PWK03
        seg.add("");                                        // PWK04
        if (!entry.control_number.empty()) {
            const std::string qualifier = entry.qualifier.empty() ? std::string("AC") : entry.qualifier;
            seg.add_at_most(qualifier, 2);             // PWK05
            seg.add_at_most(entry.control_number, 80);  // PWK06
        }
        seg.emit_segment(1, 0);
    }
}

void DTP_2400(InstRun& run, const LineFields& f) {
    if (!run.Is5010()) {
        const std::string_view assessment = line_field(run, f.assessment_date);
        if (!no_date(assessment)) {
            DTP_2300(run, "866", "D8", std::string(assessment));
            return;
        }
    }
    const std::string_view from = line_field(run, f.from_date);
    if (no_date(from)) return;
    std::string dates(from.substr(0, 8));
    const std::string_view to = line_field(run, f.to_date);
    if (!no_date(to)) {
        dates += '-';
        dates.append(to);
    }
    DTP_2300(run, "472", "RD8-D8-TRIM", std::move(dates));
}

void REF_AMT_2400(InstRun& run, const LineFields& f) {
    if (run.Is5010()) REF_2300(run, "6R", line_field(run, f.control_number));
    AMT_2300(run, "GT", implied_decimal(line_field(run, f.tax_amount), 2));
    AMT_2300(run, "N8", implied_decimal(line_field(run, f.facility_tax_amount), 2));
}

// ---- Loop 2410 --------------------------------------------------------------

bool LIN_2410(InstRun& run) {
    const std::string drug = run.emc.field_at(first_line_child(run, run.line.record_kind, 6), 4);
    if (drug.empty()) return false;
    auto& seg = run.seg;
    seg.add("LIN");
    seg.add("");
    seg.add("N4");
    seg.add(drug);
    return seg.emit_segment(1, 0);
}

void CTP_2410(InstRun& run) {
    const int drug = first_line_child(run, run.line.record_kind, 6);
    x12out::write_drug_pricing(run, run.emc.field_at(drug, 5), run.emc.field_at(drug, 6), run.emc.field_at(drug, 7));
}

void REF_2410(InstRun& run) {
    const int drug = first_line_child(run, run.line.record_kind, 6);
    x12out::write_drug_reference(run, run.emc.field_at(drug, 9), run.emc.field_at(drug, 8));
}

}  // namespace inst
