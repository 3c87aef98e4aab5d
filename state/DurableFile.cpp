#include "state/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool FsyncRetrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return FileReadResult::Missing;
        SetError(error, Reason("open", path));
        return FileReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = EISDIR;
        SetError(error, Reason("read", path));
        ::close(fd);
        return FileReadResult::Failed;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, Reason("read", path));
            ::close(fd);
            bytes.clear();
            return FileReadResult::Failed;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return FileReadResult::Ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // One fixed temporary name: saves never overlap, and a leftover from a crash is simply reused.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Reason("create", temp));
        return false;
    }
    if (!WriteAll(fd, bytes) || !FsyncRetrying(fd)) {
        SetError(error, Reason("write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        SetError(error, Reason("close", temp));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, Reason("rename", temp));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: flush it too, or a power cut may bring back the old entry.
    const std::string folder = FolderOf(path);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        SetError(error, Reason("open folder", folder));
        return false;
    }
    const bool synced = FsyncRetrying(dirFd);
    if (!synced)
        SetError(error, Reason("flush folder", folder));
    ::close(dirFd);
    return synced;
}
