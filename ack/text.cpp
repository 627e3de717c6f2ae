// SPDX-License-Identifier: Apache-2.0
#include "ack/text.h"

namespace ack {

namespace {

// Turns the raw dates, times, status codes and element positions of an acknowledgement into report
// wording. The date and time functions test the length first and then call AllDigits, which is
// true for an empty text, so the length test must stay.
bool AllDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string ShortDate(const std::string& yymmdd) {
    if (yymmdd.size() != 6 || !AllDigits(yymmdd)) return yymmdd;
    // The century is fixed at 20: "260105" gives "01/05/2026".
    return yymmdd.substr(2, 2) + "/" + yymmdd.substr(4, 2) + "/20" + yymmdd.substr(0, 2);
}

std::string LongDate(const std::string& ccyymmdd) {
    if (ccyymmdd.size() != 8 || !AllDigits(ccyymmdd)) return ccyymmdd;
    return ccyymmdd.substr(4, 2) + "/" + ccyymmdd.substr(6, 2) + "/" + ccyymmdd.substr(0, 4);
}

std::string Clock(const std::string& hhmm) {
    if (hhmm.size() != 4 || !AllDigits(hhmm)) return hhmm;
    return hhmm.substr(0, 2) + ":" + hhmm.substr(2, 2);
}

std::string StatusWord(const std::string& status) {
    if (status == "A") return "Accepted";
    if (status == "E") return "Accepted With Errors";
    if (status == "P") return "Partially Accepted";
    // A code other than A, E or P, an empty one included, reads as rejected.
    return "Rejected";
}

std::string AcknowledgementName(const std::string& set_id) {
    return set_id == "997" ? "Functional Acknowledgement (997)" : "Implementation Acknowledgement (999)";
}

std::string ElementName(const std::string& segment_id, const ElementError& element) {
    // Positions below 10 get a leading zero; a Component or Repeat of 0 means not given and adds
    // nothing.
    std::string name = segment_id + (element.Position < 10 ? "0" : "") + std::to_string(element.Position);
    if (element.Component > 0) name += "-" + std::to_string(element.Component);
    if (element.Repeat > 0) name += " repeat " + std::to_string(element.Repeat);
    return name;
}

}  // namespace ack
