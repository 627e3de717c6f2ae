// SPDX-License-Identifier: Apache-2.0
// The import file for the billing product: one line per acknowledged
// transaction set, fields separated by "|" (a "|" inside a value becomes a
// blank), CR LF:
//
//   1 ISA13 of the acknowledgement      8 AK901 group status
//   2 sent ISA13 (TA101 of a TA1 in     9 segment errors (IK3 / AK3)
//     the same interchange, else of    10 element errors (IK4 / AK4)
//     the sent file; else empty)       11 first set error code (IK502)
//   3 AK101 functional identifier      12 first segment error code (IK304)
//   4 AK102 sent group control number  13 first element error code (IK403)
//   5 AK201 sent transaction set id    14 claim of the first error (the sent
//   6 AK202 sent set control number       claim, else CTX CLM01; else empty)
//   7 IK501 / AK501 set status
//
// The lines of a group are written when its AK9 has been read.
#pragma once

#include <ostream>

namespace ack {

struct AckRun;

// Writes the import file of the open input into `output`. Throws
// AckFailure, status::InputReadError and status::OutputWriteError.
void WriteAckImport(AckRun& run, std::ostream& output);

}  // namespace ack
