// SPDX-License-Identifier: Apache-2.0
// The driver's envelope and hierarchy decisions, seen in the skeleton of the
// output: ISA/GS/ST/SE/GE/IEA and the HL segments, converted in-process.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/prof/conversion_fixture.h"

namespace {

using proftest::convert_bytes;
using proftest::convert_description;

// Checks where the converter opens and closes interchanges, groups and transaction sets, and how
// it numbers the HL levels. The tests join a file header, batches and claims into one description,
// adding the YA0 and ZA0 trailers themselves. convert_skeleton converts it and reduces the output
// to a single line of envelope and HL marks, which is compared with the expected line. An empty
// flag in Header leaves its field out of the AA0 record.
struct Header {
    std::string version = "005010A1";
    std::string close_interchange_at_file_end;  // AA0-41
    std::string close_group_at_file_end;        // AA0-42
    std::string close_group_at_batch_end;       // AA0-43
    std::string close_before_first_claim;       // AA0-48
};

std::string header(const Header& h = {}) {
    std::string d = "AA0\n  2 = SUBMIT01\n  17 = RECEIVER01\n  19 = 00301\n  21 = P\n";
    d += "  50 = " + h.version + "\n  57 = ACME BILLING\n  34 = CLEARINGHOUSE\n  55 = 000000123\n";
    if (!h.close_interchange_at_file_end.empty()) d += "  41 = " + h.close_interchange_at_file_end + "\n";
    if (!h.close_group_at_file_end.empty()) d += "  42 = " + h.close_group_at_file_end + "\n";
    if (!h.close_group_at_batch_end.empty()) d += "  43 = " + h.close_group_at_batch_end + "\n";
    if (!h.close_before_first_claim.empty()) d += "  48 = " + h.close_before_first_claim + "\n";
    return d;
}

// A batch header pair whose provider name differs between batches: the name
// field (BA0-13 or whatever the layout names) is written raw inside the
// compared range at offset 74.
std::string batch_raw(const std::string& provider_name, const std::string& type = "100") {
    // PROV01 is the same in every batch, so two batches of one type differ only in the provider
    // name, and a new billing loop can be put down to that name.
    return "BA0\n  3 = " + type + "\n  2 = PROV01\n  @74 = \"" + provider_name + "\"\nBA1\n  2 = PROV01\n";
}

// DA0-17 is fixed at "18", which gives a claim one HL of level 22 and no patient level below it.
// The batch trailer is left to the caller, so several claims can follow one batch header.
std::string claim(const std::string& patient, bool close_set = false) {
    std::string d = "CA0\n  3 = " + patient + "\n";
    if (close_set) d += "  40 = Y\n";
    d += "DA0\n  4 = P\n  17 = 18\nFA0\n";
    d += "XA0\n";
    return d;
}

// Envelope and HL segments of the output, each as its identifier, except HL
// (HL01-HL03) and GS (GS08).
std::string skeleton(const std::string& x12) {
    std::vector<std::string> parts;
    std::stringstream in(x12);
    std::string segment;
    // Identifiers are matched from the first character after "~", so a line break between segments
    // would hide the segment that follows it.
    while (std::getline(in, segment, '~')) {
        std::string id = segment.substr(0, segment.find('*'));
        if (id == "HL") {
            std::vector<std::string> e;
            std::stringstream es(segment);
            std::string el;
            while (std::getline(es, el, '*')) e.push_back(el);
            // Pads a short HL with empty elements, so the indexes below stay in range, and drops
            // HL04. "HL*1**20*1" becomes "HL1//20", the empty middle part meaning no parent.
            e.resize(4);
            parts.push_back("HL" + e[1] + "/" + e[2] + "/" + e[3]);
        } else if (id == "GS") {
            // GS08 is the last element, so the text after the last "*" is the guide version.
            parts.push_back("GS:" + segment.substr(segment.rfind('*') + 1));
        } else if (id == "ISA" || id == "ST" || id == "SE" || id == "GE" || id == "IEA") {
            parts.push_back(id);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

std::string convert_skeleton(const std::string& description) {
    proftest::Conversion c = convert_description(description);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the skeleton is still compared, which shows how far the output got.
    EXPECT_EQ(c.exit_code, 0) << c.error_message;
    EXPECT_EQ(proftest::structure_problems(c.output), "") << c.output;
    return skeleton(c.output);
}

// The second batch adds no level 20: PAT2 and PAT3 become HL3 and HL4 under the same parent, HL1.
TEST(Driver, TwoBatchesOfOneProviderShareEnvelopesAndBillingLoop) {
    std::string d = header() + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\n" +
                    batch_raw("RIVERSIDE CLINIC") + claim("PAT2") + claim("PAT3") + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3/1/22 HL4/1/22 SE GE IEA");
}

// HL numbers run on within the transaction set: the second provider is HL3 without a parent, and
// PAT2 and PAT3 point to 3 instead of 1.
TEST(Driver, ChangedProviderOpensNewBillingLoopInSameTransactionSet) {
    std::string d = header() + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\n" +
                    batch_raw("HILLTOP MEDICAL") + claim("PAT2") + claim("PAT3") + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3//20 HL4/3/22 HL5/3/22 SE GE IEA");
}

// Each new ST restarts the HL count at 1 and repeats the billing level, although the provider has
// not changed. The group stays open around both sets.
TEST(Driver, ClaimHeaderFlagGivesEachClaimItsOwnTransactionSet) {
    std::string d = header() + batch_raw("RIVERSIDE CLINIC") + claim("PAT1", true) + claim("PAT2", true) + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 SE ST HL1//20 HL2/1/22 SE GE IEA");
}

// The second batch has the same provider, yet needs its own GS, ST and billing level because the
// group was closed. The single ISA shows that the flag leaves the interchange open.
TEST(Driver, BatchEndFlagClosesGroupAfterBatchTrailer) {
    Header h;
    h.close_group_at_batch_end = "Y";
    std::string d = header(h) + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\n" +
                    batch_raw("RIVERSIDE CLINIC") + claim("PAT2") + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 SE GE GS:005010X222A1 ST HL1//20 HL2/1/22 SE GE IEA");
}

TEST(Driver, FileEndFlagsCloseAtFileTrailerOnly) {
    // AA0-41 closes the interchange at the end of a file; a second file
    // header in the same TRANS.DAT then opens a new one.
    Header h;
    h.close_interchange_at_file_end = "Y";
    std::string file = header(h) + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + claim("PAT2") + "YA0\nZA0\n";
    // The two claims of each file share one ST, so the flag must not act between claims.
    EXPECT_EQ(convert_skeleton(file + file),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3/1/22 SE GE IEA "
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3/1/22 SE GE IEA");
    // AA0-42 closes only the group.
    Header g;
    g.close_group_at_file_end = "Y";
    std::string file2 = header(g) + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(file2 + file2),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 SE GE GS:005010X222A1 ST HL1//20 HL2/1/22 SE GE IEA");
}

// The flag is in both headers. In the second file it must act before PAT1 and not again before
// PAT2, which therefore stays in the same set as HL3.
TEST(Driver, HeaderFlagClosesInterchangeBeforeLaterFilesFirstClaim) {
    Header h;
    h.close_before_first_claim = "Y";
    std::string file = header(h) + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + claim("PAT2") + "YA0\nZA0\n";
    // The first file opens normally; the flag acts once per header record.
    EXPECT_EQ(convert_skeleton(file + file),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3/1/22 SE GE IEA "
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3/1/22 SE GE IEA");
}

// GS08 holds one guide version for the whole group, so going from 005010X222A1 to 005010X224A1
// needs a new GS. The interchange can stay open.
TEST(Driver, SwitchToDentalBatchClosesGroup) {
    std::string d = header() + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\n" +
                    batch_raw("RIVERSIDE CLINIC", "200") + claim("PAT2") + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 SE GE GS:005010X224A1 ST HL1//20 HL2/1/22 SE GE IEA");
}

// No closing flag is set here, so the version change alone must end both envelopes. The ISA
// carries a version number too, which is why a new group would not be enough.
TEST(Driver, VersionChangeClosesGroupAndInterchange) {
    Header v4;
    v4.version = "004010";
    std::string d = header() + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\nZA0\n" +
                    header(v4) + batch_raw("RIVERSIDE CLINIC") + claim("PAT2") + "YA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d),
              "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 SE GE IEA ISA GS:004010X098 ST HL1//20 HL2/1/22 SE GE IEA");
}

// The claim is written out by hand because claim() fixes DA0-17 at "18". With "19" the patient
// gets a level 23 whose parent is the subscriber, HL2, not the billing provider.
TEST(Driver, PatientOtherThanSubscriberAddsChildLevel) {
    std::string d = header() + batch_raw("RIVERSIDE CLINIC") +
                    "CA0\n  3 = PAT1\nDA0\n  4 = P\n  17 = 19\nFA0\nXA0\nYA0\nZA0\n";
    EXPECT_EQ(convert_skeleton(d), "ISA GS:005010X222A1 ST HL1//20 HL2/1/22 HL3/2/23 SE GE IEA");
}

// File and batch headers alone must not open an envelope: without a claim not even an ISA is
// written, and the exit code is still 0.
TEST(Driver, InputWithoutClaimsGivesEmptyOutput) {
    proftest::Conversion c = convert_description(header() + batch_raw("RIVERSIDE CLINIC") + "YA0\nZA0\n");
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(c.output, "");
}

TEST(Driver, LfOnlyLineEndsConvertLikeCrLf) {
    // A TRANS.DAT that lost its CRs on the way keeps every record's last
    // character: the output is the same byte for byte.
    std::string crlf = proftest::trans_dat(header() + batch_raw("RIVERSIDE CLINIC") + claim("PAT1") + "YA0\nZA0\n");
    std::string lf;
    for (char c : crlf) {
        if (c != '\r') lf += c;
    }
    // Both runs use the same fixed clock, so date and time elements cannot make the outputs
    // differ.
    proftest::Conversion a = convert_bytes(crlf);
    proftest::Conversion b = convert_bytes(lf);
    ASSERT_EQ(a.exit_code, 0);
    ASSERT_EQ(b.exit_code, 0);
    // Without this check two empty outputs would count as equal and the test would pass.
    EXPECT_FALSE(a.output.empty());
    EXPECT_EQ(a.output, b.output);
}

}  // namespace
