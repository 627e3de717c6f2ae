// SPDX-License-Identifier: Apache-2.0
// The clminst driver: validates TRANS.DAT, takes the delimiters and EMC
// version from its file header record 01, loads the record specification,
// and converts claim group by claim group into ANSI837.DAT, deciding which
// envelopes and hierarchical loops each claim opens and closes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <ostream>
#include <vector>

#include "emc/claim_table.h"
#include "emc/emc_spec.h"
#include "platform/clock.h"

namespace inst {

struct InstRun;

// Converts working_dir/TRANS.DAT into working_dir/ANSI837.DAT. The record
// specification is taken from the first of spec_dirs that has it. Returns 0;
// a fatal error is thrown as emc::FatalError after what was written has been
// flushed to ANSI837.DAT.
int convert_institutional(const std::filesystem::path& working_dir,
                          const std::vector<std::filesystem::path>& spec_dirs,
                          const platform::Clock& clock);

// The conversion of an opened TRANS.DAT (seekable) into an opened 837
// stream: header checks, delimiters, record specification, every claim.
// Throws emc::FatalError.
void convert_stream(std::istream& input, std::ostream& output,
                    const std::vector<std::filesystem::path>& spec_dirs, const platform::Clock& clock);

// The same with the record specification of the EMC version (the two
// characters at offset 190 of the file header) from `specs`, for callers
// that convert many inputs with specifications loaded once.
// feed_after: input read before a line feed reads the rest ahead (see
// emc::ClaimTable::set_sole_reader).
void convert_stream(std::istream& input, std::ostream& output, const emc::SpecSource& specs,
                    const platform::Clock& clock, std::size_t feed_after = emc::ClaimTable::kFeedAfter);

// The claim loop over an opened run, up to the end of the file and its
// trailers. Throws emc::FatalError (22) before writing any trailer when the
// file does not end on its file trailer 99.
void convert_claims(InstRun& run);

// One claim group already in the claim table, from the version check to the
// end-of-claim close requests.
void convert_claim(InstRun& run);

// The trailers still open at the end of the file.
void close_open_envelopes(InstRun& run);

}  // namespace inst
