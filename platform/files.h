// Table files: opened read-only by DOS name, never created, shared for reading only.
#pragma once

#include <cstddef>
#include <functional>

namespace quilan {

// Opens an existing regular file by its DOS name (names without a drive are looked up in
// `base`) for reading, and takes a shared lock on it without waiting: the deny-write
// sharing of DOS. Returns a handle, or -1 when the name does not resolve, the file cannot
// be opened, or another program holds a write lock on it.
int open_table(const char* dos_name, const char* base = ".");

// Reads up to `count` bytes at the current position, untranslated; returns how many it
// delivered (fewer only at the end of the file or on an error).
std::size_t read_table(int handle, void* dest, std::size_t count);
// Positions at a byte offset from the start of the file. An offset before the start
// positions at the end, where nothing is left to read.
void seek_table(int handle, long offset);
// Positions at the end of the file.
void seek_table_end(int handle);
// Whether the position has reached the end of the file.
bool table_at_end(int handle);
void close_table(int handle);

// For tests: called before every read with the handle, the position and the count asked;
// an empty function stops the watching.
using TableReadWatcher = std::function<void(int handle, long offset, std::size_t count)>;
void watch_table_reads(TableReadWatcher watcher);

}  // namespace quilan
