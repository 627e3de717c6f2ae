#include "inst/claim_information.h"

#include <cstring>

#include "emc/conversions.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using x12out::starts_with;

// The first two characters of a text compared as an hour "00" to "23" (a
// shorter text compares below).
bool hour_out_of_range(std::string_view text) {
    char hh[3] = {0, 0, 0};
    std::memcpy(hh, text.data(), std::min<std::size_t>(2, text.size()));
    return std::strncmp(hh, "00", 2) < 0 || std::strncmp(hh, "23", 2) > 0;
}

}  // namespace

void CLM_2300(InstRun& /*run*/) { }

void DTP_2300(InstRun& run, const std::string& qualifier, const std::string& format_passed, std::string value) {
    std::string format = format_passed;
    if (format == "RD8-D8") {
        // from-date "-" to-date; a single date is written as D8.
        std::string to = value.size() > 9 ? value.substr(9) : std::string();
        if (value.size() <= 9 || to.empty() || starts_with(to, "00000000")) {
            format = "D8";
            value = emc::cut_to(value, 8);
        } else {
            format = "RD8";
        }
    } else if (format == "RD8-D8-TRIM") {
        std::string from = emc::cut_to(value, 8);
        std::string to = value.size() > 9 ? value.substr(9, 8) : std::string();
        if (to.empty() || starts_with(to, "00000000") || to == from) {
            format = "D8";
            value = emc::cut_to(value, 8);
        } else {
            format = "RD8";
        }
    } else if (format == "TM") {
        if (value == "  00" || value == "00") value = "0001";
        if (hour_out_of_range(value)) value = "0001";
    } else if (format == "DT") {
        // An eight-character date followed by the hour and minutes.
        if (value.size() >= 8 && hour_out_of_range(std::string_view(value).substr(8))) {
            value = value.substr(0, 8) + "0001";
        }
    }

    // An all-zero value of the format's length stands for no date; the
    // minimum length drops a value shorter than the format's.
    static constexpr struct { std::string_view format; std::size_t length; std::string_view zero; } kFormats[] = {
        {"D8", 8, "00000000"}, {"RD8", 17, "00000000-00000000"}, {"RD6", 13, "000000-000000"},
        {"DT", 12, "000000000001"}, {"TM", 4, ""}};
    std::size_t length = 0;
    for (const auto& f : kFormats) {
        if (format != f.format) continue;
        length = f.length;
        if (!f.zero.empty() && starts_with(value, f.zero)) value.clear();
    }

    auto& seg = run.seg;
    seg.add("DTP");
    seg.add(qualifier);
    seg.add(format);
    seg.add(value);
    seg.emit_segment(1, length + 10);
}

void CL1_2300(InstRun& /*run*/) { }

void PWK_2300(InstRun& /*run*/) { }

void CN1_2300(InstRun& /*run*/) { }

void AMT_2300(InstRun& run, const std::string& qualifier, const std::string& amount) {
    if (amount == "0") return;
    auto& seg = run.seg;
    seg.add("AMT");
    seg.add(qualifier);
    seg.add(starts_with(amount, "Z") ? std::string("0") : amount);
    seg.emit_segment(1, qualifier.size() + 5);
}

bool REF_2300(InstRun& run, const std::string& qualifier, const std::string& identifier) {
    return REF_2300_ID(run, qualifier, identifier, std::string());
}

bool REF_2300_ID(InstRun& run, const std::string& qualifier, const std::string& identifier,
                 const std::string& payer_identifier) {
    if (identifier == "0") return false;
    int width = x12out::version_width(run, 30, 50);
    std::string value = emc::cut_and_trim(identifier, static_cast<std::size_t>(width));
    // REF02 is required: an other-payer identifier alone must not make a
    // REF without a reference number long enough to be written.
    if (value.empty()) return false;
    auto& seg = run.seg;
    seg.add("REF");
    seg.addf("%.3s", qualifier.c_str());
    seg.addf("%.*s", width, value.c_str());
    if (!payer_identifier.empty()) {
        seg.add("");
        seg.append_raw("2U");
        seg.append_raw(std::string(1, seg.delimiters().component));
        seg.addf("%.30s", payer_identifier.c_str());
    }
    return seg.emit_segment(1, qualifier.size() + 5);
}

void K3_2300(InstRun& /*run*/) { }

void NTE_2300(InstRun& /*run*/) { }

void NTE_2300_ADD(InstRun& /*run*/) { }

void CRC_2300_EPSDT(InstRun& /*run*/) { }

void CR6_2300(InstRun& /*run*/) { }

void HI_2300(InstRun& /*run*/, const std::string& /*qualifier*/) { }

void QTY_2300(InstRun& run, const std::string& qualifier, const std::string& quantity, const std::string& unit) {
    if (quantity == "0") return;
    auto& seg = run.seg;
    seg.add("QTY");
    seg.add(qualifier);
    seg.add(quantity);
    seg.add(unit);
    seg.emit_segment(1, 10);
}


}  // namespace inst
