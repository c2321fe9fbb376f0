#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/dos_path.h"

namespace quilan {
namespace {

// A table is read in aligned blocks of this size, two kept per table: a scan a row at a
// time then costs one system call for hundreds of rows, and the lookup's steps back and
// forth across a block boundary find both blocks at hand. Small enough that the menu's
// two tables add little to its resident set.
constexpr off_t kBlockBytes = 32 * 1024;
constexpr int kBlocksKept = 2;

struct Block {
  off_t start = -1;  // -1: empty
  std::size_t length = 0;
  std::uint64_t last_use = 0;
  std::unique_ptr<char[]> bytes;
};

// What the table layer keeps of an open table: the size at the open, the position of the
// next read, and the blocks read.
struct TableFile {
  off_t size = 0;
  off_t position = 0;
  Block blocks[kBlocksKept];
};

std::map<int, TableFile> open_tables;
TableReadWatcher watcher;
TableReadCounts counts;

// A whole-file read lock, taken without waiting. Open file description locks belong to
// this open alone; where the kernel lacks them, a POSIX record lock does the same job for
// a program that opens each table once. A file system that has no locks at all is like
// DOS without SHARE: the open is granted. Only a lock that another program holds counts
// as a refusal.
bool share_for_reading(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EINVAL) {
    lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) == 0) return true;
  }
  return errno != EAGAIN && errno != EACCES;
}

// Opened without blocking so that a FIFO or device under a table's name cannot hang the
// open; anything but a regular file is refused. The size is taken here, once.
int open_regular_file(const char* path, off_t& size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  size = info.st_size;
  return fd;
}

// Reads `count` bytes at `offset` straight from the file, short only at its end.
std::size_t read_at(int fd, char* dest, std::size_t count, off_t offset) {
  std::size_t delivered = 0;
  while (delivered < count) {
    ++counts.system_reads;
    const ssize_t n =
        pread(fd, dest + delivered, count - delivered, offset + static_cast<off_t>(delivered));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    delivered += static_cast<std::size_t>(n);
  }
  return delivered;
}

std::uint64_t use_clock = 0;

// The block that holds `offset` (below the size at the open), read now unless it is kept.
const Block& block_at(int fd, TableFile& t, off_t offset) {
  const off_t start = offset / kBlockBytes * kBlockBytes;
  Block* use = &t.blocks[0];
  for (Block& b : t.blocks) {
    if (b.start == start) {
      use = &b;
      break;
    }
    if (b.last_use < use->last_use) use = &b;
  }
  if (use->start != start) {
    // Left unzeroed: only the `length` bytes the read delivers are ever looked at.
    if (!use->bytes) use->bytes = std::make_unique_for_overwrite<char[]>(kBlockBytes);
    use->start = start;
    use->length = read_at(fd, use->bytes.get(),
                          static_cast<std::size_t>(std::min(kBlockBytes, t.size - start)), start);
  }
  use->last_use = ++use_clock;
  return *use;
}

// What is kept of an open table; null for a handle that is not open.
TableFile* table_of(int handle) {
  const auto at = open_tables.find(handle);
  return at == open_tables.end() ? nullptr : &at->second;
}

}  // namespace

int open_table(const char* dos_name, const char* base) {
  const auto path = resolve_dos_path(dos_name, base);
  if (!path) return -1;
  off_t size = 0;
  const int fd = open_regular_file(path->c_str(), size);
  if (fd < 0) return -1;
  if (!share_for_reading(fd)) {
    close(fd);
    return -1;
  }
  TableFile& t = open_tables[fd];
  t = TableFile{};
  t.size = size;
  return fd;
}

std::size_t read_table(int handle, void* dest, std::size_t count) {
  TableFile* t = table_of(handle);
  if (watcher) watcher(handle, t ? static_cast<long>(t->position) : -1L, count);
  ++counts.requests;
  if (!t || t->position >= t->size) return 0;
  auto* bytes = static_cast<char*>(dest);
  std::size_t delivered = 0;
  while (delivered < count && t->position < t->size) {
    // A read of a block or more (a whole table, for the directory tool) goes straight
    // into its destination: through the blocks it would only cost a copy and push out
    // the blocks the lookup is using.
    if (count - delivered >= static_cast<std::size_t>(kBlockBytes)) {
      const auto wanted =
          std::min(count - delivered, static_cast<std::size_t>(t->size - t->position));
      const std::size_t n = read_at(handle, bytes + delivered, wanted, t->position);
      delivered += n;
      t->position += static_cast<off_t>(n);
      if (n < wanted) break;  // the file is shorter than at the open
      continue;
    }
    const Block& b = block_at(handle, *t, t->position);
    const auto from = static_cast<std::size_t>(t->position - b.start);
    if (from >= b.length) break;  // the file is shorter than at the open
    const std::size_t n = std::min(count - delivered, b.length - from);
    std::memcpy(bytes + delivered, b.bytes.get() + from, n);
    delivered += n;
    t->position += static_cast<off_t>(n);
  }
  return delivered;
}

void seek_table(int handle, long offset) {
  if (offset < 0) {
    seek_table_end(handle);
  } else if (TableFile* t = table_of(handle)) {
    t->position = offset;
  }
}

void seek_table_end(int handle) {
  if (TableFile* t = table_of(handle)) t->position = t->size;
}

bool table_at_end(int handle) {
  const TableFile* t = table_of(handle);
  return !t || t->position >= t->size;
}

std::int64_t table_size(int handle) {
  const TableFile* t = table_of(handle);
  return t ? t->size : 0;
}

void close_table(int handle) {
  if (handle < 0) return;
  open_tables.erase(handle);
  close(handle);
}

void watch_table_reads(TableReadWatcher w) {
  watcher = std::move(w);
}

TableReadCounts table_read_counts() {
  return counts;
}

void reset_table_read_counts() {
  counts = {};
}

}  // namespace quilan
