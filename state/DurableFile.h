#pragma once

#include <string>
#include <string_view>

// Whole-file reads and crash-safe replacement of a file.

enum class FileReadResult { Ok, Missing, Failed };

// Reads the whole file into bytes. Missing when there is no such file; Failed (with a reason) when
// it exists but cannot be read.
FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Replaces the file with bytes so that a crash at any moment leaves either the old or the new
// complete file: the bytes go to a temporary file in the same folder, which is flushed to the disk,
// renamed over the target, and the folder is flushed too. Synchronous. Returns false with a reason
// (the target untouched, the temporary file removed) when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
