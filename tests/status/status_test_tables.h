// SPDX-License-Identifier: Apache-2.0
// Code tables for the report tests: small RESPCODE, HCPCS, ICD, REVCODE and
// MOD tables written into a test directory, so that every description in an
// expected report is known.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf_table.h"

namespace statustest {

// Creates one dBASE file holding the given rows, each row listing its values in column order. It
// returns void because a fatal gtest assertion may only stand in a void function.
inline void CreateTable(const std::filesystem::path& file, const std::vector<platform::DbfColumn>& columns,
                        const std::vector<std::vector<std::string>>& rows) {
    // A failed assertion leaves only this function: the test is marked failed, with the text from
    // error, but the caller goes on to its next table.
    std::string error;
    ASSERT_TRUE(platform::DbfTable::Create(file, columns, rows, &error)) << error;
}

// Writes the five code tables into `dir`.
inline void CreateReportCodeTables(const std::filesystem::path& dir) {
    // Each column is name, type and width. SRC_TYPE tells the kinds of code apart, so one table
    // serves them all: STC*F2:88:QC takes its three descriptions from the rows C/F2, S/88 and
    // E/QC. The damaged-header test relies on this layout: three fields give a header of 32 * 4 +
    // 1 = 129 bytes, and a record takes 1 + 1 + 8 + 254 = 264 bytes, the first being the deletion
    // flag. The descriptions appear word for word in expected reports, so a change here must be
    // made there too.
    CreateTable(dir / "RESPCODE.DBF", {{"SRC_TYPE", 'C', 1}, {"SRC_CODE", 'C', 8}, {"SRC_DESC", 'C', 254}},
                {
                    {"C", "A1", "Acknowledgement/Receipt-The claim/encounter has been received."},
                    {"C", "A2", "Acknowledgement/Acceptance into adjudication system"},
                    {"C", "A3", "Acknowledgement/Returned as unprocessable claim"},
                    {"C", "E0", "Response not possible - error on submitted request data"},
                    {"C", "F0", "Finalized"},
                    {"C", "F1", "Finalized/Payment-The claim/line has been paid."},
                    {"C", "F2", "Finalized/Denial-The claim/line has been denied."},
                    {"C", "P1", "Pending/In Process"},
                    {"C", "P3", "Pending/Requested Information"},
                    {"S", "0", "Cannot provide further status electronically."},
                    {"S", "3", "Claim has been adjudicated and is awaiting payment cycle."},
                    {"S", "20", "Accepted for processing."},
                    {"S", "21", "Missing or invalid information."},
                    {"S", "88", "Entity not eligible for benefits for submitted dates of service."},
                    {"S", "317",
                     "Requested additional information was received and the claim is under review by the medical "
                     "review department."},
                    {"E", "1P", "Provider"},
                    {"E", "41", "Submitter"},
                    {"E", "85", "Billing Provider"},
                    {"E", "IL", "Insured or Subscriber"},
                    {"E", "PR", "Payer"},
                    {"E", "QC", "Patient"},
                    {"L", "AD", "American Dental Association Codes"},
                    {"L", "HC", "HCPCS Codes"},
                    {"L", "NU", "National Uniform Billing Committee (NUBC) UB92 Codes"},
                });
    // The text of 99203 is long enough to wrap onto a second report line, which the program test
    // looks for.
    CreateTable(dir / "HCPCS.DBF", {{"HCPCS_CODE", 'C', 5}, {"HCPCS_DESC", 'C', 254}},
                {
                    {"99203", "Office or other outpatient visit for the evaluation and management of a new patient"},
                    {"99213", "Office visit, established patient"},
                    {"99291", "Critical care, first hour"},
                    {"D0120", "Periodic oral evaluation"},
                });
    // The code is stored without its decimal point: V70.0 is V700.
    CreateTable(dir / "ICD.DBF", {{"ICD_TYPE", 'C', 1}, {"ICD_CODE", 'C', 7}, {"ICD_DESC", 'C', 254}},
                {{"2", "V700", "Routine general medical examination"}});
    // Character columns keep the leading zero of 0450.
    CreateTable(dir / "REVCODE.DBF", {{"REV_CODE", 'C', 4}, {"REV_DESC", 'C', 254}},
                {{"0450", "Emergency room - general"}, {"0300", "Laboratory - general"}});
    // Modifiers may be digits or letters, hence a character column here too.
    CreateTable(dir / "MOD.DBF", {{"MOD_CODE", 'C', 2}, {"MOD_DESC", 'C', 254}},
                {{"25", "Significant, separately identifiable E/M service"}, {"LT", "Left side"}});
}

}  // namespace statustest
