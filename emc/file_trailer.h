// SPDX-License-Identifier: Apache-2.0
// The end of an EMC file. A TRANS.DAT is complete only when its last record
// is its file trailer: ZA0 in professional and dental files, 99 in
// institutional ones. A file cut short (a partial copy, a full disk on the
// billing side) would otherwise convert into an interchange whose trailers
// make it look complete while claims and service lines are missing.
#pragma once

#include "emc/claim_table.h"

namespace emc {

// The message of an incomplete file for the table's dialect.
const char* missing_file_trailer_message(Dialect dialect);

// Called by a converter driver once read_EMC_claim has returned -1, before it
// writes the trailers that are still open: throws FatalError (exit code 22)
// unless the last record the table read is the file trailer of its dialect.
// What was written stays, without trailers, as with every fatal error.
void require_file_trailer(const ClaimTable& table);

}  // namespace emc
