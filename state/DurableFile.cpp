/*
 * Reads whole files and replaces files so that a crash leaves either the old or the new contents.
 * A write goes to a temporary beside the target, is flushed and closed, and is then renamed over
 * the target, after which the folder is flushed. Opening, reading, writing, flushing, closing,
 * renaming and unlinking go through the table g_calls, which can be exchanged. Temporaries left by
 * a process that ended midway are cleared by RemoveLeftoverTemporaries.
 */
#include "state/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's open takes a variable argument list, so this wrapper gives it the fixed signature
// used in the table.
int SystemOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

const DurableFileCalls kSystemCalls{SystemOpen, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};
const DurableFileCalls* g_calls = &kSystemCalls;

// Temporaries are named after their target: "<target>.tmp-" and six random characters.
constexpr const char* kTemporaryInfix = ".tmp-";

// Reads errno, so it has to run before any cleanup call that may change it; that is why errors are
// set before close and unlink below.
std::string Reason(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

void SetError(std::string* error, std::string reason) {
    if (error)
        *error = std::move(reason);
}

// Writes all bytes, going on after short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = g_calls->write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // After a short write only the rest is tried again: of 10 bytes with 4 written, 6 remain.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool FsyncRetrying(int fd) {
    while (g_calls->fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// "save.dat" gives ".", "/save.dat" gives "/" and "/data/save.dat" gives "/data".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new temporary file for `path` as mkstemp does, with a name no other writer has: exclusive
// creation, so neither a left-over file nor a symbolic link planted under the name is ever opened.
int CreateTemporary(const std::string& path, std::string& temp) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32)};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Built on the full path, so the temporary lies in the target's folder and the rename
        // stays within one file system.
        temp = path + kTemporaryInfix;
        // The size is reduced by one to leave out the text's closing zero, which makes 62 letters
        // and digits.
        for (int i = 0; i < 6; ++i)
            temp += kLetters[random() % (sizeof kLetters - 1)];
        const int fd =
            g_calls->open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other errors go back to the caller with
        // errno intact.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    const int fd = g_calls->open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A missing file is a result of its own, without an error text, so callers can tell it
        // from one that cannot be read.
        if (errno == ENOENT)
            return FileReadResult::Missing;
        SetError(error, Reason("open", path));
        return FileReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        // fstat succeeded and set no error, so one is put in for Reason to describe. It is used
        // for anything that is not a regular file.
        errno = EISDIR;
        SetError(error, Reason("read", path));
        g_calls->close(fd);
        return FileReadResult::Failed;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = g_calls->read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, Reason("read", path));
            g_calls->close(fd);
            // Drops what was read so far, so a failed read never hands out part of a file.
            bytes.clear();
            return FileReadResult::Failed;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    g_calls->close(fd);
    return FileReadResult::Ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    std::string temp;
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        SetError(error, Reason("create", temp));
        return false;
    }
    // The data must be on the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (!WriteAll(fd, bytes) || !FsyncRetrying(fd)) {
        SetError(error, Reason("write", temp));
        g_calls->close(fd);
        g_calls->unlink(temp.c_str());
        return false;
    }
    // Closing can still report a write error. The descriptor is not closed a second time after
    // that.
    if (g_calls->close(fd) != 0) {
        SetError(error, Reason("close", temp));
        g_calls->unlink(temp.c_str());
        return false;
    }
    // Replaces the target in one step: whoever opens the path gets the old file or the new one,
    // never a mixture.
    if (g_calls->rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, Reason("rename", temp));
        g_calls->unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: flush it too, or a power cut may bring back the old entry.
    const std::string folder = FolderOf(path);
    const int dirFd = g_calls->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // From here on, false means that the new contents are in place but may not survive a power
    // cut. The temporary's name is gone, so there is nothing to unlink.
    if (dirFd < 0) {
        SetError(error, Reason("open folder", folder));
        return false;
    }
    const bool synced = FsyncRetrying(dirFd);
    if (!synced)
        SetError(error, Reason("flush folder", folder));
    g_calls->close(dirFd);
    return synced;
}

// Call this only while nobody is writing the same path, since a temporary still in use matches as
// well and its rename would then fail.
int RemoveLeftoverTemporaries(const std::string& path) {
    // For "save.dat" the prefix is "save.dat.tmp-", 13 characters, so only names of exactly 19
    // characters match.
    const std::string prefix = NameOf(path) + kTemporaryInfix;
    const std::string folder = FolderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // unlink removes a symbolic link itself, never what it points to
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            g_calls->unlink((folder + "/" + name).c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

const DurableFileCalls& SystemFileCalls() {
    return kSystemCalls;
}

// Null brings back the system calls. The table is not copied, so it must live as long as it is
// set; the returned pointer lets the caller restore the former one.
const DurableFileCalls* SetDurableFileCalls(const DurableFileCalls* calls) {
    const DurableFileCalls* before = g_calls;
    g_calls = calls ? calls : &kSystemCalls;
    return before;
}
