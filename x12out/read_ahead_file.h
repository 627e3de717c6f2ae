// A read-only stream buffer over a file that a second thread reads ahead in
// large blocks, so that reading the disk (or copying from the page cache)
// overlaps with converting what was read before.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <streambuf>
#include <thread>
#include <vector>

namespace x12out {

class ReadAheadFile : public std::streambuf {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    static constexpr std::size_t kBlocksAhead = 4;
    // Free buffers that wake the reader thread once it has filled them all.
    static constexpr std::size_t kRefillAt = 3;

    // Opens the file for reading and starts reading it; is_open() tells
    // whether the file could be opened.
    explicit ReadAheadFile(const std::filesystem::path& path);
    ~ReadAheadFile() override;
    ReadAheadFile(const ReadAheadFile&) = delete;
    ReadAheadFile& operator=(const ReadAheadFile&) = delete;

    // A read that fails ends the text where it failed, as on any stream.
    bool is_open() const { return fd_ >= 0; }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;  // 0: the end of the file (or a failed read)
    };
    // Starts the reader thread at a file offset (nothing must be running).
    void start(off_t offset);
    // Stops the reader thread and drops what it read ahead.
    void stop();
    // The reader thread: fills free blocks in file order until the end.
    void read_blocks(off_t offset);

    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Block> ready_;                   // read, in file order (room reserved)
    std::vector<std::unique_ptr<char[]>> free_;  // buffers to read into
    bool stopping_ = false;
    std::thread reader_;
    Block current_;             // the block the get area shows
    off_t current_offset_ = 0;  // file offset of current_'s first byte
};

}  // namespace x12out
