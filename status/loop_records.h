// SPDX-License-Identifier: Apache-2.0
// Segment records of the 277 loops and the lookup of values by loop label and
// field reference.
//
// While one status unit is recognised, the segments met are copied into a
// fixed set of records (the LoopDataStore). Writers then ask for a value by
// loop label and a short field reference:
//
//   segment identifier, two digits for the element position, optionally "-"
//   and a component number, optionally qualifiers each introduced by "*":
//   "NM109", "SVC01-2", "STC10-1", "REF02*0B", "DTP03*050".
//
// The n-th qualifier must equal element n of the record; an empty qualifier
// ("**") places no condition on its position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "status/constants.h"

namespace status {

struct StatusRun;

// A segment record: an integer and the element texts, position 0 holding the
// segment identifier. CurrentSegment uses FieldCount (fields read); the loop
// records use LastIndex, the highest element position the record keeps.
struct TAnsiRecord {
    explicit TAnsiRecord(std::size_t texts = kSegmentTexts, std::int32_t last_index = 0);

    std::int32_t FieldCount = 0;
    std::int32_t LastIndex = 0;
    std::vector<std::string> Elements;

    // The element at a position; empty beyond the record.
    const std::string& Element(int position) const;
    // True when the record holds a segment (position 0 not empty).
    bool HoldsSegment() const { return !Elements.empty() && !Elements[0].empty(); }
    // Empties every element text (LastIndex unchanged).
    void Clear();
};

struct TSTCSegment : TAnsiRecord { TSTCSegment() : TAnsiRecord(14, 12) {} };
struct TNM1Segment : TAnsiRecord { TNM1Segment() : TAnsiRecord(10, 9) {} };
struct TPERSegment : TAnsiRecord { TPERSegment() : TAnsiRecord(9, 8) {} };
struct TDMGSegment : TAnsiRecord { TDMGSegment() : TAnsiRecord(4, 3) {} };
struct TTRNSegment : TAnsiRecord { TTRNSegment() : TAnsiRecord(4, 3) {} };
struct TREFSegment : TAnsiRecord { TREFSegment() : TAnsiRecord(3, 2) {} };
struct TDTPSegment : TAnsiRecord { TDTPSegment() : TAnsiRecord(4, 3) {} };
struct TQTYSegment : TAnsiRecord { TQTYSegment() : TAnsiRecord(3, 2) {} };
struct TAMTSegment : TAnsiRecord { TAMTSegment() : TAnsiRecord(3, 2) {} };
struct TSVCSegment : TAnsiRecord { TSVCSegment() : TAnsiRecord(8, 7) {} };

// STC records every level starts with. A level that holds more STC segments
// gets more records (none is dropped); clearing the level goes back to ten.
// Records never move: LoopRecordList refers to the first of each level.
inline constexpr int kStatusRecordsPerLevel = 10;
using TSTCRecords = std::deque<TSTCSegment>;

// Qualifiers of the REF records kept per loop, in record order.
inline constexpr std::array<const char*, 6> kProviderReferenceQualifiers = {"0B", "1G", "G2", "LU", "SY", "TJ"};
inline constexpr std::array<const char*, 8> kClaimReferenceQualifiers = {"1K", "BLT", "EA", "LU", "EJ", "XZ", "VV", "D9"};

// Number of entries of LoopRecordList and of LoopAssociationTable.
inline constexpr int kLoopRecordCount = 48;
inline constexpr int kLoopAssociationCount = 14;

struct TLoopAssociationEntry {
    std::string Loop;
    std::int32_t FirstRecord = 0;
    std::int32_t RecordCount = 0;
};

// Every record of every loop; all empty at start. The records hold their
// content from one status unit to the next unless cleared, so a value of an
// upper level stays visible to every unit below it.
class LoopDataStore {
public:
    LoopDataStore();
    LoopDataStore(const LoopDataStore&) = delete;
    LoopDataStore& operator=(const LoopDataStore&) = delete;

    // 2100A information source
    TNM1Segment NM1_2100A;
    TPERSegment PER_2100A;
    // 2200A transmission (acknowledgement)
    TTRNSegment TRN_2200A;
    TDTPSegment DTP_050_2200A;  // receipt date
    TDTPSegment DTP_009_2200A;  // process date
    // 2100B / 2200B information receiver
    TNM1Segment NM1_2100B;
    TTRNSegment TRN_2200B;
    TSTCRecords STC_2200B;
    TQTYSegment QTY_90_2200B;
    TQTYSegment QTY_AA_2200B;
    TAMTSegment AMT_YU_2200B;
    TAMTSegment AMT_YY_2200B;
    // 2100C / 2200C service provider
    TNM1Segment NM1_2100C;
    TNM1Segment NM1_2100C_2;  // second provider name (NM101 "1P")
    TTRNSegment TRN_2200C;
    TSTCRecords STC_2200C;
    std::array<TREFSegment, 6> REF_2200C;  // kProviderReferenceQualifiers
    TQTYSegment QTY_QA_2200C;
    TQTYSegment QTY_QC_2200C;
    TAMTSegment AMT_YU_2200C;
    TAMTSegment AMT_YY_2200C;
    // 2000D / 2100D subscriber (acknowledgement: patient)
    TDMGSegment DMG_2000D;
    TNM1Segment NM1_2100D;
    // 2000E / 2100E dependent
    TDMGSegment DMG_2000E;
    TNM1Segment NM1_2100E;
    // 2200D claim (also the claim of a dependent, 2200E)
    TTRNSegment TRN_2200D;
    TSTCRecords STC_2200D;
    std::array<TREFSegment, 8> REF_2200D;  // kClaimReferenceQualifiers
    TDTPSegment DTP_2200D;
    // 2220D service line (also a line of a 2200E claim)
    TSVCSegment SVC_2220D;
    TSTCRecords STC_2220D;
    TREFSegment REF_FJ_2220D;
    TREFSegment REF_XZ_2220D;
    TDTPSegment DTP_2220D;
    // Never filled: the records of the empty loop label.
    TAnsiRecord Unfilled{kSegmentTexts, 0};

    // References to the records, positions 0-47 (47 refers to no record).
    std::array<TAnsiRecord*, kLoopRecordCount> LoopRecordList{};
    std::array<TLoopAssociationEntry, kLoopAssociationCount> LoopAssociationTable;
};

// Builds the loop tables: sets every LastIndex, fills LoopRecordList and
// LoopAssociationTable, and empties every record.
void BuildLoopTables(LoopDataStore& store);

// Copies the CurrentSegment elements at positions 0 to the record's LastIndex.
void CopySegment(const TAnsiRecord& current_segment, TAnsiRecord& record);

// Puts a segment into the first empty record of a level's STC records, or
// into a record added after them when all are taken.
void CopyStatusSegment(const TAnsiRecord& current_segment, TSTCRecords& records);

// Empties the records of a loop and of every loop after it in the hierarchy.
void ClearLoopData(LoopDataStore& store, std::string_view loop);

// Empties the SVC record, the 2220D STC records (back to ten) and the REF FJ,
// REF XZ and DTP records of 2220D.
void ClearServiceLineData(LoopDataStore& store);

// Hierarchy order of loop labels: the level letter (fifth character) first,
// then the four-digit loop number.
bool LoopPrecedes(std::string_view a, std::string_view b);

// A parsed field reference.
struct FieldReference {
    std::string Segment;                  // "NM1", "REF"
    int Position = 0;                     // element position
    int Component = 0;                    // 0 = the whole element
    std::vector<std::string> Qualifiers;  // qualifier n compares element n (index 0 = element 1)
};

// Most qualifiers of one reference that are used.
inline constexpr int kMaxReferenceQualifiers = 20;

// Parses a reference; parts that are not numbers give position or component 0.
FieldReference ParseFieldReference(std::string_view reference);

// The value a reference names in the records of a loop, trimmed; empty when
// the loop is unknown (labels are compared exactly), no record matches, the
// position is beyond the record or the component is missing.
std::string LookupField(const LoopDataStore& store, char component_separator, std::string_view loop,
                        std::string_view reference);
std::string LookupField(const StatusRun& run, std::string_view loop, std::string_view reference);

// The value a reference names in one given STC record (the reference's
// segment identifier and qualifiers are not compared).
std::string LookupStatusField(const TAnsiRecord& record, char component_separator, std::string_view reference);
std::string LookupStatusField(const StatusRun& run, const TAnsiRecord& record, std::string_view reference);

// Trims leading and trailing blanks.
std::string TrimBlanks(std::string_view text);

}  // namespace status
