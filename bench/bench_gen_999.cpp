// SPDX-License-Identifier: Apache-2.0
// bench_gen_999 [--sets N] [--per-group G] OUT
//
// Writes a large 005010X231A1 acknowledgement for timing ackrept: a TA1,
// then one 999 per G acknowledged transaction sets (each answering its own
// sent group), N sets in all. Most sets are accepted; every seventh is
// accepted with errors (one IK3 with CTX and IK4), every fifth rejected
// (three segment errors, element errors, a segment context). The file is the
// same for the same arguments.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bench/generator_options.h"

namespace {

struct Options {
    long sets = 10000;
    long per_group = 1000;
    std::string out_path;
};

Options parse(int argc, char** argv) {
    Options o;
    o.out_path = bench::parse_generator_options(argc, argv, "bench_gen_999 [--sets N] [--per-group G] OUT",
                                                {{"--sets", &o.sets}, {"--per-group", &o.per_group}});
    return o;
}

std::string Padded(long value, int width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        std::ofstream out(o.out_path, std::ios::binary);
        if (!out) throw std::runtime_error("cannot write " + o.out_path);
        out << "ISA*00*          *00*          *ZZ*CLEARHOUSE     *ZZ*BILLINGOFFICE  *261217*0815*^*00501*"
               "000000905*0*P*:~\n";
        out << "TA1*000000101*261216*1030*A*000~\n";
        out << "GS*FA*CLEARHOUSE*BILLING*20261217*0815*905*X*005010X231A1~\n";
        long groups = 0;
        for (long first = 0; first < o.sets; first += o.per_group) {
            ++groups;
            const long last = std::min(o.sets, first + o.per_group);
            long segments = 0;
            long accepted = 0;
            auto seg = [&](const std::string& text) {
                out << text << "~\n";
                ++segments;
            };
            const std::string control = Padded(groups, 4);
            seg("ST*999*" + control + "*005010X231A1");
            seg("AK1*HC*" + std::to_string(12000 + groups) + "*005010X222A1");
            for (long set = first; set < last; ++set) {
                const std::string claim = "RB26-" + Padded(set, 6);
                seg("AK2*837*" + Padded(set + 1, 9) + "*005010X222A1");
                if (set % 5 == 4) {
                    seg("IK3*N4*17*2010BA*8");
                    seg("CTX*CLM01:" + claim);
                    seg("IK4*3*116*7*97302155X");
                    seg("IK3*SV1*42*2400*8");
                    seg("CTX*CLM01:" + claim);
                    seg("IK4*1:3*1339*I6*QW");
                    seg("IK4*2*782*5*1234567890123456789");
                    seg("IK3*REF*31**2");
                    seg("CTX*SITUATIONAL TRIGGER*CLM*24**5:3");
                    seg("IK5*R*I5");
                } else if (set % 7 == 6) {
                    seg("IK3*DTP*40*2300*8");
                    seg("CTX*CLM01:" + claim);
                    seg("IK4*3*1251*8*20261331");
                    seg("IK5*E*I5");
                    ++accepted;
                } else {
                    seg("IK5*A");
                    ++accepted;
                }
            }
            const long included = last - first;
            seg("AK9*" + std::string(accepted == included ? "A" : accepted == 0 ? "R" : "P") + "*" +
                std::to_string(included) + "*" + std::to_string(included) + "*" + std::to_string(accepted));
            ++segments;
            out << "SE*" << segments << "*" << control << "~\n";
        }
        out << "GE*" << groups << "*905~\n";
        out << "IEA*1*000000905~\n";
        if (!out.flush()) throw std::runtime_error("cannot write " + o.out_path);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
