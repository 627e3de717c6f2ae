// SPDX-License-Identifier: Apache-2.0
#include "tests/support/x12_guide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::check_837_guide;

// One 837 of the given guide around the segments of its body (2000A onward).
std::string interchange(const std::string& gs08, const std::string& body) {
    // The guide goes into both GS08 and ST03, while ISA12 stays 00501 even for a 004010 guide, so
    // the version rules tested here cannot hang on the ISA. SE01 is a fixed 9 whatever the body
    // holds; the guide check is expected to report nothing about it.
    return "ISA*00*          *00*          *ZZ*SUBMITTER01    *ZZ*RECEIVER01     *230209*1705*^*00501*000000001*0*P*>~"
           "GS*HC*SENDER*RECEIVER*20230209*1705*1*X*" +
           gs08 + "~ST*837*000000001*" + gs08 + "~BHT*0019*00*1*20230201*1200*CH~" + body +
           "SE*9*000000001~GE*1*1~IEA*1*000000001~";
}

// Ends inside the billing provider loop, so an N3 or N4 appended to it belongs to 2010AA.
const std::string kBilling = "HL*1**20*1~NM1*85*2*CLINIC*****XX*1234567893~";
// Ends with the CLM, so what a case appends starts out in loop 2300. An appended LX moves on to
// the service line, and SBR*S to the other payer.
const std::string kClaim = "HL*2*1*22*0~SBR*P*18*******CI~CLM*PAT1*100***11>B>1*Y*A*Y*Y~";

TEST(X12Guide, SoundSegmentsPass) {
    // Stays just inside limits the fault cases overstep: a nine-digit postal code in 2010AA, three
    // REF segments on the referring provider, and an SV1 with SV106 left empty.
    const std::string body = kBilling + "N3*1 MAIN ST~N4*TOWN*NY*123456789~" + kClaim +
                             "REF*LU*NY~CN1*02*100~HI*BE>01>100~NM1*DN*1*DOE*****XX*1234567893~REF*G2*A~"
                             "REF*0B*B~REF*1G*C~LX*1~SV1*HC>99213*10*UN*1***1~PWK*OZ*BM~";
    EXPECT_TRUE(testsupport::X12GuideOk(interchange("005010X223A2", body)));
    // The older guide allows what 5010 does not: a five-digit postal code in 2010AA and a value,
    // here 11, in SV106.
    EXPECT_TRUE(testsupport::X12GuideOk(interchange("004010X098A1", kBilling + "N4*TOWN*NY*12345~" + kClaim +
                                                                        "REF*9F*1~LX*1~SV1*HC>1*1*UN*1**11~")));
    // Other transaction sets are none of its business.
    EXPECT_TRUE(check_837_guide("ISA*00*          *00*          *ZZ*A              *ZZ*B              *230209*1705*^*"
                                "00501*000000001*0*P*>~GS*HN*A*B*20230209*1705*1*X*005010X212~ST*277*1~"
                                "PER*IC~SE*3*1~GE*1*1~IEA*1*000000001~")
                    .empty());
}

// Each body breaks one rule and must yield exactly one problem, so a rule that reports too much
// fails the test just like one that stays silent.
TEST(X12Guide, FindsEachFault) {
    struct Case {
        const char* name;
        const char* gs08;
        // A std::string and not a pointer, because most bodies are joined from the shared prefixes
        // at run time.
        std::string body;
        const char* problem;  // part of the one problem expected
    };
    // The prefix and the opening segments decide the loop, and gs08 decides the version whose
    // rules apply. REF*LU, for example, passes in loop 2300 under 5010 but is a problem there
    // under 4010 and in 2420D under 5010. The cases on repeats go one past the limit, such as
    // eleven PWK against 10.
    const std::vector<Case> cases = {
        {"segment_without_element", "005010X222A1", kBilling + "N3~", "(N3 2010AA): segment without a data element"},
        {"nm108_without_nm109", "004010X098A1", "HL*1**20*1~NM1*85*2*CLINIC*****24~", "NM108 '24' without NM109"},
        {"nm109_without_nm108", "005010X222A1", "HL*1**20*1~NM1*85*2*CLINIC******1~", "NM109 without NM108"},
        {"dmg_qualifier_alone", "005010X222A1", kClaim + "DMG*D8~", "DMG01 'D8' without DMG02"},
        {"trailing_empty_component", "005010X223A2", kClaim + "HI*BE>01>>~", "'BE>01>>' ends in an empty component"},
        {"release_m_in_5010", "005010X223A2", "CLM*P*1***11>A>1**A*Y*M~", "CLM09 'M' is not I or Y"},
        {"oi06_n_in_5010", "005010X222A1", kClaim + "SBR*S*18~OI***Y*P**N~", "OI06 'N' is not I or Y"},
        {"cn101_one_digit", "004010X096A1", kClaim + "CN1* 2*100~", "CN101 ' 2' is not a contract type code"},
        {"sv106_in_5010", "005010X222A1", kClaim + "LX*1~SV1*HC>1*1*UN*1**11~", "SV106 '11' is not used"},
        {"lu_in_4010_2300", "004010X096A1", kClaim + "REF*LU*NY~", "REF01 'LU' is not a loop 2300 reference"},
        {"lu_on_5010_2420D", "005010X223A2", kClaim + "LX*1~NM1*DN*1*DOE~REF*LU*X~",
         "(REF 2420D): REF01 'LU' is not a referring provider reference"},
        {"postal_cut_in_2010AA", "005010X222A1", kBilling + "N4*TOWN*NY*12345~", "N403 '12345' is not a nine-digit"},
        {"postal_cut_in_2310E", "005010X223A2", kClaim + "NM1*77*2*HOSP~N4*TOWN*NY*12345~", "(N4 2310E): N403"},
        {"eleven_line_pwk", "005010X222A1",
         kClaim + "LX*1~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~PWK*OZ*BM~"
                  "PWK*OZ*BM~PWK*OZ*BM~",
         "more than 10 PWK in loop 2400"},
        {"cr1_address", "004010X098A1", kClaim + "CR1*LB*150**A*DH*12*X~", "CR107/CR108"},
        {"two_claim_notes", "005010X222A1", kClaim + "NTE*ADD*ONE~NTE*ADD*TWO~", "more than 1 NTE in loop 2300"},
        {"two_payer_referrals", "005010X222A1", kClaim + "SBR*S*18~NM1*PR*2*OTHER*****PI*1~REF*9F*A~REF*9F*B~",
         "more than 1 REF 9F in loop 2330B"},
        {"four_refs_on_referring", "005010X222A1",
         kClaim + "NM1*DN*1*DOE~REF*G2*A~REF*0B*B~REF*1G*C~REF*G2*D~", "more than 3 REF in the referring provider"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = check_837_guide(interchange(c.gs08, c.body));
        // An assertion and not an expectation: problems[0] is read next and does not exist if
        // nothing was found. A failure here also ends the loop, so later cases do not run.
        ASSERT_EQ(problems.size(), 1u) << c.name << "\n" << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
    }
}

TEST(X12Guide, ReadsTheInterchangeDelimiters) {
    // The same fault as the first case above, so a missing report can be put down to the
    // delimiters alone.
    std::string text = interchange("005010X222A1", kBilling + "N3~");
    // The swap covers the ISA too, so the header announces the new delimiters. None of the three
    // replacements occurs in the text beforehand, so the segments and elements keep their
    // boundaries.
    for (char& ch : text) {
        if (ch == '*') ch = '|';
        else if (ch == '~') ch = '\n';
        else if (ch == '>') ch = ':';
    }
    const std::vector<std::string> problems = check_837_guide(text);
    // One problem shows that the text was split correctly: the empty N3 is found and no sound
    // segment is misread.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("segment without a data element"), std::string::npos);
}

}  // namespace
