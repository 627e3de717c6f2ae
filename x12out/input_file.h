// SPDX-License-Identifier: Apache-2.0
// TRANS.DAT as the converters read it. The file header is read twice: once
// to learn the version and the delimiters, then again by the claim table.
// The first block of the file stays in memory for that, so the header can be
// read again even when TRANS.DAT is a pipe; everything after it is read
// straight from the file (large reads go to the file without a copy).
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <vector>

namespace x12out {

class InputFile : public std::streambuf {
public:
    static constexpr std::size_t kHeadSize = 64 * 1024;

    explicit InputFile(const std::filesystem::path& path);
    bool is_open() const { return file_.is_open(); }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* out, std::streamsize count) override;
    // Positions within the first block (where the header lies; while
    // nothing after it was read) and the current one; further seeks fail.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    // Leaves the first block for the file: reads go on after it.
    void leave_head();

    std::filebuf file_;
    std::vector<char> head_;     // the first bytes of the file
    std::vector<char> buffer_;   // small reads after the first block
    bool in_head_ = true;        // the get area shows head_
    std::streamoff read_ = 0;    // bytes taken from file_ after the first block
};

}  // namespace x12out
