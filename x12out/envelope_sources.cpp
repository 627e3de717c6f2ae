// SPDX-License-Identifier: Apache-2.0
#include "x12out/envelope_sources.h"

#include <initializer_list>
#include <utility>

namespace x12out {

namespace {

using Field = std::pair<emc::RecordType, int>;

// The first non-empty field of the chain, or "".
std::string first_of(emc::ClaimTable& table, std::initializer_list<Field> chain) {
    // The order of the chain is the priority. Only an empty value moves on to the next field; the
    // content is not checked.
    for (const Field& f : chain) {
        std::string value = table.field(f.first, f.second);
        if (!value.empty()) return value;
    }
    return {};
}

// Envelope::write_ISA applies the same default, so a qualifier filled in here passes through it
// unchanged.
std::string or_zz(std::string value) { return value.empty() ? std::string("ZZ") : value; }

}  // namespace

InterchangeSource professional_interchange_source(emc::ClaimTable& table) {
    using namespace emc::rt;
    InterchangeSource s;
    s.authorization = table.field(AA0, 51);
    s.security = table.field(AA0, 52);
    s.sender_qualifier = or_zz(table.field(AA0, 35));
    s.sender_id = first_of(table, {{AA0, 53}, {AA0, 2}});
    s.receiver_qualifier = or_zz(table.field(AA0, 36));
    s.receiver_id = first_of(table, {{AA0, 49}, {AA0, 39}, {AA0, 17}});
    s.ack_requested = table.field(AA0, 54);
    const std::string usage = table.field(AA0, 21);
    // Only the first character counts, and case matters: "PROD" gives "P", while "p", "X" and an
    // empty field all give "T".
    s.usage = (!usage.empty() && (usage[0] == 'P' || usage[0] == 'T')) ? usage.substr(0, 1) : std::string("T");
    // Passed on whatever its length; write_ISA decides whether it can serve as ISA13.
    s.control_number = table.field(AA0, 55);
    return s;
}

GroupSource professional_group_source(emc::ClaimTable& table) {
    using namespace emc::rt;
    GroupSource s;
    s.sender = first_of(table, {{BA0, 33}, {AA0, 2}});
    s.receiver = first_of(table, {{BA0, 48}, {AA0, 17}});
    // Taken from the file header, not the batch header, so the groups of one file share it and
    // write_GS tells them apart by its sequence.
    s.submission_number = table.field(AA0, 38);
    return s;
}

InterchangeSource institutional_interchange_source(emc::ClaimTable& table) {
    const emc::RecordType h = emc::it(1);
    InterchangeSource s;
    s.authorization = table.field(h, 43);
    s.security = table.field(h, 44);
    s.sender_qualifier = or_zz(table.field(h, 25));
    s.sender_id = first_of(table, {{h, 45}, {h, 36}, {h, 2}});
    s.receiver_qualifier = or_zz(table.field(h, 26));
    s.receiver_id = first_of(table, {{h, 41}, {h, 29}, {h, 6}});
    s.ack_requested = table.field(h, 46);
    const std::string usage = table.field(h, 18);
    // Unlike the professional source, any first character is kept, so "X" stays "X". The blank for
    // an empty field keeps ISA15 one character wide.
    s.usage = usage.empty() ? std::string(" ") : usage.substr(0, 1);
    s.control_number = table.field(h, 47);
    return s;
}

GroupSource institutional_group_source(emc::ClaimTable& table) {
    const emc::RecordType h = emc::it(1);
    const emc::RecordType batch = emc::it(10);
    GroupSource s;
    // The batch header's own sender wins; the file header's fields are used only when it is empty.
    // The receiver below works the same way.
    s.sender = first_of(table, {{batch, 32}, {h, 36}, {h, 2}});
    s.receiver = first_of(table, {{batch, 47}, {h, 35}, {h, 6}});
    // A file header field here too, so several batches under one number rely on the group sequence
    // in write_GS.
    s.submission_number = table.field(h, 28);
    return s;
}

}  // namespace x12out
