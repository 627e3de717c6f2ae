#include "prof/segment_helpers.h"

#include <cstddef>

#include "emc/conversions.h"
#include "prof/billing_provider.h"
#include "prof/run_context.h"

namespace prof {

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

char first_char(const std::string& text) { return text.empty() ? '\0' : text[0]; }

int version_width(const ProfRun& run, int w4010, int w5010) { return run.Is5010() ? w5010 : w4010; }

void add_cut_and_trim(ProfRun& run, const std::string& value, int n) {
    std::string text = emc::cut_and_trim(value, static_cast<std::size_t>(n));
    run.seg.addf("%.*s", n, text.c_str());
}

std::string without_delimiter_marks(std::string text) {
    for (char& c : text) {
        if (c == '~' || c == '|') c = ' ';
    }
    return text;
}

void add_entity_name(ProfRun& run, bool person, const std::string& last, const std::string& first,
                     const std::string& middle, const std::string& suffix) {
    auto& seg = run.seg;
    if (person) {
        seg.add("1");
        add_cut_and_trim(run, last, version_width(run, 35, 60));
        add_cut_and_trim(run, first, version_width(run, 25, 35));
        seg.addf("%.25s", middle.c_str());
        seg.add("");
        seg.addf("%.10s", suffix.c_str());
    } else {
        seg.add("2");
        add_cut_and_trim(run, last, version_width(run, 35, 60));
        for (int i = 0; i < 4; ++i) seg.add("");
    }
}

void choose_primary_identifier(const ProfRun& run, const std::string& npi, const std::string& tax_kind,
                               const std::string& tax_identifier, std::string& qualifier, std::string& identifier) {
    qualifier.clear();
    identifier = npi;
    if (!identifier.empty()) {
        qualifier = "XX";
    } else if (!run.Is5010()) {
        qualifier = starts_with(tax_kind, "S") ? "34" : "24";
        identifier = tax_identifier;
    }
}

std::string payer_responsibility(const std::string& sequence) {
    if (sequence.size() >= 2) {
        switch (sequence[1]) {
            case '1': case 'A': return "P";
            case '2': case 'B': return "S";
            case '3': case 'C': return "T";
            default: break;
        }
    }
    return sequence;
}

bool add_subscriber_name(ProfRun& run) {
    namespace rt = emc::rt;
    bool person = !run.field(rt::DA0, 37).empty() || !run.field(rt::DA0, 38).empty() ||
                  !run.field(rt::DA0, 39).empty();
    if (run.version.Is5010 && run.field(rt::DA0, 17) != "20") person = true;

    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("IL");
    seg.add(person ? "1" : "2");
    add_cut_and_trim(run, run.field(rt::DA0, 36), version_width(run, 35, 60));
    add_cut_and_trim(run, run.field(rt::DA0, 37), version_width(run, 25, 35));
    seg.addf("%.25s", run.field(rt::DA0, 38).c_str());
    seg.add("");
    seg.addf("%.10s", run.field(rt::DA0, 39).c_str());
    return person;
}

void write_payer_NM1(ProfRun& run) {
    namespace rt = emc::rt;
    std::string payer_id = run.field(rt::DA0, 33);
    if (payer_id.empty()) payer_id = run.field(rt::DA0, 7);
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("PR");
    seg.add("2");
    add_cut_and_trim(run, without_delimiter_marks(run.field(rt::DA0, 40)), version_width(run, 35, 60));
    for (int element = 4; element <= 7; ++element) seg.add("");
    seg.add("PI");
    seg.addf("%.80s", payer_id.c_str());
    seg.emit_segment(1, 0);
}

void write_adjustment_cas(ProfRun& run, const emc::AdjustmentTable& adjustments) {
    constexpr int kTripletsPerCas = 6;
    auto& seg = run.seg;
    for (std::string_view group : {"CO", "CR", "OA", "PI", "PR"}) {
        seg.add("CAS");
        seg.add(group);
        int triplets = 0;
        for (int i = emc::find_adjustment(adjustments, group, 0); i >= 0;
             i = emc::find_adjustment(adjustments, group, i + 1)) {
            const emc::AdjustmentEntry& entry = adjustments[static_cast<std::size_t>(i)];
            seg.add(entry.reason_code);
            seg.add(entry.amount);
            seg.add(entry.quantity == "0" ? std::string() : entry.quantity);
            if (++triplets == kTripletsPerCas) {
                seg.emit_segment(1, 0);
                seg.add("CAS");
                seg.add(group);
                triplets = 0;
            }
        }
        // "CAS", separator and group code alone: nothing to write.
        seg.emit_segment(1, 7);
    }
}

void write_N3(ProfRun& run, const std::string& line1, const std::string& line2, ProviderAddress* written) {
    ProviderAddress address;
    address.line1 = emc::cut_to(line1, 55);
    address.line2 = emc::cut_to(line2, 55);
    auto& seg = run.seg;
    seg.add("N3");
    seg.addf("%.55s", address.line1.c_str());
    seg.addf("%.55s", address.line2.c_str());
    seg.emit_segment(1, 4);
    if (written) {
        written->line1 = address.line1;
        written->line2 = address.line2;
    }
}

void write_N4(ProfRun& run, const std::string& city, const std::string& state, const std::string& postal,
              const std::string& country, ProviderAddress* written) {
    ProviderAddress address;
    address.city = emc::cut_to(city, 30);
    address.state = emc::cut_to(state, 2);
    address.postal_code = emc::cut_to(postal_code_rule(postal), 11);
    address.country = emc::cut_to(country, 3);
    auto& seg = run.seg;
    seg.add("N4");
    seg.addf("%.30s", address.city.c_str());
    seg.addf("%.2s", address.state.c_str());
    seg.addf("%.11s", address.postal_code.c_str());
    seg.addf("%.3s", address.country.c_str());
    seg.emit_segment(1, 4);
    if (written) {
        written->city = address.city;
        written->state = address.state;
        written->postal_code = address.postal_code;
        written->country = address.country;
    }
}

}  // namespace prof
