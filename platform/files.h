// Table files: opened read-only by DOS name, never created, shared for reading only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quilan {

// Opens an existing regular file by its DOS name (names without a drive are looked up in
// `base`) for reading, and takes a shared lock on it without waiting: the deny-write
// sharing of DOS. Returns a handle, or -1 when the name does not resolve, the file cannot
// be opened, or another program holds a write lock on it. The file's size is taken at the
// open: bytes that another program appends later are never read through this handle.
int open_table(const char* dos_name, const char* base = ".");

// Reads up to `count` bytes at the current position, untranslated; returns how many it
// delivered (fewer only at the end of the file, as sized at the open, or on an error).
// Small reads are served from a block the handle reads ahead, so that a scan a row at a
// time costs one system call for many rows.
std::size_t read_table(int handle, void* dest, std::size_t count);
// Positions at a byte offset from the start of the file. An offset before the start
// positions at the end, where nothing is left to read.
void seek_table(int handle, long offset);
// Positions at the end of the file.
void seek_table_end(int handle);
// Whether the position has reached the end of the file.
bool table_at_end(int handle);
// The file's size in bytes as taken at the open; 0 for a handle that is not open.
std::int64_t table_size(int handle);
void close_table(int handle);

// For tests: called before every read with the handle, the position and the count asked;
// an empty function stops the watching.
using TableReadWatcher = std::function<void(int handle, long offset, std::size_t count)>;
void watch_table_reads(TableReadWatcher watcher);

// For tests and the benchmark: the reads asked of read_table and the system calls that
// served them, since the last reset.
struct TableReadCounts {
  std::uint64_t requests = 0;
  std::uint64_t system_reads = 0;
};
TableReadCounts table_read_counts();
void reset_table_read_counts();

}  // namespace quilan
