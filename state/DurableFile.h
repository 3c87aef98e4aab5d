#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Whole-file reads and crash-safe replacement of a file.

enum class FileReadResult { Ok, Missing, Failed };

// Reads the whole file into bytes. Missing when there is no such file; Failed (with a reason) when
// it exists but cannot be read.
FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Replaces the file with bytes so that a crash or a power cut at any moment leaves either the old or
// the new complete file: the bytes go to a new temporary file with a unique name in the same folder
// (created exclusively, never through a symbolic link), which is flushed to the disk, renamed over the
// target, and the folder is flushed too. Synchronous. Returns false with a reason (the target
// untouched, the temporary file removed) when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Removes the temporary files a write of `path` left behind when the process died inside it. Call
// only while no other process can be writing the file (the data folder's lock is held). Returns how
// many were removed.
int RemoveLeftoverTemporaries(const std::string& path);

// The system calls through which files are read and written. Tests put their own in place to record
// every write and simulate a power cut or a failing disk; the defaults are the system's.
struct DurableFileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* data, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
const DurableFileCalls& SystemFileCalls();
// Replaces the calls (nullptr: back to the system's); returns the ones in place before.
const DurableFileCalls* SetDurableFileCalls(const DurableFileCalls* calls);
