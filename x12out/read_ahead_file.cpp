#include "x12out/read_ahead_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace x12out {

ReadAheadFile::ReadAheadFile(const std::filesystem::path& path) {
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return;
    // Every buffer there will ever be: the blocks ahead and the one shown.
    // The reader thread allocates nothing.
    ready_.reserve(kBlocksAhead + 2);
    for (std::size_t i = 0; i < kBlocksAhead + 1; ++i) free_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    start(0);
}

ReadAheadFile::~ReadAheadFile() {
    if (fd_ < 0) return;
    stop();
    ::close(fd_);
}

void ReadAheadFile::start(off_t offset) {
    stopping_ = false;
    current_offset_ = offset;
    reader_ = std::thread(&ReadAheadFile::read_blocks, this, offset);
}

void ReadAheadFile::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable()) reader_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Block& block : ready_) {
        if (block.data) free_.push_back(std::move(block.data));
    }
    ready_.clear();
    if (current_.data) free_.push_back(std::move(current_.data));
    current_.size = 0;
    setg(nullptr, nullptr, nullptr);
}

void ReadAheadFile::read_blocks(off_t offset) {
    bool seekable = true;
    // Once every buffer is full the thread sleeps until several are free
    // again and fills them in one go: one wake-up for a few blocks.
    bool filling = true;
    for (;;) {
        std::unique_ptr<char[]> buffer;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (free_.empty()) filling = false;
            changed_.wait(lock, [&] { return stopping_ || free_.size() >= (filling ? 1 : kRefillAt); });
            if (stopping_) return;
            filling = true;
            buffer = std::move(free_.back());
            free_.pop_back();
        }
        std::size_t got = 0;
        while (got < kBlockSize) {
            // A pipe or FIFO cannot be read at an offset: it is read as it comes.
            ssize_t n = seekable ? ::pread(fd_, buffer.get() + got, kBlockSize - got, offset + static_cast<off_t>(got))
                                 : ::read(fd_, buffer.get() + got, kBlockSize - got);
            if (n < 0 && errno == ESPIPE && seekable) {
                seekable = false;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        offset += static_cast<off_t>(got);
        // A block that is not full is the last: the end of the file or a
        // read that failed.
        const bool last = got < kBlockSize;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (got > 0) ready_.push_back(Block{std::move(buffer), got});
            else free_.push_back(std::move(buffer));
            if (last) ready_.push_back(Block{});  // the end
        }
        changed_.notify_all();
        if (last) return;
    }
}

ReadAheadFile::int_type ReadAheadFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0) return traits_type::eof();
    std::unique_lock<std::mutex> lock(mutex_);
    if (current_.data) {
        // The block shown is used up: its buffer goes back to the reader.
        current_offset_ += static_cast<off_t>(current_.size);
        free_.push_back(std::move(current_.data));
        current_.size = 0;
        setg(nullptr, nullptr, nullptr);
        if (free_.size() == kRefillAt) {
            lock.unlock();
            changed_.notify_all();
            lock.lock();
        }
    }
    changed_.wait(lock, [&] { return !ready_.empty(); });
    if (!ready_.front().data) return traits_type::eof();  // the end stays queued
    current_ = std::move(ready_.front());
    ready_.erase(ready_.begin());
    char* data = current_.data.get();
    setg(data, data, data + current_.size);
    return traits_type::to_int_type(*gptr());
}

ReadAheadFile::pos_type ReadAheadFile::seekoff(off_type offset, std::ios_base::seekdir direction,
                                               std::ios_base::openmode which) {
    const pos_type failed(off_type(-1));
    if (fd_ < 0 || !(which & std::ios_base::in)) return failed;
    const off_t here = current_offset_ + static_cast<off_t>(gptr() - eback());
    off_t target = 0;
    if (direction == std::ios_base::cur) {
        if (offset == 0) return pos_type(here);
        target = here + static_cast<off_t>(offset);
    } else if (direction == std::ios_base::beg) {
        target = static_cast<off_t>(offset);
    } else {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) return failed;
        target = status.st_size + static_cast<off_t>(offset);
    }
    return seekpos(pos_type(target), which);
}

ReadAheadFile::pos_type ReadAheadFile::seekpos(pos_type position, std::ios_base::openmode which) {
    const pos_type failed(off_type(-1));
    const auto target = static_cast<off_t>(off_type(position));
    if (fd_ < 0 || !(which & std::ios_base::in) || target < 0) return failed;
    // Within the block shown (the header read again from the start, say):
    // no new reading.
    if (current_.data && target >= current_offset_ &&
        target <= current_offset_ + static_cast<off_t>(current_.size)) {
        setg(eback(), eback() + (target - current_offset_), egptr());
        return position;
    }
    stop();
    start(target);
    return position;
}

}  // namespace x12out
