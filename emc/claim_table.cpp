// SPDX-License-Identifier: Apache-2.0
#include "emc/claim_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <system_error>

#include "emc/conversions.h"
#include "emc/fatal_error.h"
#include "emc/file_structure.h"
#include "emc/file_trailer.h"
#include "emc/line_feed.h"

namespace emc {

namespace {

constexpr const char* kTableAllocationError = "\n\n EMC Table Allocation Error\n Program Terminated\n\n";
constexpr const char* kRecordAllocationError =
    "\n\n Record Buffer Allocation Error\n Program Terminated\n\n";
constexpr const char* kOverflow = "\n\n  EMC Claim Table Overflow\n  Program Terminated\n\n";

// Text up to its first NUL, as printf's %s shows it.
std::string c_text(std::string_view s) {
    auto nul = s.find('\0');
    return std::string(nul == std::string_view::npos ? s : s.substr(0, nul));
}

// Character i of a record as its zero-padded buffer holds it.
char at(std::string_view s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// Bounded comparison of the same range of two records (strncmp semantics:
// stops at the first difference, or where both hold a NUL).
bool range_differs(std::string_view a, std::string_view b, std::size_t offset, std::size_t length) {
    // The range may run past the end of either record. at() gives NUL there, so a shorter record
    // differs at the first position where only the longer one still has a character, and two
    // records that both end before `offset` count as equal.
    for (std::size_t i = offset; i < offset + length; ++i) {
        char ca = at(a, i), cb = at(b, i);
        if (ca != cb) return true;
        if (ca == '\0') return false;
    }
    return false;
}

// Length of a stored text as a C string.
std::size_t c_length(std::string_view s) {
    auto nul = s.find('\0');
    return nul == std::string_view::npos ? s.size() : nul;
}

}  // namespace

ClaimTable::ClaimTable(EmcSpec spec) : spec_(std::move(spec)) {
    // An allocation that fails while the tables are built leaves as the table allocation
    // FatalError, not as a bad_alloc.
    try {
        types_.resize(static_cast<std::size_t>(type_slot_count(spec_.dialect())));
        // Room for a large claim group; store() grows the table up to the
        // record limit. (A table of the whole limit would be a large block
        // mapped and unmapped for every table, costly for short inputs.)
        records_.reserve(professional() ? 256 : 201);
        // Record 0 is a placeholder. Links, parents and current positions use 0 for "no record",
        // so real records are numbered from 1.
        records_.resize(1);
        // The parent type used for selection depends only on the type and the dialect, so it is
        // worked out once here and field_record() just looks it up.
        selecting_parent_.resize(types_.size());
        for (std::size_t t = 0; t < types_.size(); ++t)
            selecting_parent_[t] = selecting_parent(static_cast<RecordType>(t));
        field_bounds_ = spec_.packed_bounds();
        check_ = std::make_unique<RecordCheck>(spec_);
    } catch (const std::bad_alloc&) {
        throw FatalError(exit_code::kTableAllocation, kTableAllocationError);
    }
}

// The destructor and the moves are defaulted in this file, where RecordCheck and LineFeed are
// complete types, as deleting the objects behind check_ and feed_ requires.
ClaimTable::~ClaimTable() = default;
ClaimTable::ClaimTable(ClaimTable&&) noexcept = default;
ClaimTable& ClaimTable::operator=(ClaimTable&&) noexcept = default;

// Also switches on check_value(), which lets every value pass until this has been called.
void ClaimTable::check_file_structure() {
    check_->check_file_structure();
    check_values_ = true;
}

// An empty value is accepted whatever the field. The record's input line number goes along so that
// a failure can be tied to the line it came from.
void ClaimTable::check_value(const Record& r, int field, std::string_view value) const {
    if (!check_values_ || value.empty()) return;
    require_valid_value(spec_, r.type, field, value, r.line);
}

bool ClaimTable::starts_claim(RecordType type) const { return starts_claim_group(dialect(), type); }

bool ClaimTable::is_claim_header(RecordType type) const {
    return type == (professional() ? rt::CA0 : it(20));
}

bool ClaimTable::is_batch_header(RecordType type) const {
    return type == (professional() ? rt::BA0 : it(10));
}

void ClaimTable::set_blanked_characters(std::string chars) { blanks_ = LineBlanks(std::move(chars)); }

// Gets input_ ready to read from `in`, keeping the bytes read ahead by an earlier call if the
// stream still stands where that call left it. In the buffer, begin to end is unread, position is
// the stream offset of data[0] (negative if the stream cannot tell), and source_at_end means the
// stream stands just after the last buffered byte.
void ClaimTable::attach_input(std::streambuf& in) {
    InputBuffer& b = input_;
    // Not zeroed: only the bytes read are ever looked at, and a short input
    // touches a few pages of the buffer instead of all of them.
    if (!b.data) b.data = std::make_unique_for_overwrite<char[]>(InputBuffer::kSize);
    if (b.source == &in) {
        if (sole_reader_) return;
        // A stream that cannot tell its position is assumed untouched since
        // the last call; one that can must still stand where it was left.
        if (b.position < 0) return;
        // position_input() moved the stream back to the first unread byte, so that is where it
        // must still stand: with position 1000 and begin 200, at offset 1200.
        if (!b.source_at_end) {
            const std::streamoff here = in.pubseekoff(0, std::ios::cur, std::ios::in);
            if (here == b.position + static_cast<std::streamoff>(b.begin)) return;
        } else if (b.begin == b.end) {
            // Everything read was consumed: go on from where the stream stands.
            const std::streamoff here = in.pubseekoff(0, std::ios::cur, std::ios::in);
            if (here == b.position + static_cast<std::streamoff>(b.end)) return;
        }
    }
    // In the remaining cases the buffered bytes are dropped and reading starts afresh from
    // wherever the stream stands now.
    b.source = &in;
    b.begin = b.end = 0;
    b.eof = false;
    b.read = 0;
    // pubseekoff gives -1 for a stream that cannot seek. The negative position then keeps
    // position_input() from trying to move it.
    b.position = in.pubseekoff(0, std::ios::cur, std::ios::in);
    b.source_at_end = true;
}

// Adds bytes behind the unread ones and returns false once the stream has no more. The unread
// bytes may move to the front, so pointers into the buffer and offsets taken before the call no
// longer hold. The end is remembered in eof until attach_input() starts afresh.
bool ClaimTable::fill_input() {
    InputBuffer& b = input_;
    if (b.eof) return false;
    if (!b.source_at_end) {
        // The stream was moved back to the first unread byte. It has to skip what is already
        // buffered, or those bytes would be read twice.
        b.source->pubseekpos(b.position + static_cast<std::streamoff>(b.end), std::ios::in);
        b.source_at_end = true;
    }
    if (b.begin > 0) {
        std::memmove(b.data.get(), b.data.get() + b.begin, b.end - b.begin);
        // position must keep describing data[0]. With position 0, begin 300 and end 1000, the 700
        // unread bytes move to the front, position becomes 300 and end 700, so the next byte read
        // still belongs at offset 1000.
        if (b.position >= 0) b.position += static_cast<std::streamoff>(b.begin);
        b.end -= b.begin;
        b.begin = 0;
    }
    const std::streamsize got =
        b.source->sgetn(b.data.get() + b.end, static_cast<std::streamsize>(InputBuffer::kSize - b.end));
    if (got <= 0) {
        b.eof = true;
        return false;
    }
    b.end += static_cast<std::size_t>(got);
    // The total since the stream was attached, which start_feed() compares with feed_after_.
    b.read += static_cast<std::size_t>(got);
    return true;
}

// Moves the stream back from the end of the read-ahead to the first unread byte, so that another
// reader of the same stream can go on from there. A sole reader skips the seek, and a stream
// without a position cannot do it.
void ClaimTable::position_input() {
    InputBuffer& b = input_;
    if (b.position < 0 || !b.source || sole_reader_) return;
    if (b.begin == b.end && b.source_at_end) return;
    b.source->pubseekpos(b.position + static_cast<std::streamoff>(b.begin), std::ios::in);
    // With nothing left unread, the first unread byte and the end of the buffer are the same
    // place.
    b.source_at_end = b.begin == b.end;
}

FatalError ClaimTable::line_too_long(std::string_view id) {
    return FatalError(exit_code::kLineTooLong,
                      "\n\n Input Record Length Overrun on ID " + c_text(id) + "\n Program Terminated");
}

// Cuts the next line out of the buffer, filling it until a whole line is there or the input ends.
// `start` is the line's offset in the buffer. Setting begin back to it makes the line unread
// again, but only until the next fill_input() moves the bytes.
bool ClaimTable::read_line(std::string& line, std::size_t& start, bool& ended) {
    InputBuffer& b = input_;
    LineCut cut;
    for (;;) {
        if (cut_line(b.data.get() + b.begin, b.end - b.begin, line_limit(), false, cut)) break;
        if (fill_input()) continue;
        // The end of the input: the last line may lack its line end. (The
        // unread bytes may have moved to the front of the buffer.)
        if (!cut_line(b.data.get() + b.begin, b.end - b.begin, line_limit(), true, cut)) return false;
        break;
    }
    const char* p = b.data.get() + b.begin;
    // The message names the record by at most its first three characters, fewer if the line is
    // shorter.
    if (cut.too_long) throw line_too_long(std::string_view(p, std::min<std::size_t>(cut.length, 3)));
    line.assign(p, cut.length);
    // consumed counts the line end as well, so it exceeds length only when the line had one.
    ended = cut.consumed > cut.length;
    start = b.begin;
    b.begin += cut.consumed;
    return true;
}

// Types numbered below first_type keep their records. This relies on the numbering putting a
// header type before the types that have to be cleared with it.
void ClaimTable::clear_types_from(RecordType first_type) {
    for (std::size_t t = static_cast<std::size_t>(first_type); t < types_.size(); ++t) types_[t] = {};
}

// Frees the records from this number on by lowering used_. Their text buffers stay for store() to
// fill again. Raising generation_ makes the first children remembered by cached_first_child()
// stale.
void ClaimTable::clear_records_from(int record) {
    if (record < 1) record = 1;
    if (record >= used_) return;
    used_ = record;
    ++generation_;
    // A type whose records lie before and after the cleared position keeps
    // only the ones before it (normally every such type was reset already).
    for (auto& t : types_) {
        if (t.last < record) continue;
        if (t.first >= record) {
            t = {};
            continue;
        }
        // Walks the part of the chain that stays and ends it there. For a type with records 2, 5
        // and 9 cleared from 6, the walk stops at 5: its next becomes 0, last 5 and count 2, and a
        // current of 9 falls back to 2.
        int r = t.first, last = 0, count = 0;
        while (r != 0 && r < record) {
            last = r;
            ++count;
            r = records_[r].next;
        }
        records_[last].next = 0;
        t.last = last;
        t.count = count;
        if (t.current >= record) t.current = t.first;
    }
    // The field read last was in a freed record. Forgetting it keeps clear_EMC_field() from
    // writing into whatever is stored under that number next.
    if (last_read_record_ >= record) {
        last_read_record_ = 0;
        last_read_offset_ = -1;
    }
}

// `which` picks the saved text: 0 for the batch header, 1 for the record after it. Ranges are
// offset and length, and what lies between them is ignored: {3, 15} covers characters 3 to 17 and
// the next range starts at 46, so a change at 20 does not count.
bool ClaimTable::professional_provider_differs(std::string_view line, int which) const {
    static constexpr std::size_t kBatchRanges[][2] = {{3, 15},   {46, 22},  {74, 156},
                                                      {380, 11}, {444, 95}, {554, 44}};
    static constexpr std::size_t kAddressRanges[][2] = {{34, 202}, {320, 189}};
    const std::string& saved = saved_provider_[which];
    if (which == 0) {
        for (auto& r : kBatchRanges)
            if (range_differs(line, saved, r[0], r[1])) return true;
    } else {
        for (auto& r : kAddressRanges)
            if (range_differs(line, saved, r[0], r[1])) return true;
    }
    return false;
}

bool ClaimTable::institutional_provider_differs(std::string_view line) const {
    const std::string& saved = saved_provider_[0];
    const std::size_t la = c_length(line), lb = c_length(saved);
    if (range_differs(line, saved, 7, 164)) return true;
    if ((la > 321) != (lb > 321)) return true;
    // 251 + 117 is 368, so this range is compared only when both records hold all of it.
    if (la > 367 && lb > 367 && range_differs(line, saved, 251, 117)) return true;
    static constexpr std::size_t kTails[][2] = {{413, 116}, {611, 10}, {631, 34}};
    for (auto& r : kTails) {
        // A record that reaches into a tail differs from one that ends before it. For the tail at
        // 413, lengths 500 and 413 differ without comparing a character.
        if ((la > r[0]) != (lb > r[0])) return true;
        if (la > r[0] && lb > r[0] && range_differs(line, saved, r[0], r[1])) return true;
    }
    return false;
}

// Each batch normally reuses the place of the one before. If the file header took records 1 and 2,
// the first batch starts at 3, and the next batch header sets next_free_ back to 3 and frees
// everything from there. It runs before store(), which then puts the header itself at next_free_.
void ClaimTable::batch_header(std::string_view line) {
    if (batch_start_ == 0) {
        batch_start_ = next_free_;
        claim_start_ = 0;
        ProviderChanged = false;
        saved_provider_[0].clear();
        saved_provider_[1].clear();
        provider_saved_ = false;
    } else {
        // If the batch started at 3 and a new file header group has filled records 1 to 4,
        // next_free_ is 5 and the batch moves there.
        if (header_since_batch_ && next_free_ > batch_start_) {
            // A later file header group is longer than the first one: the
            // batch records go after it instead of over it.
            batch_start_ = next_free_;
        } else {
            next_free_ = batch_start_;
        }
        claim_start_ = 0;
        ProviderChanged = false;
        // There is something to compare with only after a claim has followed an earlier batch,
        // since claim_header() saves the provider texts.
        if (provider_saved_) {
            ProviderChanged = professional() ? professional_provider_differs(line, 0)
                                             : institutional_provider_differs(line);
        }
    }
    header_since_batch_ = false;
    clear_types_from(professional() ? rt::BA0 : it(10));
    clear_records_from(batch_start_);
}

// A claim overwrites the previous claim of its batch but leaves the batch records in place. With
// the batch in 3 to 5, the first claim starts at 6 because claim_start_ is still 0, and each later
// claim header goes back to 6.
void ClaimTable::claim_header() {
    if (claim_start_ != 0) next_free_ = claim_start_;
    claim_start_ = next_free_;
    clear_types_from(professional() ? rt::CA0 : it(20));
    clear_records_from(claim_start_);
    const bool after_batch = professional()
                                 ? previous_type_ >= rt::BA0 && previous_type_ <= rt::BA2
                                 : previous_type_ == it(10) || previous_type_ == it(11);
    // The first claim after a batch header group saves copies of the provider records, because the
    // next batch will overwrite the records themselves.
    if (after_batch && batch_start_ != 0) {
        saved_provider_[0] = std::string(EMC_record_text(batch_start_));
        if (professional()) saved_provider_[1] = std::string(EMC_record_text(batch_start_ + 1));
        provider_saved_ = true;
    } else if (!after_batch) {
        // A later claim of the same batch has the same provider, so the change is reported with
        // the first claim only.
        ProviderChanged = false;
    }
}

// Professional records hang under the latest DA0 or FA0. Institutional types 31 to 39 go under the
// latest 30, while 51 to 59 and 62 to 69 share one position that 50, 60 and 61 all set, so the
// latest of those three is the parent.
int ClaimTable::parent_for(RecordType type, const int parent_positions[2]) const {
    if (professional()) {
        if (type >= rt::DA1 && type <= rt::DC2) return parent_da0_;
        if (type >= rt::FB0 && type <= rt::JAN) return parent_fa0_;
        return 0;
    }
    int number = inst_type_number(type);
    if (number >= 31 && number <= 39) return parent_positions[0];
    if ((number >= 51 && number <= 59) || (number >= 62 && number <= 69)) return parent_positions[1];
    return 0;
}

// Puts the record at next_free_, appends it to the chain of its type and links it to its parent.
// The header methods must have set next_free_ before this.
void ClaimTable::store(RecordType type, std::string_view line, bool has_nul, bool suspect, std::size_t line_number,
                       int parent_positions[2]) {
    const int limit = professional() ? kProfessionalRecordLimit : kInstitutionalRecordLimit;
    // The limit is itself a usable record number; only the one after it overflows.
    if (next_free_ > limit) throw FatalError(exit_code::kClaimTableOverflow, kOverflow);
    const int n = next_free_;
    try {
        if (static_cast<int>(records_.size()) <= n) records_.resize(static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        throw FatalError(exit_code::kTableAllocation, kTableAllocationError);
    }
    used_ = n + 1;
    // The new record may be the first child of some parent, so remembered lookups have to be done
    // again.
    ++generation_;
    Record& r = records_[n];
    // A free record keeps its buffer from earlier claim groups.
    r.text.assign(line);
    r.has_nul = has_nul;
    r.suspect = suspect;
    r.line = line_number;
    r.type = type;
    r.prev = r.next = r.parent = 0;
    TypeState& t = types_[type];
    if (t.count > 0) {
        records_[t.last].next = n;
        r.prev = t.last;
    } else {
        t.first = n;
        // The first record of a type becomes its current one. Later ones leave the current
        // position alone.
        t.current = n;
    }
    ++t.count;
    t.last = n;

    r.parent = parent_for(type, parent_positions);
    if (professional()) {
        if (type == rt::DA0) parent_da0_ = n;
        if (type == rt::FA0) parent_fa0_ = n;
    } else {
        int number = inst_type_number(type);
        if (number == 30) parent_positions[0] = n;
        if (number == 50 || number == 60 || number == 61) parent_positions[1] = n;
    }
    ++next_free_;
}

// Stores records until the next claim group starts or the input ends. Returns 0 when a claim
// header was read and -1 when the input ended without one. File and batch header records met on
// the way are stored too and stay available for the claims after them.
int ClaimTable::read_EMC_claim(std::istream& in) {
    std::streambuf* sb = in.rdbuf();
    if (!sb) return -1;
    bool header_read = false;
    // Institutional parents are followed per claim group.
    int parent_positions[2] = {1, 1};
    try {
        // A feed can take over only here, at the start of a call, and once it runs the table no
        // longer reads the stream itself.
        if (!feed_) {
            attach_input(*sb);
            start_feed(*sb);
        }
        for (;;) {
            std::string_view line;
            bool has_nul = false, ended = true;
            std::size_t line_start = 0;
            LineVerdict verdict;
            if (feed_) {
                // The feed's thread has identified and checked the line.
                LineFeed::Line fed;
                if (!feed_->next(fed)) {
                    in.setstate(std::ios::eofbit);
                    return header_read ? 0 : -1;
                }
                if (fed.too_long) throw line_too_long(fed.text);
                line = fed.text;
                has_nul = fed.has_nul;
                verdict = fed.verdict;
                // A record that starts the next claim group fails when it is
                // read for that group.
                if (fed.error && !(header_read && verdict.type >= 0 && starts_claim(verdict.type))) throw *fed.error;
                ++line_number_;
            } else {
                if (!read_line(line_, line_start, ended)) {
                    in.setstate(std::ios::eofbit);
                    return header_read ? 0 : -1;
                }
                // Has to come before classify(), which is to see the line with the characters
                // already blanked.
                has_nul = blanks_.apply(line_.data(), line_.size());
                line = line_;
                // A record that starts the next claim is checked when it is
                // read again for that claim.
                verdict = check_->classify(line, has_nul, ended, ++line_number_, header_read);
            }
            const std::size_t line_number = line_number_;
            if (verdict.pass_over) continue;
            const RecordType type = verdict.type;
            if (type < 0) continue;
            // Set even for a record that is about to be put back, so after the call it can name
            // the type that ended the group.
            last_record_type_ = type;
            if (header_read && starts_claim(type)) {
                // The record stays in the read-ahead for the next call.
                --line_number_;
                // line_number_ was lowered so that the record gets the same number when it is read
                // again.
                if (feed_) {
                    feed_->unget();
                } else {
                    // line_start is still good because nothing has filled the buffer since
                    // read_line() set it.
                    input_.begin = line_start;
                    position_input();
                }
                return 0;
            }
            // A file header starts the table over at record 1. batch_start_ and the saved provider
            // texts are kept, so the next batch can still be compared with the last one.
            if (type == (professional() ? rt::AA0 : it(1))) {
                next_free_ = 1;
                claim_start_ = 0;
                clear_types_from(0);
                clear_records_from(1);
                header_since_batch_ = true;
            } else if (is_batch_header(type)) {
                batch_header(line);
            } else if (professional() && type == rt::BA1) {
                // Can only raise the flag: batch_header() has already set it from the batch
                // header, and a matching BA1 must not hide a difference found there.
                if (provider_saved_ && professional_provider_differs(line, 1)) ProviderChanged = true;
            } else if (is_claim_header(type)) {
                claim_header();
                header_read = true;
            }
            store(type, line, has_nul, verdict.suspect, line_number, parent_positions);
            // Set after the header methods have run, since claim_header() needs the type of the
            // record before the claim header.
            previous_type_ = type;
        }
    } catch (const std::bad_alloc&) {
        // The line buffer is the record text of an institutional table.
        if (professional()) throw FatalError(exit_code::kTableAllocation, kTableAllocationError);
        throw FatalError(exit_code::kRecordBufferAllocation, kRecordAllocationError);
    }
}

void ClaimTable::start_feed(std::streambuf& in) {
    // A table that alone reads a large input takes the lines from a feed
    // that splits them on a thread of its own, ahead of the conversion; the
    // first megabyte (all of most inputs; feed_after_) it reads itself.
    InputBuffer& b = input_;
    if (!sole_reader_ || no_feed_ || b.source != &in || b.eof || b.read < feed_after_) return;
    try {
        // The feed begins with the bytes still unread here and numbers its first line one after
        // the last line read, so the switch neither loses nor repeats a line.
        feed_ = std::make_unique<LineFeed>(in, line_limit(), blanks_,
                                           std::string_view(b.data.get() + b.begin, b.end - b.begin), check_.get(),
                                           line_number_ + 1);
    } catch (const std::system_error&) {
        no_feed_ = true;  // no thread to be had: the table goes on reading itself
        return;
    }
    // Emptied only once the feed exists. If its thread could not be started, the unread bytes are
    // still here for read_line().
    b.begin = b.end = 0;
}

// Moves the type's current position and returns it, 0 if there is no such record. A selector below
// kLast that is none of the named ones returns 0 and leaves the position alone.
int ClaimTable::select_EMC_record(RecordType type, int selector) {
    if (!valid_type(type)) return 0;
    TypeState& t = types_[type];
    switch (selector) {
    case kCurrent: return t.current;
    case kPrevious: t.current = prev_of(t.current); break;
    case kNext: t.current = next_of(t.current); break;
    case kFirst: t.current = t.first; break;
    case kLast: t.current = t.last; break;
    default:
        if (selector < kLast) return 0;
        // A plain number means different things in the two dialects. For professional it is a
        // record number, which must hold this type. For institutional it counts within the type: 3
        // follows the chain two steps from the first record.
        if (professional()) {
            t.current = stored(selector) && records_[selector].type == type ? selector : 0;
        } else {
            int r = t.first;
            for (int i = 1; i < selector && r != 0; ++i) r = records_[r].next;
            t.current = r;
        }
    }
    return t.current;
}

// Names the type whose record is selected in place of this one, or -1 if the type is selected
// directly. It covers fewer types than parent_for(): institutional 33 is given a parent when
// stored but is still selected through its own chain.
RecordType ClaimTable::selecting_parent(RecordType type) const {
    if (professional()) {
        if (type == rt::DA1 || type == rt::DA2 || type == rt::DA3 || type == rt::DC0) return rt::DA0;
        if ((type >= rt::FB0 && type <= rt::FC0) || (type >= rt::FD0 && type <= rt::HA1)) return rt::FA0;
        return -1;
    }
    switch (inst_type_number(type)) {
    case 31: case 32: case 34: case 37: return it(30);
    case 53: case 57: return it(50);
    case 63: case 66: case 67: return it(60);
    default: return -1;
    }
}

int ClaimTable::first_child_of(RecordType child, int parent) const {
    for (int r = types_[child].first; r != 0; r = records_[r].next)
        if (records_[r].parent == parent) return r;
    return 0;
}

std::size_t ClaimTable::up_to_nul(const char* p, std::size_t n) {
    const void* nul = std::memchr(p, '\0', n);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p) : n;
}

std::string ClaimTable::field_at(int record, int field) const { return std::string(record_field(record, field)); }

// Remembers where the field starts for clear_EMC_field(). If record_field() leaves start at -1,
// nothing is remembered.
void ClaimTable::copy_field(int record, int field, std::string& out) {
    int start = -1;
    out.assign(record_field(record, field, &start));
    last_read_record_ = start >= 0 ? record : 0;
    last_read_offset_ = start;
}

int ClaimTable::cached_first_child(RecordType child, int parent) {
    TypeState& t = types_[static_cast<std::size_t>(child)];
    // An answer holds for one parent and one generation_, which store() and clear_records_from()
    // raise. A result of 0 is kept too, so a parent without such a child is not searched for
    // again.
    if (t.cached_generation != generation_ || t.cached_parent != parent) {
        t.cached_child = first_child_of(child, parent);
        t.cached_parent = parent;
        t.cached_generation = generation_;
    }
    return t.cached_child;
}

// For a type with a selecting parent, the selector moves the parent. Asking for institutional 31
// with kNext goes to the next 30 and gives the first 31 under it, or 0 if it has none.
int ClaimTable::field_record(RecordType type, int selector) {
    last_read_record_ = 0;
    last_read_offset_ = -1;
    if (!valid_type(type)) return 0;
    const RecordType parent_type = selecting_parent_[static_cast<std::size_t>(type)];
    if (parent_type < 0) return select_or_current(type, selector);
    int parent = select_or_current(parent_type, selector);
    // A 61 can stand in for a missing 60, as both can be the parent of the 62 to 69 records.
    if (!professional() && parent == 0 && parent_type == it(60)) parent = select_or_current(it(61), selector);
    const int record = parent != 0 ? cached_first_child(type, parent) : 0;
    types_[static_cast<std::size_t>(type)].current = record;
    return record;
}

int ClaimTable::get_EMC_field(RecordType type, int selector, int field, std::string& out) {
    const int record = field_record(type, selector);
    copy_field(record, field, out);
    // The institutional dialect returns 0 whether or not a record was found, so there only `out`
    // carries a result.
    return professional() ? record : 0;
}

// The search starts at the current record itself, not after it. To get past a match, the caller
// has to move the position on first.
int ClaimTable::next_EMC_nonblank(RecordType type, int selector, int field, std::string& out) {
    out.clear();
    last_read_record_ = 0;
    last_read_offset_ = -1;
    if (!valid_type(type)) return 0;
    TypeState& t = types_[type];
    if (selector == kFirst) t.current = t.first;
    const FieldSpec& fs = spec_.field(type, field);
    int r = t.current;
    for (; r != 0; r = records_[r].next) {
        // A field without a length or a start cannot match, so the loop runs to the end of the
        // chain and the result is 0.
        if (fs.length <= 0 || fs.start < 0) continue;
        auto c = static_cast<unsigned char>(at(records_[r].text, static_cast<std::size_t>(fs.start)));
        // Only the first character decides, so a value with a leading space counts as blank. The
        // unsigned type keeps characters from 128 up from looking negative and so blank.
        if (c > ' ') break;
    }
    t.current = r;
    if (r == 0) return 0;
    if (professional()) {
        // Moves the parent type along with the match, so that later reads through the parent's
        // current record stay in the same group.
        if (type >= rt::DA1 && type <= rt::DC2) types_[rt::DA0].current = records_[r].parent;
        if (type >= rt::FB0 && type <= rt::JAN) types_[rt::FA0].current = records_[r].parent;
    }
    copy_field(r, field, out);
    return r;
}

int ClaimTable::EMC_parent(int record) const { return stored(record) ? records_[record].parent : 0; }

// Empties the field read last by putting a NUL on its first character. The other characters and
// the record length stay as they are.
void ClaimTable::clear_EMC_field() {
    if (!stored(last_read_record_) || last_read_offset_ < 0) return;
    std::string& text = records_[last_read_record_].text;
    const auto offset = static_cast<std::size_t>(last_read_offset_);
    if (offset < text.size()) {
        text[offset] = '\0';
        // store() set both flags from the line as it was read, so they have to be raised now that
        // the text has changed.
        records_[last_read_record_].has_nul = true;
        records_[last_read_record_].suspect = true;
    }
}

// The view points into the table and may stop being good once store() reuses the record or grows
// the table. Copy the text to keep it, as claim_header() does.
std::string_view ClaimTable::EMC_record_text(int record) const {
    return stored(record) ? std::string_view(records_[record].text) : std::string_view();
}

int ClaimTable::count(RecordType type) const { return valid_type(type) ? types_[type].count : 0; }
int ClaimTable::first(RecordType type) const { return valid_type(type) ? types_[type].first : 0; }
int ClaimTable::last(RecordType type) const { return valid_type(type) ? types_[type].last : 0; }
int ClaimTable::next_of(int record) const { return stored(record) ? records_[record].next : 0; }
int ClaimTable::prev_of(int record) const { return stored(record) ? records_[record].prev : 0; }
// Record type numbers start at 0, so "no record" is -1 here and not 0 as in the lookups above.
RecordType ClaimTable::type_of(int record) const { return stored(record) ? records_[record].type : -1; }

}  // namespace emc
