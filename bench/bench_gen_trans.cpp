// SPDX-License-Identifier: Apache-2.0
// bench_gen_trans [--claims N] [--batches B] [--seed S] [--version V]
//                 [--spec emcsp301.dat] OUT
//
// Writes a large professional TRANS.DAT for timing clmprof: a file header,
// B batches of billing providers (each BA0 and BA1 with its own provider, so
// every batch opens a new billing provider loop), N claims spread over the
// batches, each with one to six service lines, and the batch and file
// trailers. Records are built field by field from the record specification.
// Claims vary the way a billing run does: patients who are or are not the
// subscriber, a second payer that has already paid (amounts, adjustments,
// adjudication date), claim reference numbers, up to six diagnoses, modifiers,
// units, line notes, line reference numbers and now and then a line
// rendering provider or an ambulance line. The same seed gives the same file.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "emc/emc_spec.h"
#include "emc/record_builder.h"
#include "emc/record_types.h"

namespace {

namespace rt = emc::rt;

// Defaults for a run given only an output path. out_path starts empty, and parse uses that
// emptiness to tell whether an output file has been named yet.
struct Options {
    long claims = 100000;
    int batches = 2;
    unsigned seed = 1;
    std::string version = "005010";
    // BENCH_SPEC_FILE is a macro that has to expand to a string when this is compiled; --spec
    // overrides it at run time.
    std::string spec_path = BENCH_SPEC_FILE;
    std::string out_path;
};

// Throws instead of exiting, so the message reaches main's handler, which prints it and returns 1.
// Being noreturn, it can end any branch in parse with no value to return.
[[noreturn]] void usage(const std::string& problem) {
    throw std::runtime_error(problem +
                             "\nusage: bench_gen_trans [--claims N] [--batches B] [--seed S] "
                             "[--version 004010|005010] [--spec emcsp301.dat] OUT");
}

// Options and the output path may come in any order, and a repeated option keeps its last value.
// Whatever is returned has passed the range checks at the end, which run() relies on when it
// divides by the batch count.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option and moves i past it, so the loop does not
        // read that value again as an option or a file name.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("missing value after " + arg);
            return argv[++i];
        };
        // std::stol, std::stoi and std::stoul report bad text and out-of-range numbers with
        // exceptions derived from std::logic_error. usage throws std::runtime_error, so its own
        // messages pass through this handler unchanged.
        try {
            if (arg == "--claims") o.claims = std::stol(value());
            else if (arg == "--batches") o.batches = std::stoi(value());
            else if (arg == "--seed") o.seed = static_cast<unsigned>(std::stoul(value()));
            else if (arg == "--version") o.version = value();
            else if (arg == "--spec") o.spec_path = value();
            else if (!arg.empty() && arg[0] == '-') usage("unknown option " + arg);
            else if (o.out_path.empty()) o.out_path = arg;
            else usage("more than one output file");
        } catch (const std::logic_error&) {
            usage("bad number for " + arg);
        }
    }
    if (o.out_path.empty()) usage("no output file");
    if (o.claims < 1 || o.batches < 1) usage("claims and batches must be at least 1");
    if (o.version != "004010" && o.version != "005010") usage("version must be 004010 or 005010");
    return o;
}

// Reads in binary so the bytes arrive without line-end translation. Failure to open throws; an
// empty file gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

constexpr const char* kLastNames[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "GARCIA",
                                      "MILLER", "DAVIS", "RODRIGUEZ", "MARTINEZ", "HERNANDEZ",
                                      "LOPEZ", "GONZALEZ", "WILSON", "ANDERSON", "THOMAS"};
constexpr const char* kFirstNames[] = {"JAMES", "MARY", "ROBERT", "PATRICIA", "JOHN", "JENNIFER",
                                       "MICHAEL", "LINDA", "DAVID", "ELIZABETH", "WILLIAM", "BARBARA"};
constexpr const char* kStreets[] = {"MAIN ST", "OAK AVE", "PINE RD", "MAPLE DR", "CEDAR LN", "ELM ST",
                                    "WASHINGTON BLVD", "LAKE VIEW CT"};
struct Town {
    const char* city;
    const char* state;
    const char* zip;
};
constexpr Town kTowns[] = {{"SPRINGFIELD", "IL", "627010000"}, {"COLUMBUS", "OH", "432151234"},
                           {"AUSTIN", "TX", "787010000"},      {"DENVER", "CO", "802020000"},
                           {"RALEIGH", "NC", "276011111"},     {"PORTLAND", "OR", "972040000"}};
struct Payer {
    const char* id;
    const char* name;
    const char* filing;
};
constexpr Payer kPayers[] = {{"60054", "AETNA LIFE INSURANCE", "CI"},
                             {"87726", "UNITED HEALTHCARE", "CI"},
                             {"00901", "MEDICARE PART B", "MB"},
                             {"62308", "CIGNA HEALTH", "CI"},
                             {"SKIL0", "STATE MEDICAID", "MC"},
                             {"00510", "BLUE CROSS BLUE SHIELD", "BL"}};
// Charges are whole cents, which keeps all later arithmetic in integers: 12500 is 125.00.
struct Procedure {
    const char* code;
    long charge;  // cents
};
constexpr Procedure kProcedures[] = {{"99213", 12500}, {"99214", 18000}, {"99203", 16000},
                                     {"85025", 2500},  {"80053", 4500},  {"36415", 1500},
                                     {"71046", 9000},  {"97110", 6500},  {"93000", 7000},
                                     {"G0283", 3000},  {"J3420", 1200},  {"20610", 21000}};
constexpr const char* kDiagnoses[] = {"E119", "I10", "J069", "M545", "Z0000", "R0789",
                                      "K219", "E785", "F419", "N390", "M170", "J449"};
constexpr const char* kModifiers[] = {"25", "59", "GP", "LT", "RT", "76", "91", "QW"};
// The repeated entry is a weight: any() picks entries evenly, so "11" comes up three times in
// seven.
constexpr const char* kPlaces[] = {"11", "11", "11", "22", "21", "23", "81"};

// Holds the random engine and the running counts for one output file. All draws come from the one
// engine in sequence, so adding, removing or moving a draw changes everything generated after it.
// Batch headers draw too, which means that a different batch count also changes the claims for the
// same seed.
class Generator {
public:
    Generator(const Options& options, const emc::EmcSpec& spec, std::ostream& out)
        : o_(options), spec_(spec), out_(out), rng_(options.seed) {}

    // Meant to be called once per Generator, because the counters are not reset. The order of
    // calls is the order of records in the file, with the trailers last because they report
    // counts.
    void run() {
        file_header();
        long remaining = o_.claims;
        for (int b = 0; b < o_.batches; ++b) {
            // Divides what is left by the batches still to come, so sizes differ by at most one
            // and the last batch takes the rest. Ten claims in three batches give 10/3 = 3, 7/2 =
            // 3 and 4/1 = 4. With fewer claims than batches, some batches get a header and trailer
            // but no claims.
            long in_batch = remaining / (o_.batches - b);
            remaining -= in_batch;
            batch_header(b);
            for (long c = 0; c < in_batch; ++c) claim(b);
            batch_trailer(b, in_batch);
        }
        file_trailer();
    }

    long records() const { return records_; }

private:
    // The distribution includes both ends, hence n - 1: the result is 0 to n - 1, and n must be at
    // least 1. The standard fixes the engine's sequence but not how a distribution maps it, so
    // another standard library may give a different file for the same seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // pick(100) gives 0 to 99, so chance(30) is true for 30 of the 100 values.
    bool chance(int percent) { return pick(100) < percent; }
    // Takes the array by reference so its length is deduced, and a table can grow without other
    // edits. The result refers into the table itself.
    template <class T, std::size_t N>
    const T& any(const T (&items)[N]) {
        return items[static_cast<std::size_t>(pick(static_cast<int>(N)))];
    }
    // Builds text digit by digit so leading zeros survive and the length is exactly n.
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
        return s;
    }
    // Valid for 0 to 99 only; 7 becomes "07".
    static std::string two(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }
    // Days stop at 28 so that every month is valid. Months stop at 11, so the latest date is
    // 20261128, before the 20261216 that file_header writes.
    std::string date_in_2026() { return "2026" + two(1 + pick(11)) + two(1 + pick(28)); }
    // Years run from 1930 to 2019, so every birth date falls before the 2026 service dates.
    std::string birth_date() { return std::to_string(1930 + pick(90)) + two(1 + pick(12)) + two(1 + pick(28)); }

    emc::RecordBuilder record(emc::RecordType type) { return emc::RecordBuilder(spec_, type); }
    // Every record goes through here, which keeps records_ equal to the number of lines written.
    // The CR LF is explicit because main opens the stream in binary mode.
    void write(const emc::RecordBuilder& r) {
        out_ << r.line() << "\r\n";
        ++records_;
    }

    void file_header() {
        auto aa0 = record(rt::AA0);
        aa0.set(2, "SUBMIT0001");
        aa0.set(13, "BILLING OFFICE");
        aa0.set(15, "20261216");
        aa0.set(16, "1030");
        aa0.set(17, "RECEIVER01");
        aa0.set(19, "00301");
        aa0.set(21, "P");
        aa0.set(34, "CLEARINGHOUSE INC");
        aa0.set(38, "1");
        aa0.set(49, "RECEIVER01");
        aa0.set(50, o_.version);
        aa0.set(53, "SUBMIT0001");
        aa0.set(55, "000000001");
        aa0.set(56, "RECEIVER01");
        aa0.set(57, "NORTHSIDE MEDICAL BILLING");
        write(aa0);
        auto aa1 = record(rt::AA1);
        aa1.set(2, "SUBMIT0001");
        aa1.set(3, "5555550100");
        aa1.set(4, "TE");
        write(aa1);
    }

    void batch_header(int b) {
        // Towns are taken in turn by batch number, wrapping after the last, and not drawn at
        // random.
        const Town& town = kTowns[static_cast<std::size_t>(b) % std::size(kTowns)];
        std::string name = "NORTHSIDE CLINIC " + std::to_string(b + 1);
        // Yields ten characters: batch 0 gives "1" + "234567890", batch 1 gives "1234567891". The
        // substr caps the numeric part at nine digits.
        std::string npi = "1" + std::to_string(234567890 + b).substr(0, 9);
        auto ba0 = record(rt::BA0);
        ba0.set(2, "PROV" + std::to_string(b + 1));
        ba0.set(3, "100");
        ba0.set(4, std::to_string(b + 1));
        ba0.set(8, "E");
        ba0.set(18, name);
        ba0.set(35, "12345678" + std::to_string(b % 10));
        ba0.set(30, "207Q00000X");
        ba0.set(49, npi);
        ba0.set(57, name);
        write(ba0);
        auto ba1 = record(rt::BA1);
        std::string street = std::to_string(100 + b) + " " + any(kStreets);
        ba1.set(7, street);
        ba1.set(9, town.city);
        ba1.set(10, town.state);
        ba1.set(11, town.zip);
        ba1.set(12, "5555550" + digits(3));
        ba1.set(36, street);
        ba1.set(38, town.city);
        write(ba1);
    }

    // Writes one complete claim: patient, payer, optional second payer, claim data, service lines,
    // then the claim trailer. Values that several records share, such as town, street and names,
    // are drawn first so that those records agree.
    void claim(int batch) {
        ++claim_number_;
        std::string control = std::to_string(claim_number_);
        // Pads to eight digits, so claim 42 becomes PC00000042. The size test keeps the unsigned
        // subtraction from wrapping once the number is longer than eight digits; such a number is
        // used whole. Numbering runs on across batches, so control numbers do not repeat within a
        // file.
        control = "PC" + std::string(control.size() < 8 ? 8 - control.size() : 0, '0') + control;
        const Town& town = any(kTowns);
        const bool self = chance(70);
        const Payer& payer = any(kPayers);
        std::string patient_last = any(kLastNames), patient_first = any(kFirstNames);
        std::string street = std::to_string(1 + pick(9000)) + " " + any(kStreets);

        auto ca0 = record(rt::CA0);
        ca0.set(3, control);
        ca0.set(8, birth_date());
        ca0.set(9, chance(50) ? "F" : "M");
        ca0.set(14, town.state);
        ca0.set(15, town.zip);
        ca0.set(65, patient_last);
        ca0.set(66, patient_first);
        ca0.set(69, street);
        ca0.set(71, town.city);
        write(ca0);

        auto da0 = record(rt::DA0);
        da0.set(2, "01");
        da0.set(4, "P");
        da0.set(15, "Y");
        da0.set(16, "Y");
        // "18" goes with self, the case where the names below are copied from the patient and no
        // DA2 is written. Otherwise "01" or "19" is chosen evenly and the subscriber gets
        // separately drawn names.
        da0.set(17, self ? "18" : (chance(50) ? "01" : "19"));
        da0.set(23, chance(50) ? "F" : "M");
        da0.set(24, birth_date());
        da0.set(33, payer.id);
        da0.set(35, payer.filing);
        da0.set(36, self ? patient_last : any(kLastNames));
        da0.set(37, self ? patient_first : any(kFirstNames));
        da0.set(40, payer.name);
        da0.set(41, "GRP" + digits(6));
        da0.set(44, "MBR" + digits(9));
        write(da0);
        auto da1 = record(rt::DA1);
        da1.set(2, "01");
        da1.set(7, "TX");
        da1.set(8, "752010000");
        da1.set(40, "PO BOX " + digits(4));
        write(da1);
        // A DA2 appears only when the patient is not the subscriber, and reuses the patient's
        // address.
        if (!self) {
            auto da2 = record(rt::DA2);
            da2.set(2, "01");
            da2.set(4, street);
            da2.set(6, town.city);
            da2.set(7, town.state);
            da2.set(8, town.zip);
            write(da2);
        }
        if (chance(30)) {
            auto dam = record(rt::DAM);
            dam.set(2, "01");
            dam.set(6, "AUTH" + digits(8));
            dam.set(7, "G1");
            write(dam);
        }

        // Procedures are chosen before any service line is written, because the second payer's
        // amounts need the total and their records come earlier in the file. The vector holds
        // pointers into the constant table, so they stay valid.
        const int lines = 1 + pick(6);
        std::vector<const Procedure*> procedures;
        long total = 0;
        for (int i = 0; i < lines; ++i) {
            procedures.push_back(&any(kProcedures));
            total += procedures.back()->charge;
        }

        if (chance(15)) {  // a second payer that has already adjudicated
            const Payer& other = any(kPayers);
            // The payer pays 40 to 89 percent, and the rest goes to DC1 as the adjustment, so the
            // two add up to total. With total 14000 and 45 percent, paid is 6300 and the
            // adjustment 7700. Multiplying before dividing keeps the percentage from being
            // truncated to zero.
            long paid = total * (40 + pick(50)) / 100;
            auto o = record(rt::DA0);
            // "02" is repeated in field 2 of the DC records below and sets them apart from the
            // first payer's "01" records.
            o.set(2, "02");
            o.set(4, "I");
            o.set(15, "Y");
            o.set(17, "18");
            o.set(33, other.id);
            o.set(35, other.filing);
            o.set(36, patient_last);
            o.set(37, patient_first);
            o.set(40, other.name);
            o.set(44, "OTH" + digits(9));
            write(o);
            auto dc0 = record(rt::DC0);
            dc0.set(2, "02");
            dc0.set(9, date_in_2026());
            write(dc0);
            auto dc1 = record(rt::DC1);
            dc1.set(2, "02");
            dc1.set(5, "CO");
            dc1.set(6, "45");
            dc1.set(7, std::to_string(total - paid));
            write(dc1);
            auto dc2 = record(rt::DC2);
            dc2.set(2, "02");
            dc2.set(5, "D");
            dc2.set(6, std::to_string(paid));
            write(dc2);
        }

        auto ea0 = record(rt::EA0);
        ea0.set(13, "Y");
        ea0.set(36, "A");
        ea0.set(37, "Y");
        const int diagnoses = 1 + pick(6);
        // Diagnoses fill consecutive fields from 65, so the maximum of six ends at field 70.
        for (int d = 0; d < diagnoses; ++d) ea0.set(65 + d, any(kDiagnoses));
        ea0.set(81, "0");
        write(ea0);

        // Drawn once per claim, so all its service lines share one place.
        const std::string place = any(kPlaces);
        for (int i = 0; i < lines; ++i) service_line(i, *procedures[static_cast<std::size_t>(i)], place, diagnoses);

        auto xa0 = record(rt::XA0);
        xa0.set(24, std::to_string(total));
        write(xa0);
        (void)batch;
    }

    // Writes FA0 and FB0 for every line, then the optional records. GA0, JAN and JA6 are given no
    // line number here, so their position after this line's FA0 and FB0 is what ties them to it.
    // diagnoses must be the count written to EA0, since the pointers are built from it.
    void service_line(int index, const Procedure& procedure, const std::string& place, int diagnoses) {
        auto fa0 = record(rt::FA0);
        fa0.set(2, std::to_string(index + 1));
        const std::string date = date_in_2026();
        fa0.set(5, date);
        if (chance(10)) fa0.set(6, date);
        fa0.set(7, place);
        fa0.set(9, procedure.code);
        fa0.set(78, procedure.code);
        if (chance(25)) {
            fa0.set(10, any(kModifiers));
            if (chance(30)) fa0.set(11, any(kModifiers));
        }
        // Four lines in five have one unit; the others draw 1 to 4, so one unit is possible there
        // too.
        const int units = 1 + (chance(20) ? pick(4) : 0);
        // Units are written in hundredths while the charge stays in cents: three units of a 12500
        // procedure give "300" here and "37500" in field 87.
        fa0.set(84, std::to_string(units * 100));
        fa0.set(87, std::to_string(procedure.charge * units));
        std::string pointers;
        // Lists the claim's first diagnoses by position, four at most: two give "1 2 ", five or
        // six give "1 2 3 4 ".
        for (int p = 1; p <= diagnoses && p <= 4; ++p) pointers += std::to_string(p) + " ";
        fa0.set(88, pointers);
        write(fa0);

        auto fb0 = record(rt::FB0);
        fb0.set(2, std::to_string(index + 1));
        if (chance(5)) fb0.set(22, "Y");
        if (chance(3)) {
            fb0.set(75, "1" + digits(9));
            fb0.set(69, std::to_string(procedure.charge / 2));
        }
        write(fb0);

        if (chance(8)) {  // the line has its own rendering provider
            auto fb1 = record(rt::FB1);
            fb1.set(2, std::to_string(index + 1));
            fb1.set(36, any(kLastNames));
            fb1.set(37, any(kFirstNames));
            write(fb1);
            // The same link value goes into JAL and JAM to join them. It comes from the line
            // number, so it is unique within a claim but recurs in other claims.
            std::string link = "R" + std::to_string(index + 1);
            auto jal = record(rt::JAL);
            jal.set(2, link);
            jal.set(5, "RNDL");
            jal.set(9, "82");
            jal.set(10, "1");
            jal.set(11, any(kLastNames));
            jal.set(12, any(kFirstNames));
            write(jal);
            auto jam = record(rt::JAM);
            jam.set(2, link);
            jam.set(7, "1" + digits(9));
            jam.set(8, "XX");
            write(jam);
        }
        if (chance(2)) {  // ambulance transport line
            auto ga0 = record(rt::GA0);
            ga0.set(5, std::to_string(100 + pick(150)));
            ga0.set(6, "Y");
            ga0.set(10, chance(50) ? "Y" : "N");
            ga0.set(15, "A");
            ga0.set(17, std::to_string(1 + pick(40)));
            write(ga0);
        }
        if (chance(10)) {
            auto jan = record(rt::JAN);
            jan.set(7, "LN" + digits(8));
            jan.set(8, "6R");
            write(jan);
        }
        if (chance(5)) {
            auto ja6 = record(rt::JA6);
            ja6.set(5, "NTE");
            ja6.set(9, "ADD");
            ja6.set(10, "PATIENT SEEN FOR FOLLOW UP OF CHRONIC CONDITION");
            write(ja6);
        }
    }

    // Fields 2 and 4 repeat the values batch_header gave BA0 for the same b, so the two must
    // change together.
    void batch_trailer(int b, long claims) {
        auto ya0 = record(rt::YA0);
        ya0.set(2, "PROV" + std::to_string(b + 1));
        ya0.set(4, std::to_string(b + 1));
        // The modulo keeps the count to seven digits; 12345678 would be written as 2345678.
        ya0.set(9, std::to_string(claims % 10000000));
        write(ya0);
    }

    // Has to run after the last batch, because claim_number_ then equals the number of claims in
    // the whole file.
    void file_trailer() {
        auto za0 = record(rt::ZA0);
        za0.set(2, "SUBMIT0001");
        za0.set(7, std::to_string(claim_number_ % 10000000));
        za0.set(8, std::to_string(o_.batches));
        write(za0);
    }

    // These three are references, so the options, specification and stream must outlive the
    // Generator. In main they are declared before it and so are destroyed after it.
    const Options& o_;
    const emc::EmcSpec& spec_;
    std::ostream& out_;
    std::mt19937 rng_;
    long claim_number_ = 0;
    long records_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = parse(argc, argv);
        // The specification is loaded before the output is opened, so an unreadable specification
        // path leaves an existing output file untouched; opening truncates it.
        emc::EmcSpec spec(emc::Dialect::Professional);
        spec.load_text(read_file(options.spec_path));
        std::ofstream out(options.out_path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + options.out_path);
        Generator generator(options, spec, out);
        generator.run();
        // Stream errors persist once set, so a single check after the flush also catches writes
        // that failed earlier in the run.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + options.out_path);
        // The summary goes to standard error, as error messages do, and is printed only after the
        // output check has passed.
        std::cerr << "bench_gen_trans: " << options.claims << " claims, " << generator.records()
                  << " records\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bench_gen_trans: " << e.what() << '\n';
        return 1;
    }
}
