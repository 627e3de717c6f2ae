// SPDX-License-Identifier: Apache-2.0
// bench_gen_277 [--units N] [--per-provider P] OUT
//
// Writes a large 005010X212 claim status response for timing stsrept: one
// interchange, one transaction set, the payer and receiver levels, a provider
// level every P claims, and N claim units (subscriber level, claim status,
// references, dates, and one or two service lines with their own status).
// Codes come from the example code tables, so the report looks most of them
// up, and now and then a code that is not on file. The file is the same for
// the same arguments.
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bench/generator_options.h"

namespace {

// Writes the response in one pass, with nothing held back but running counters. Each value of a
// claim unit is worked out from its number u, by arithmetic or by indexing the eight-entry tables,
// so no random source is needed. Segments from ST on go through Writer, which counts them for the
// SE; the ISA, GS and closing segments go straight to the stream and stay out of that count. HL
// numbers come from one counter shared by provider and subscriber levels.
struct Options {
    long units = 10000;
    long per_provider = 50;
    std::string out_path;
};

Options parse(int argc, char** argv) {
    Options o;
    // The option table points at the fields of o, whose initial values are the defaults.
    o.out_path = bench::parse_generator_options(argc, argv, "bench_gen_277 [--units N] [--per-provider P] OUT",
                                                {{"--units", &o.units}, {"--per-provider", &o.per_provider}});
    return o;
}

// The tables from here on have eight entries each, matching the % 8 in main; a table of another
// length needs that changed too.
const char* const kCategories[] = {"F1", "F2", "P1", "A3", "F0", "P3", "A7", "F1"};
const char* const kStatuses[] = {"3", "88", "20", "21", "1", "317", "187", "65"};
const char* const kEntities[] = {"", "85", "IL", "QC", "", "1P", "", "PR"};
const char* const kProcedures[] = {"99213", "99203", "97110", "36415", "99214", "A0428", "J1100", "99999"};
const char* const kModifiers[] = {"25", "LT", "", "59", "", "", "RT", ""};
const char* const kLastNames[] = {"SMITH", "JONES", "GARCIA", "NGUYEN", "MILLER", "DAVIS", "LOPEZ", "CLARK"};
const char* const kFirstNames[] = {"FRED", "MARY", "ANA", "MINH", "JOHN", "LISA", "CARLOS", "ROSE"};

class Writer {
public:
    explicit Writer(std::ostream& out) : out_(out) {}
    // Adds the terminator and counts one segment, so text must hold exactly one segment without
    // its "~".
    void segment(const std::string& text) {
        out_ << text << "~\n";
        ++count_;
    }
    long count() const { return count_; }
    void reset() { count_ = 0; }

private:
    std::ostream& out_;
    long count_ = 0;
};

// Takes cents that are not negative and always gives two decimals: 5037 becomes "50.37" and 5000
// becomes "50.00".
std::string amount(long cents) {
    std::string s = std::to_string(cents / 100) + ".";
    const long c = cents % 100;
    s += static_cast<char>('0' + c / 10);
    s += static_cast<char>('0' + c % 10);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        std::ofstream file(o.out_path, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot create " + o.out_path);
        Writer w(file);
        file << "ISA*00*          *00*          *ZZ*SUBMITTER      *ZZ*RECEIVER       "
                "*240105*1230*^*00501*000000101*0*P*:~\n";
        file << "GS*HN*SENDER1*RECEIVER1*20240105*1230*11*X*005010X212~\n";
        w.segment("ST*277*1001*005010X212");
        w.segment("BHT*0010*08*BENCH1*20240105*1230*DG");
        w.segment("HL*1**20*1");
        w.segment("NM1*PR*2*ACME HEALTH PLAN*****PI*PAYER01");
        w.segment("PER*IC*CLAIMS DEPT*TE*8005551212");
        w.segment("HL*2*1*21*1");
        w.segment("NM1*41*2*BILLING SERVICE INC*****46*SUB001");
        // Levels 1 and 2 are already written, so the first provider becomes HL 3.
        long hl = 2, provider_hl = 0;
        for (long u = 0; u < o.units; ++u) {
            // k changes with every unit and j with every eighth, so the pairs repeat only after 64
            // units: u = 9 gives k = 1 and j = 1.
            const auto k = static_cast<std::size_t>(u % 8), j = static_cast<std::size_t>((u / 8) % 8);
            // True for u = 0, so a provider level exists before the first subscriber refers to it.
            // With 50 claims per provider, unit 0 has provider HL 3 and subscriber HL 4, and unit
            // 50 has provider 54 and subscriber 55.
            if (u % o.per_provider == 0) {
                provider_hl = ++hl;
                w.segment("HL*" + std::to_string(hl) + "*2*19*1");
                w.segment("NM1*1P*2*CLINIC " + std::to_string(u / o.per_provider + 1) + "*****XX*1" +
                          std::to_string(100000000 + u / o.per_provider));
            }
            ++hl;
            w.segment("HL*" + std::to_string(hl) + "*" + std::to_string(provider_hl) + "*22*0");
            // Years run from 1940 to 1999, months from 01 to 08 and days from 10 to 17, so each
            // date exists: u = 9 gives 19490211.
            w.segment("DMG*D8*19" + std::to_string(40 + u % 60) + "0" + std::to_string(1 + k) + "1" +
                      std::to_string(j) + "*" + (u % 2 ? "F" : "M"));
            w.segment(std::string("NM1*IL*1*") + kLastNames[k] + "*" + kFirstNames[j] + "****MI*MEM" +
                      std::to_string(100000 + u));
            w.segment("TRN*2*CLAIM" + std::to_string(u + 1));
            // Between 5000 and 94999 cents; u = 1 gives 5037, of which four fifths, cut to whole
            // cents, is 4029.
            const long charge = 5000 + (u * 37) % 90000;
            std::string stc = std::string("STC*") + kCategories[k] + ":" + kStatuses[j];
            // An empty entity code drops its colon as well, leaving no trailing empty component.
            if (kEntities[(k + j) % 8][0] != '\0') stc += std::string(":") + kEntities[(k + j) % 8];
            stc += "*20240103*WQ*" + amount(charge) + "*" + amount(charge * 4 / 5);
            w.segment(stc);
            w.segment("REF*1K*PAYER" + std::to_string(700000 + u));
            w.segment("REF*EJ*PCN" + std::to_string(u + 1));
            w.segment("DTP*472*RD8*20231201-20231215");
            const int lines = 1 + static_cast<int>(u % 2);
            for (int l = 0; l < lines; ++l) {
                const auto p = static_cast<std::size_t>((u + l) % 8);
                std::string svc = std::string("SVC*HC:") + kProcedures[p];
                if (kModifiers[(p + j) % 8][0] != '\0') svc += std::string(":") + kModifiers[(p + j) % 8];
                svc += "*" + amount(charge / lines) + "*" + amount(charge * 4 / 5 / lines) + "****1";
                w.segment(svc);
                w.segment(std::string("STC*") + kCategories[(k + l) % 8] + ":" + kStatuses[(j + l) % 8] +
                          "*20240103**" + amount(charge / lines) + "*" + amount(charge * 4 / 5 / lines));
                w.segment("REF*FJ*LINE" + std::to_string(l + 1));
                w.segment("DTP*472*D8*20231215");
            }
        }
        // The SE counts itself but is not written through w, hence the 1. A single unit gives 21
        // counted segments and an SE01 of 22.
        const long segments = w.count() + 1;
        file << "SE*" << segments << "*1001~\n";
        file << "GE*1*11~\n";
        file << "IEA*1*000000101~\n";
        // Flushing first brings errors of still buffered output into the test that follows.
        file.flush();
        if (!file) throw std::runtime_error("cannot write " + o.out_path);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bench_gen_277: " << e.what() << "\n";
        return 2;
    }
}
