// SPDX-License-Identifier: Apache-2.0
#include "emc/file_trailer.h"

#include "emc/fatal_error.h"

namespace emc {

// Ends the run when the last record the table read is not the file trailer of its dialect, with a
// message naming the one expected.
const char* missing_file_trailer_message(Dialect dialect) {
    return dialect == Dialect::Professional
               ? "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer ZA0\n\n Program Terminated\n"
               : "\n\n TRANS.DAT Incomplete: Last Record Is Not the File Trailer 99\n\n Program Terminated\n";
}

void require_file_trailer(const ClaimTable& table) {
    const RecordType trailer = table.dialect() == Dialect::Professional ? rt::ZA0 : it(99);
    // The record type alone is compared, so this holds just once reading is over.
    if (table.last_record_type() != trailer) {
        throw FatalError(exit_code::kMissingFileTrailer, missing_file_trailer_message(table.dialect()));
    }
}

}  // namespace emc
