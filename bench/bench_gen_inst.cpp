// SPDX-License-Identifier: Apache-2.0
// bench_gen_inst [--claims N] [--batches B] [--seed S] [--version V]
//                [--spec emcspc60.dat] OUT
//
// Writes a large institutional (UB-92 layout 060) TRANS.DAT for timing
// clminst: a file header 01 with its 02, B batches (10 and 11, each batch a
// different hospital, so every batch opens a new billing provider loop), N
// claims spread over the batches, each closed by its claim trailer 90, and the
// batch trailers 95 and the file trailer 99. Records are built field by field
// from the record specification.
//
// Claims vary the way a hospital billing run does. About two in five are
// inpatient stays (type of bill 111: admission date and hours, DRG, room and
// board on a 50 record, ancillary services on 60 records, present-on-admission
// indicators, often an ICD-10-PCS procedure and an operating physician); the
// rest are outpatient visits (type of bill 131: HCPCS lines with modifiers on
// 61 records). Every claim has one to six service lines, a payer with its 30,
// 31 and 32, a 40 and a 41 with occurrence, condition and value codes, a 70
// with up to eight diagnoses and an 80 with the attending physician's 81
// identifiers. Some patients are not the subscriber (a 25 gives their name and
// address); some claims have a second payer: either one that has already
// adjudicated the claim (payment, adjustments and remarks on 37, 38 and 39,
// the claim now going to the supplement plan) or a further coverage not yet
// billed. Trailer counts and totals add up. 005010 files carry the addenda
// "005010A2" (ST03 005010X223A2). The same seed gives the same file.
#include <algorithm>
#include <array>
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

using emc::it;

// Generates the claims from a seeded random source and writes each record as soon as it is filled,
// so memory use does not grow with the number of claims. main reads the options and the record
// specification, then hands both with the output stream to Generator, whose run writes header,
// batches and trailers in file order. Generator::claim settles a claim's people, dates, lines and
// sums before it writes records that must agree on them. All records leave through write, which
// keeps the counts the claim trailer needs, while Totals carries the money up from claim to batch
// to file. All draws share one random sequence, so an added, removed or moved draw changes the
// data after it.
struct Options {
    long claims = 100000;
    int batches = 2;
    unsigned seed = 1;
    std::string version = "005010";
    // The build must define BENCH_SPEC_FILE; --spec replaces it at run time.
    std::string spec_path = BENCH_SPEC_FILE;
    std::string out_path;
};

// Throws a runtime_error, which the logic_error handler in parse does not catch, so the message
// reaches main unchanged.
[[noreturn]] void usage(const std::string& problem) {
    throw std::runtime_error(problem +
                             "\nusage: bench_gen_inst [--claims N] [--batches B] [--seed S] "
                             "[--version 004010|005010] [--spec emcspc60.dat] OUT");
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. It is taken as it stands, even when it begins with "-".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("missing value after " + arg);
            return argv[++i];
        };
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
            // The std::sto functions report bad or out-of-range numbers with exceptions derived
            // from logic_error; arg still holds the option's name here.
            usage("bad number for " + arg);
        }
    }
    // The checks wait until all arguments are read, so options and the output path may come in
    // either order.
    if (o.out_path.empty()) usage("no output file");
    if (o.claims < 1 || o.batches < 1) usage("claims and batches must be at least 1");
    // Batch indexes then run from 0 to 98 and fit the two digits they get in the claim control
    // number.
    if (o.batches > 99) usage("at most 99 batches");
    if (o.version != "004010" && o.version != "005010") usage("version must be 004010 or 005010");
    return o;
}

// Reads the bytes unchanged, with no line-end conversion, and throws when the file cannot be
// opened.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// --- what the claims are made of --------------------------------------------

constexpr const char* kLastNames[] = {"SMITH",    "JOHNSON", "WILLIAMS", "BROWN",    "JONES",  "GARCIA",
                                      "MILLER",   "DAVIS",   "KOWALSKI", "MARTINEZ", "OKAFOR", "NGUYEN",
                                      "GONZALEZ", "WILSON",  "ANDERSON", "THOMAS",   "REYES",  "BERGSTROM"};
// At most 9 characters: the UB-92 first name fields are that wide.
constexpr const char* kFirstNames[] = {"JAMES", "MARY",  "ROBERT",   "PATRICIA", "JOHN",   "JENNIFER",
                                       "MICHAEL", "LINDA", "DAVID",  "ELIZABETH", "WILLIAM", "BARBARA",
                                       "KENJI",   "ANNA",  "LUCAS",  "MARGARET"};
constexpr const char* kStreets[] = {"MAIN ST",  "OAK AVE", "PINE RD",      "MAPLE DR",
                                    "CEDAR LN", "ELM ST",  "LARKIN DR",    "LAKE VIEW CT",
                                    "HIGH ST",  "RIVER RD", "CEDAR HILL RD", "WASHINGTON AVE"};
// City, state and ZIP code are drawn together so that they agree in an address.
struct Town {
    const char* city;
    const char* state;
    const char* zip;
};
constexpr Town kTowns[] = {{"ALBANY", "NY", "122054411"},  {"TROY", "NY", "121800000"},
                           {"DELMAR", "NY", "120543309"},  {"SCHENECTADY", "NY", "123050000"},
                           {"SARATOGA SPRINGS", "NY", "128660000"}, {"PITTSFIELD", "MA", "012010000"},
                           {"BENNINGTON", "VT", "052010000"}, {"HUDSON", "NY", "125340000"}};

// batch_header takes these in order and starts again at the first when there are more batches than
// entries.
struct Hospital {
    const char* name;       // full name (record 11)
    const char* short_name; // UB-92 width 25 (record 10)
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
};
constexpr Hospital kHospitals[] = {
    {"ST BRENDAN REGIONAL HOSPITAL", "ST BRENDAN REGIONAL HOSP", "1200 WASHINGTON AVE", "ALBANY", "NY", "122081234"},
    {"HUDSON VALLEY MEDICAL CENTER", "HUDSON VALLEY MED CTR", "45 RIVER RD", "KINGSTON", "NY", "124014417"},
    {"NORTHWAY COMMUNITY HOSPITAL", "NORTHWAY COMMUNITY HOSP", "300 NORTHWAY BLVD", "SARATOGA", "NY", "128660136"},
    {"BERKSHIRE MEMORIAL HOSPITAL", "BERKSHIRE MEMORIAL HOSP", "725 NORTH ST", "PITTSFIELD", "MA", "012014624"},
    {"GREEN MOUNTAIN GENERAL HOSPITAL", "GREEN MOUNTAIN GEN HOSP", "100 HOSPITAL DR", "BENNINGTON", "VT", "052016318"},
    {"MOHAWK VALLEY HEALTH CENTER", "MOHAWK VALLEY HLTH CTR", "1656 CHAMPLIN AVE", "UTICA", "NY", "135025303"}};

// The first two letters of filing also decide field 4 of the 30 record, see payer.
struct Payer {
    const char* id;
    const char* name;
    const char* filing;  // SBR09
    bool group;          // has a group number
};
// The Medicare entry must stay first: claim uses kPayers[0] as the payer that has already paid.
constexpr Payer kPayers[] = {{"13282", "MEDICARE PART A", "MA", false},
                             {"HVH01", "HUDSON VALLEY HEALTH PLAN", "CI", true},
                             {"NMH22", "NORTHEAST MUTUAL HEALTH", "CI", true},
                             {"00803", "EMPIRE BLUE CROSS", "BL", true},
                             {"SKNY0", "STATE MEDICAID", "MC", false},
                             {"MVP01", "MVP HEALTH CARE HMO", "HM", true}};
// Plans billed after another payer has paid.
constexpr Payer kSupplements[] = {{"KSH01", "KEYSTONE SENIOR HEALTH PLAN", "CI", true},
                                  {"AARP1", "MEDIGAP SUPPLEMENT PLAN F", "CI", true},
                                  {"SKNY0", "STATE MEDICAID", "MC", false}};

// hcpcs must not be null: an empty text marks a service without a procedure code, and claim reads
// its first character to find out.
struct Service {
    const char* revenue;
    const char* hcpcs;  // "" for none
    long charge;        // cents per unit
};
// Inpatient room and board (record 50): revenue code, daily rate.
constexpr Service kRooms[] = {{"0120", "", 145000}, {"0110", "", 185000}, {"0121", "", 152000},
                              {"0200", "", 420000}, {"0206", "", 310000}};
// Inpatient ancillary services (record 60).
constexpr Service kAncillary[] = {{"0250", "", 41250},      {"0300", "85025", 4800},  {"0301", "80053", 6200},
                                  {"0360", "", 385000},     {"0370", "", 96000},      {"0320", "71046", 21500},
                                  {"0410", "94640", 7500},  {"0730", "93005", 12000}, {"0270", "", 18700},
                                  {"0272", "", 9400},       {"0350", "74177", 158000}, {"0710", "", 64000}};
// Outpatient procedures (record 61).
constexpr Service kOutpatient[] = {{"0450", "99284", 128500}, {"0450", "99283", 86000}, {"0450", "99285", 192000},
                                   {"0320", "73610", 26500},  {"0320", "71046", 21500}, {"0250", "J1885", 1900},
                                   {"0300", "85025", 4800},   {"0300", "36415", 1500},  {"0350", "74177", 158000},
                                   {"0510", "99213", 18000},  {"0420", "97110", 6500},  {"0730", "93005", 12000},
                                   {"0636", "J3420", 1200},   {"0480", "93306", 98000}};
constexpr const char* kModifiers[] = {"25", "59", "RT", "LT", "TC", "76", "91", "GP"};
constexpr int kModifierCount = static_cast<int>(std::size(kModifiers));

// Codes must differ from each other and be at most 7 characters long: claim picks distinct entries
// by position and pads each to 7 before the indicator. At least eight entries are needed.
constexpr const char* kDiagnoses[] = {"E119", "I10",   "E785",  "J449",    "N179",    "I4891", "I509",
                                      "J189", "N390",  "K219",  "F329",    "Z794",    "D649",  "E871",
                                      "R0789", "R079", "R1031", "S93401A", "S52501A", "K3580", "I214",
                                      "A419", "M170",  "Z7984"};
// Y is listed three times so that half of the draws give it.
constexpr const char* kPoa[] = {"Y", "Y", "Y", "N", "U", "W"};
constexpr const char* kExternalCauses[] = {"W010XXA", "W19XXXA", "V4352XA", "W2209XA"};
// Each code has seven characters, so that a date appended to it in field 71 starts at the same
// place.
constexpr const char* kPcs[] = {"0DTJ4ZZ", "0FT44ZZ", "0SRD0JZ", "027034Z", "5A1955Z", "3E033GC", "0QS606Z", "BW00ZZZ"};
constexpr const char* kDrgs[] = {"343", "470", "291", "194", "871", "392", "690", "247", "418", "065"};
constexpr const char* kTaxonomies[] = {"207R00000X", "207P00000X", "208600000X", "207Q00000X", "208D00000X"};

// --- the generator ----------------------------------------------------------

// Running totals of a batch or the file (cents).
struct Totals {
    // One Totals serves each batch and another the file; run adds the first to the second after
    // the batch trailer is written.
    long claims = 0;
    long accommodations = 0;
    long ancillary = 0;
};

// Keeps references to the options, specification and stream, so all three must outlive it. run is
// the only entry point for writing and is meant to be called once per object, since the claim
// number and record count are not reset.
class Generator {
public:
    Generator(const Options& options, const emc::EmcSpec& spec, std::ostream& out)
        : o_(options), spec_(spec), out_(out), rng_(options.seed) {}

    void run() {
        file_header();
        long remaining = o_.claims;
        Totals file;
        for (int b = 0; b < o_.batches; ++b) {
            // Dividing what is left by the batches left spreads the remainder without losing a
            // claim: 10 claims in 3 batches give 3, 3 and 4. With fewer claims than batches some
            // batches hold only their header and trailer.
            long in_batch = remaining / (o_.batches - b);
            remaining -= in_batch;
            batch_header(b);
            Totals batch;
            // claim adds its own sums to batch, which must be complete before batch_trailer reads
            // it.
            for (long c = 0; c < in_batch; ++c) claim(b, batch);
            batch_trailer(b, batch);
            file.claims += batch.claims;
            file.accommodations += batch.accommodations;
            file.ancillary += batch.ancillary;
        }
        file_trailer(file);
    }

    long records() const { return records_; }

private:
    // Gives 0 to n - 1, so n must be at least 1. The C++ standard fixes the sequence of mt19937
    // but not how the distribution uses it, so equal files for equal seeds also depend on the same
    // standard library.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // chance(40) is true for the draws 0 to 39; 0 never holds and 100 always does.
    bool chance(int percent) { return pick(100) < percent; }
    // The array length comes from the type, so a table can grow without a change here. The result
    // refers to the table entry itself, which lets Line keep a pointer to a service.
    template <class T, std::size_t N>
    const T& any(const T (&items)[N]) {
        return items[static_cast<std::size_t>(pick(static_cast<int>(N)))];
    }
    // Built as text so that leading zeros survive.
    std::string digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
        return s;
    }
    // For 0 to 99 only: 7 gives "07". A larger number would produce a first character that is not
    // a digit.
    static std::string two(int n) {
        return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
    }
    // A day of 2026 (months 1-11, days 1-20, so that a stay of up to eight
    // days stays in its month); `plus` days later.
    struct Day {
        int month;
        int day;
        // Adds to the day without carrying into the next month: month 3, day 20 and plus 7 give
        // "20260327". The caller must keep day + plus within the month.
        std::string text(int plus = 0) const { return "2026" + two(month) + two(day + plus); }
    };
    // Stopping at November also leaves room for the payment date, which claim puts in the
    // following month. The braces make the month the first draw and the day the second.
    Day any_day() { return Day{1 + pick(11), 1 + pick(20)}; }
    // The last possible year is from_year + years - 1, and days stop at 28 so that they exist in
    // every month.
    std::string birth_date(int from_year, int years) {
        return std::to_string(from_year + pick(years)) + two(1 + pick(12)) + two(1 + pick(28));
    }
    // Four digits, hours and then minutes at a quarter hour, such as "1345"; claim cuts off the
    // first two where only the hour is wanted.
    std::string hour() { return two(pick(24)) + two(pick(4) * 15); }
    std::string npi() { return "1" + digits(9); }

    emc::RecordBuilder record(int type) { return emc::RecordBuilder(spec_, it(type)); }
    // Every record must go through here, or the counts in the claim trailer and the final message
    // will be short. Record 31 raises the count of group 3, for example, since the group is the
    // first digit of the identifier.
    void write(const emc::RecordBuilder& r) {
        out_ << r.line() << "\r\n";
        ++records_;
        ++claim_records_;
        const int group = r.identifier()[0] - '0';
        // Only groups 2 to 8 have a count in the claim trailer; file, batch and trailer records
        // fall outside.
        if (group >= 2 && group <= 8) ++group_counts_[static_cast<std::size_t>(group)];
    }

    // The receiver and submitter identifiers are kept in one place each because header and trailer
    // records must repeat the same values.
    std::string receiver_id() const { return "13282"; }
    std::string submitter_ein() const { return "1412345678"; }

    void file_header() {
        auto r = record(1);
        r.set(2, submitter_ein());
        r.set(3, "1");
        r.set(6, receiver_id());
        r.set(9, "HUDSON HEALTH BILLING");
        r.set(10, "88 STATE ST");
        r.set(11, "ALBANY");
        r.set(12, "NY");
        r.set(13, "122070000");
        r.set(16, "5185550142");
        r.set(17, "1");
        r.set(18, "P");
        r.set(19, "20261216");
        r.set(20, "20261216");
        r.set(24, "MARTA OKAFOR");
        r.set(27, "060");
        r.set(28, "27");
        r.set(35, "LKCLR0042");
        r.set(36, "HHB00417");
        r.set(41, "LKCLR0042");
        // parse lets only two versions through, so whatever is not 005010 here is 004010.
        r.set(42, o_.version == "005010" ? "005010A2" : "004010A1");
        r.set(46, "0");
        r.set(47, "000000417");
        r.set(48, "HUDSON HEALTH BILLING");
        r.set(49, "LAKESIDE CLAIMS EXCHANGE");
        write(r);
        auto p = record(2);
        p.set(2, submitter_ein());
        p.set(3, "5185550142");
        p.set(4, "TE");
        p.set(5, "CLAIMS@HUDSONHB.EXAMPLE");
        p.set(6, "EM");
        write(p);
    }

    // Apart from the contact name, everything is worked out from b, so identifiers differ from
    // batch to batch and do not depend on the seed.
    void batch_header(int b) {
        const Hospital& h = kHospitals[static_cast<std::size_t>(b) % std::size(kHospitals)];
        // Past the list the names repeat with a number, still a different
        // provider: its identifiers differ.
        const std::size_t round = static_cast<std::size_t>(b) / std::size(kHospitals);
        std::string name = h.name, short_name = h.short_name;
        // Batch index 7 is the second hospital in round 1 and gets the name "HUDSON VALLEY MEDICAL
        // CENTER 2".
        if (round > 0) {
            name += " " + std::to_string(round + 1);
            // 22 characters, a space and at most two digits stay within the 25 of the field; with
            // 99 batches the number reaches 17.
            short_name = short_name.substr(0, 22) + " " + std::to_string(round + 1);
        }
        // Always nine digits, since b stays below 100: b = 1 gives "141234501". batch_trailer
        // builds the same number again, so a change here must be made there too.
        const std::string ein = "14" + std::to_string(1234500 + b);
        // The 1 and nine digits make ten; with b below 100 the length does not change.
        batch_npi_ = "1" + std::to_string(487659300 + b);

        auto r = record(10);
        r.set(2, "100");
        r.set(3, std::to_string(b + 1));
        r.set(4, "0" + ein);
        r.set(6, std::to_string(330100 + b));
        r.set(11, "518555" + std::to_string(1000 + b));
        r.set(12, short_name);
        r.set(13, h.street);
        r.set(14, h.city);
        r.set(15, h.state);
        r.set(16, h.zip);
        r.set(17, "518555" + std::to_string(2000 + b));
        r.set(22, "E");
        r.set(34, "282N00000X");
        r.set(35, ein);
        r.set(53, batch_npi_);
        write(r);
        auto n = record(11);
        n.set(2, name);
        n.set(3, h.street);
        n.set(5, h.city);
        // The only random draws of the batch header.
        n.set(6, std::string(any(kFirstNames)) + " " + any(kLastNames));
        n.set(7, "BILLING@HOSPITAL" + std::to_string(b + 1) + ".EXAMPLE");
        write(n);
    }

    // Values are ready to be put into a record: the birth date as eight digits, the ZIP code as
    // nine without a hyphen.
    struct Person {
        std::string last, first, sex, birth, street, city, state, zip;
    };
    // Born from from_year to from_year + years - 1. The braced list is evaluated from left to
    // right, which fixes the order of the draws.
    Person person(int from_year, int years) {
        const Town& town = any(kTowns);
        return Person{any(kLastNames),
                      any(kFirstNames),
                      chance(50) ? "F" : "M",
                      birth_date(from_year, years),
                      std::to_string(1 + pick(2000)) + " " + any(kStreets),
                      town.city,
                      town.state,
                      town.zip};
    }

    // One service line: revenue code, procedure, units, charge (cents), dates.
    struct Line {
        // Points into one of the constant service tables, which last as long as the program, so
        // nothing is owned here.
        const Service* service;
        long units;
        // For all units together, unlike Service::charge, which is for one.
        long charge;
        // through stays empty for a service of a single day.
        std::string from, through;
    };

    // Works in two halves. First come the decisions that several records share: kind of claim,
    // payers, patient and insured, dates, lines and total. Then the records follow in ascending
    // order from 20 to 90, with the trailer last because it reports what was written before it.
    // The sums are added to totals at the end.
    void claim(int batch, Totals& totals) {
        ++claim_number_;
        // Both counters must be cleared before the 20 record is written; they still hold the
        // previous claim's records or the headers written since.
        claim_records_ = 0;
        group_counts_.fill(0);
        std::string control = std::to_string(claim_number_);
        // The claim number is padded to nine digits, so the first claim of the first batch is
        // "H00-000000001". It runs on across batches, which keeps control numbers unique in the
        // file.
        control = "H" + two(batch % 100) + "-" + std::string(control.size() < 9 ? 9 - control.size() : 0, '0') + control;

        const bool inpatient = chance(40);
        // Payers: one, or two in two ways.
        const int second = pick(100);
        const bool after_payment = second < 12;  // Medicare has paid, the claim goes on to a supplement
        const bool further = second >= 12 && second < 22;  // a further coverage, not yet billed
        // Subscribers are adults; Medicare's are 65 and older.
        const bool self = after_payment || chance(65);
        // Birth years are 1930 to 1960 after a Medicare payment, else 1940 to 1994 for inpatients
        // and 1940 to 2005 for outpatients.
        Person patient = after_payment ? person(1930, 31) : person(1940, inpatient ? 55 : 66);
        Person insured = self ? patient : person(1950, 40);
        const std::string relationship = self ? "18" : (chance(80) ? "19" : "01");
        if (!self) {
            // The insured keeps a first name, sex and birth date of their own but shares the
            // patient's last name and address.
            insured.last = patient.last;
            insured.street = patient.street;
            insured.city = patient.city;
            insured.state = patient.state;
            insured.zip = patient.zip;
            // Born from 2000 to 2023, and so after the insured, whose birth year is at most 1989.
            if (relationship == "19") patient.birth = birth_date(2000, 24);  // a dependent child
        }

        // Dates and lines.
        const Day start = any_day();
        // One to seven nights for an inpatient; 0 for an outpatient makes the from and through
        // dates equal.
        const int stay = inpatient ? 1 + pick(7) : 0;
        const std::string from = start.text(), through = start.text(stay);
        std::vector<Line> room, lines;
        if (inpatient) {
            const Service& r = any(kRooms);
            // Charges one day per night and ends the day before discharge: a stay of 3 from March
            // 5 is billed for March 5 to 7, with discharge on the 8th. At 145000 cents a day that
            // is 435000.
            room.push_back(Line{&r, stay, r.charge * stay, from, start.text(stay - 1)});
            const int ancillary = 1 + pick(5);  // with room and board: two to six lines
            for (int i = 0; i < ancillary; ++i) {
                const Service& s = any(kAncillary);
                const long units = 1 + (chance(30) ? pick(5) : 0);
                // From 0 to stay, so the service may fall on any day up to and including the
                // discharge.
                const int on = pick(stay + 1);
                // A through date, when there is one, is the discharge day, which cannot be earlier
                // than the service day drawn above.
                lines.push_back(Line{&s, units, s.charge * units, start.text(on),
                                     chance(20) ? start.text(stay) : std::string()});
            }
        } else {
            const int count = 1 + pick(6);
            for (int i = 0; i < count; ++i) {
                const Service& s = any(kOutpatient);
                const long units = 1 + (chance(15) ? pick(3) : 0);
                lines.push_back(Line{&s, units, s.charge * units, from, std::string()});
            }
        }
        // Kept apart because the trailers report them in separate fields; an outpatient claim has
        // no room, so its accommodations are 0.
        long accommodations = 0, ancillary_total = 0;
        for (const Line& l : room) accommodations += l.charge;
        for (const Line& l : lines) ancillary_total += l.charge;
        const long total = accommodations + ancillary_total;

        // 20: the claim header.
        auto h = record(20);
        // The same control number goes into every record of the claim and ties them together.
        h.set(3, control);
        h.set(4, patient.last);
        h.set(5, patient.first);
        h.set(7, patient.sex);
        h.set(8, patient.birth);
        h.set(9, self ? "M" : "S");
        if (inpatient) {
            h.set(10, std::to_string(1 + pick(3)));  // emergency, urgent, elective
            h.set(11, chance(50) ? "7" : "1");       // emergency room, physician referral
        } else {
            h.set(10, "3");
            h.set(11, chance(70) ? "1" : "2");
        }
        h.set(12, patient.street);
        h.set(14, patient.city);
        h.set(15, patient.state);
        h.set(16, patient.zip);
        h.set(19, from);
        h.set(20, through);
        h.set(21, inpatient && chance(10) ? (chance(50) ? "03" : "06") : "01");
        // A tenth of the total cut down to whole dollars, still in cents: 476250 gives 47600.
        if (chance(25)) h.set(24, std::to_string(total / 10 / 100 * 100));
        // Drawn once because fields 25 and 51 must hold the same number.
        const std::string record_number = "MR" + digits(7);
        h.set(25, record_number);
        if (inpatient) {
            // The two times are independent; an inpatient stays at least one night, so the
            // discharge is later whatever the hours are. Fields 18 and 22 take the hour, fields 60
            // and 61 the full time of the same draw.
            const std::string in_hour = hour(), out_hour = hour();
            h.set(17, from);
            h.set(18, in_hour.substr(0, 2));
            h.set(22, out_hour.substr(0, 2));
            h.set(27, any(kDrgs));
            h.set(60, in_hour);
            h.set(61, out_hour);
        }
        h.set(28, inpatient ? "I" : "O");
        h.set(50, "A");
        h.set(51, record_number);
        write(h);

        if (!self) {  // the patient loop takes name and address from here
            auto p = record(25);
            p.set(2, "01");
            p.set(3, control);
            p.set(4, patient.last);
            p.set(5, patient.first);
            p.set(8, patient.street);
            p.set(10, patient.city);
            write(p);
        }

        const Payer& first_payer = after_payment ? kPayers[0] : any(kPayers);
        // The first three characters of the payer identifier and nine digits, so "HVH01" gives a
        // number beginning with "HVH".
        const std::string member = std::string(first_payer.id).substr(0, 3) + digits(9);
        if (after_payment) {
            const int days = stay;
            // The payer covers 50 to 84 percent, rounded down to a cent.
            const long paid = total * (50 + pick(35)) / 100;
            // A quarter of what is left, at most 167600 cents. The contractual part takes the
            // rest, so the three add up to the total: 476250 with 60 percent paid is 285750 paid,
            // 47625 deductible and 142875 contractual.
            const long deductible = std::min((total - paid) / 4, 167600L);
            const long contractual = total - paid - deductible;
            // Not the destination of the claim, so the covered days are left at their default of 0
            // and the paid amount is given instead.
            payer(control, "01", first_payer, insured, relationship, member, false, paid);
            auto remarks = record(37);
            remarks.set(2, "01");
            remarks.set(3, control);
            // The remark code goes into a different field for an inpatient than for an outpatient
            // claim.
            if (inpatient) remarks.set(4, "MA01");
            else remarks.set(9, chance(50) ? "MA130" : "MA01");
            // Starts are in November at the latest, so month + 1 is at most 12; days up to 28
            // exist in each month.
            remarks.set(14, Day{start.month + 1, 1 + pick(28)}.text());  // adjudicated the month after
            write(remarks);
            auto adjustments = record(38);
            adjustments.set(2, "01");
            adjustments.set(3, control);
            // The two adjustments, contractual here and deductible below, explain the whole
            // difference between the charge and the payment.
            adjustments.set(5, "CO");
            adjustments.set(6, "45");
            adjustments.set(7, std::to_string(contractual));
            adjustments.set(9, "PR");
            adjustments.set(10, "1");
            adjustments.set(11, std::to_string(deductible));
            write(adjustments);
            auto amounts = record(39);
            amounts.set(2, "01");
            amounts.set(3, control);
            if (inpatient) {
                amounts.set(5, "I01");  // covered days
                // Days are given in hundredths: 3 days are "300".
                amounts.set(6, std::to_string(days * 100));
                amounts.set(7, "EAF");
                amounts.set(8, std::to_string(deductible));
            } else {
                // Without covered days the deductible moves up into the first pair of fields.
                amounts.set(5, "EAF");
                amounts.set(6, std::to_string(deductible));
            }
            write(amounts);
            const Payer& supplement = any(kSupplements);
            // The supplement is now the payer the claim goes to, so it gets the destination flag
            // and the covered days.
            payer(control, "02", supplement, insured, relationship,
                  std::string(supplement.id).substr(0, 3) + digits(9), true, 0, stay);
        } else {
            payer(control, "01", first_payer, insured, relationship, member, true, 0, stay);
            if (further) {
                const Person other = person(1950, 40);
                // Starts as a copy of the insured so that last name and address stay the same,
                // then takes first name, sex and birth date from the new person.
                Person spouse = insured;
                spouse.first = other.first;
                spouse.sex = other.sex;
                spouse.birth = other.birth;
                const Payer& other_payer = any(kPayers);
                payer(control, "02", other_payer, spouse, self ? "01" : "19",
                      std::string(other_payer.id).substr(0, 3) + digits(9), false, 0);
            }
        }

        // 40: type of bill and occurrence codes.
        auto c = record(40);
        c.set(2, "01");
        c.set(3, control);
        c.set(4, inpatient ? "111" : "131");
        if (inpatient ? chance(60) : chance(30)) {
            c.set(8, inpatient ? "11" : (chance(50) ? "01" : "05"));  // onset, accident
            c.set(9, start.text());
        }
        if (inpatient && chance(20)) {  // a qualifying stay before this one
            c.set(22, "70");
            c.set(23, start.text());
            c.set(24, start.text(stay));
        }
        write(c);

        // 41: condition and value codes.
        auto v = record(41);
        v.set(2, "01");
        v.set(3, control);
        if (chance(30)) v.set(4, inpatient ? (chance(50) ? "39" : "02") : (chance(50) ? "42" : "44"));
        if (inpatient) {
            v.set(16, "80");  // covered days
            // In hundredths, as on the 39 record.
            v.set(17, std::to_string(stay * 100));
            if (chance(20)) {
                v.set(18, "01");  // most common semi-private rate
                // An inpatient claim has exactly one room line, so front() is valid here; the rate
                // is that of the room actually billed.
                v.set(19, std::to_string(room.front().service->charge));
            }
        }
        write(v);

        // Service records.
        for (const Line& l : room) {
            auto s = record(50);
            s.set(2, "001");
            s.set(3, control);
            s.set(4, l.service->revenue);
            s.set(5, std::to_string(l.service->charge));
            s.set(6, std::to_string(l.units));
            s.set(7, std::to_string(l.charge));
            s.set(32, "DA");
            s.set(42, l.from);
            s.set(64, l.through);
            s.set(72, control + "-1");
            // Units are written in tenths here, so 3 days are "30", while field 6 holds the plain
            // number.
            s.set(84, std::to_string(l.units * 10));
            write(s);
        }
        const int slots = 3;
        // 1 for an inpatient and 0 for an outpatient, so line numbers follow on from the room
        // record.
        const int first_line = static_cast<int>(room.size());
        // Each record takes three lines: five lines fill one record and put two on a second. The
        // unused slots of the last record are left unset.
        for (std::size_t at = 0; at < lines.size(); at += slots) {
            auto s = record(inpatient ? 60 : 61);
            // Counts the records of this kind from 1: at = 3 gives "2".
            s.set(2, std::to_string(at / slots + 1));
            s.set(3, control);
            for (std::size_t k = 0; k < slots && at + k < lines.size(); ++k) {
                const Line& l = lines[at + k];
                const int slot = static_cast<int>(k);
                const std::string line_control = control + "-" + std::to_string(first_line + at + k + 1);
                if (inpatient) {
                    // A line takes nine consecutive fields on a 60 record, so the slots begin at
                    // 4, 13 and 22. Its remaining values lie further on in groups of three, one
                    // field per slot.
                    const int f = 4 + 9 * slot;
                    s.set(f, l.service->revenue);
                    // Without a procedure code the field is left unset.
                    if (*l.service->hcpcs) s.set(f + 1, l.service->hcpcs);
                    s.set(f + 4, std::to_string(l.units));
                    s.set(f + 5, std::to_string(l.charge));
                    s.set(f + 8, l.from);
                    if (!l.through.empty()) s.set(43 + slot, l.through);
                    s.set(37 + slot, "UN");
                    s.set(52 + slot, line_control);
                    s.set(61 + slot, std::to_string(l.units * 10));
                } else {
                    // Ten fields per line on a 61 record, so the slots begin at 4, 14 and 24. Date
                    // and charge also lie at other offsets than on the 60, so the branches cannot
                    // share their offsets.
                    const int f = 4 + 10 * slot;
                    s.set(f, l.service->revenue);
                    // Set without a test because each outpatient service in the table has a
                    // procedure code.
                    s.set(f + 1, l.service->hcpcs);
                    if (chance(25)) {
                        const int first = pick(kModifierCount);
                        s.set(f + 2, kModifiers[first]);
                        // The step of 1 to 7 around eight modifiers never comes back to the first,
                        // so the two differ: first = 6 and a draw of 3 give index 10 % 8 = 2.
                        if (chance(25)) s.set(f + 3, kModifiers[(first + 1 + pick(kModifierCount - 1)) % kModifierCount]);
                    }
                    s.set(f + 4, std::to_string(l.units));
                    s.set(f + 5, l.from);
                    s.set(f + 6, std::to_string(l.charge));
                    s.set(40 + slot, "UN");
                    s.set(55 + slot, line_control);
                    s.set(64 + slot, std::to_string(l.units * 10));
                }
            }
            write(s);
        }

        // 70: diagnoses and procedures.
        auto d = record(70);
        d.set(2, "01");
        d.set(3, control);
        // Up to eight different codes: the first of a shuffled list.
        std::array<const char*, std::size(kDiagnoses)> codes;
        // The shuffle works on a copy; the table is constant.
        std::copy(std::begin(kDiagnoses), std::end(kDiagnoses), codes.begin());
        const int diagnoses = 1 + pick(8);
        for (int i = 0; i < diagnoses; ++i) {
            // Swaps a random entry from the part not yet used into place i. Only as many places
            // are shuffled as codes are needed, and none can be drawn twice.
            std::swap(codes[static_cast<std::size_t>(i)],
                      codes[static_cast<std::size_t>(i + pick(static_cast<int>(codes.size()) - i))]);
            const std::string code = codes[static_cast<std::size_t>(i)];
            std::string text = code;
            // The indicator belongs in the eighth character, so shorter codes are filled up with
            // blanks: "I10" becomes "I10", four blanks and "Y".
            if (inpatient && chance(90)) text = code + std::string(7 - code.size(), ' ') + any(kPoa);
            d.set(30 + i, text);
            // These older fields take six characters, so "S93401A" is cut to "S93401" while field
            // 30 + i keeps it whole. The limit keeps i from reaching field 13, which holds the
            // procedure.
            if (i < 9) d.set(4 + i, code.substr(0, 6));
        }
        // Drawn from the places just filled, so the reason is one of the claim's own diagnoses.
        const std::string reason = codes[static_cast<std::size_t>(pick(diagnoses))];
        d.set(55, reason);
        d.set(25, reason.substr(0, 6));
        // Decided once, because the procedure here, the operating physician on the 80 and the
        // physician's 81 must appear together or not at all.
        const bool surgery = inpatient && chance(45);
        if (surgery) {
            d.set(13, any(kPcs));
            // The procedure falls on a day of the stay, discharge day included.
            d.set(14, start.text(pick(stay + 1)));
            // Code and date share one field, such as "0DTJ4ZZ20260308".
            if (chance(30)) d.set(71, std::string(any(kPcs)) + start.text(stay));
            d.set(96, "0");
        }
        if (!inpatient && chance(15)) d.set(59, any(kExternalCauses));
        d.set(95, "0");
        write(d);

        // 80, 81: attending and operating physicians.
        const std::string attending_last = any(kLastNames), attending_first = any(kFirstNames);
        auto n = record(80);
        n.set(2, "01");
        n.set(3, control);
        // The name is given twice, joined in one field and split into last and first name in two
        // others, so both must come from the same draw.
        n.set(9, attending_last + " " + attending_first);
        n.set(14, attending_last);
        n.set(15, attending_first);
        if (surgery) {
            const std::string last = any(kLastNames), first = any(kFirstNames);
            n.set(10, last + " " + first);
            n.set(18, last);
            n.set(19, first);
        }
        write(n);
        // Each identifier of a physician gets an 81 record of its own, so the attending physician
        // has one to three.
        provider_id(control, "ATTC", npi(), "XX");
        if (chance(50)) provider_id(control, "ATTC", any(kTaxonomies), "PXC");
        if (chance(20)) provider_id(control, "ATTC", "MD" + digits(6), "0B");
        if (surgery) provider_id(control, "OPRC", npi(), "XX");

        // 90: the claim trailer.
        auto t = record(90);
        t.set(3, control);
        // The trailer counts itself but has not been written yet, hence the 1. An outpatient claim
        // with records 20, 30, 31, 32, 40, 41, 61, 70, 80 and 81 gives "11".
        t.set(4, std::to_string(claim_records_ + 1));
        // The counts of groups 2 to 8 go into fields 5 to 11; a group without records gives "0".
        for (int group = 2; group <= 8; ++group)
            t.set(3 + group, std::to_string(group_counts_[static_cast<std::size_t>(group)]));
        t.set(12, "0");
        t.set(13, std::to_string(accommodations));
        t.set(15, std::to_string(ancillary_total));
        write(t);

        ++totals.claims;
        totals.accommodations += accommodations;
        totals.ancillary += ancillary_total;
    }

    // 30, 31, 32 of one payer. `paid` fills 30-25 for a payer that has paid;
    // `days` the covered days of the payer the claim goes to.
    void payer(const std::string& control, const std::string& priority, const Payer& p, const Person& insured,
               const std::string& relationship, const std::string& member, bool destination, long paid,
               int days = 0) {
        auto r = record(30);
        r.set(2, priority);
        r.set(3, control);
        // "MA" gives C, other codes beginning with M, such as "MC", give D, and the rest, "HM"
        // among them, give F.
        r.set(4, p.filing[0] == 'M' ? (p.filing[1] == 'A' ? "C" : "D") : "F");
        r.set(5, p.id);
        r.set(6, member);
        r.set(8, p.name);
        r.set(12, insured.last);
        r.set(13, insured.first);
        r.set(15, insured.sex);
        r.set(16, "Y");
        r.set(17, "Y");
        r.set(18, relationship);
        // 0 means that this payer has not paid, and the field stays unset.
        if (paid > 0) r.set(25, std::to_string(paid));
        r.set(27, insured.birth);
        // claim passes true for exactly one payer of each claim.
        if (destination) r.set(28, "Y");
        r.set(29, p.id);
        // A patient who is not the insured gets a member number of their own, with the same payer
        // prefix.
        if (relationship != "18") r.set(32, std::string(p.id).substr(0, 3) + digits(9));
        r.set(33, p.filing);
        r.set(35, p.name);
        r.set(38, insured.last);
        r.set(39, insured.first);
        if (p.group) {
            r.set(10, "GRP" + digits(5));
            r.set(42, "GRP" + digits(5));
        }
        r.set(44, member);
        if (destination && days > 0) r.set(51, std::to_string(days));
        write(r);

        auto a = record(31);
        a.set(2, priority);
        a.set(3, control);
        a.set(4, insured.street);
        a.set(6, insured.city);
        a.set(7, insured.state);
        a.set(8, insured.zip);
        // The insured's street and city are repeated in a second set of fields and must match the
        // first.
        a.set(18, insured.street);
        a.set(20, insured.city);
        write(a);

        // The payer's address is drawn anew on each call and is not tied to the payer.
        const Town& town = any(kTowns);
        auto b = record(32);
        b.set(2, priority);
        b.set(3, control);
        b.set(8, town.state);
        b.set(9, town.zip);
        b.set(11, "PO BOX " + digits(4));
        b.set(13, town.city);
        write(b);
    }

    // Writes one 81 record; role says which physician it is for and qualifier which kind of
    // identifier id holds.
    void provider_id(const std::string& control, const char* role, const std::string& id, const char* qualifier) {
        auto r = record(81);
        r.set(2, "01");
        r.set(3, control);
        r.set(5, role);
        r.set(6, id);
        r.set(7, qualifier);
        write(r);
    }

    void batch_trailer(int b, const Totals& totals) {
        auto r = record(95);
        // Must equal field 4 of the batch's 10 record.
        r.set(2, "0" + std::string("14") + std::to_string(1234500 + b));
        r.set(3, receiver_id());
        r.set(5, "100");
        // Keeps the count to six digits: 1000005 claims would be written as "5".
        r.set(6, std::to_string(totals.claims % 1000000));
        r.set(8, std::to_string(totals.accommodations));
        r.set(10, std::to_string(totals.ancillary));
        write(r);
    }

    // Takes the sums of all batches, so run calls it only after the last batch trailer.
    void file_trailer(const Totals& totals) {
        auto r = record(99);
        r.set(2, submitter_ein());
        r.set(3, receiver_id());
        r.set(5, std::to_string(o_.batches));
        r.set(6, std::to_string(totals.accommodations));
        r.set(8, std::to_string(totals.ancillary));
        write(r);
    }

    const Options& o_;
    const emc::EmcSpec& spec_;
    std::ostream& out_;
    // The single source of every draw, seeded once in the constructor.
    std::mt19937 rng_;
    std::string batch_npi_;
    long claim_number_ = 0;
    long records_ = 0;
    long claim_records_ = 0;
    // Indexed by the first digit of the record identifier, hence ten places, of which write uses 2
    // to 8.
    std::array<long, 10> group_counts_{};
};

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = parse(argc, argv);
        emc::EmcSpec spec(emc::Dialect::Institutional);
        // The specification is loaded before the output is opened, so an unreadable one leaves an
        // existing output file as it was.
        spec.load_text(read_file(options.spec_path));
        std::ofstream out(options.out_path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + options.out_path);
        // options, spec and out are declared before the generator that refers to them, and so
        // outlive it.
        Generator generator(options, spec, out);
        generator.run();
        // Write errors may show only when the buffer is emptied, so the stream is tested after the
        // flush and before success is reported.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + options.out_path);
        std::cerr << "bench_gen_inst: " << options.claims << " claims, " << generator.records() << " records\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bench_gen_inst: " << e.what() << '\n';
        return 1;
    }
}
