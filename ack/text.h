// SPDX-License-Identifier: Apache-2.0
// Text forms shared by ackrept's writers.
#pragma once

#include <string>

#include "ack/ack_reader.h"

namespace ack {

// YYMMDD (ISA09, TA102) as MM/DD/20YY; CCYYMMDD (GS04) as MM/DD/CCYY; HHMM
// as HH:MM. A text of another shape is returned as it is.
std::string ShortDate(const std::string& yymmdd);
std::string LongDate(const std::string& ccyymmdd);
std::string Clock(const std::string& hhmm);

// "Accepted", "Accepted With Errors", "Partially Accepted" or "Rejected" for
// a status of TA104, IK501 / AK501 or AK901.
std::string StatusWord(const std::string& status);

// "Implementation Acknowledgement (999)" or "Functional Acknowledgement (997)".
std::string AcknowledgementName(const std::string& set_id);

// The element as an X12 reference: segment, two-digit position, "-" and the
// component when given, " repeat " and the repetition when given ("N403",
// "SV101-2", "HI01-2 repeat 3").
std::string ElementName(const std::string& segment_id, const ElementError& element);

}  // namespace ack
