/*
 * Holds a data folder for one game by keeping a locked file open in it. Take opens and locks the
 * file, and the destructor closes the descriptor, which releases the lock.
 */
#include "state/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // This check decides, whatever create_directories reported.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the data folder " + folder + " is not a folder" + (ec ? ": " + ec.message() : "");
        return Result::Failed;
    }
    const std::string path = folder + kFileName;
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise go on
    // holding the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // errno is used up before close, which may change it.
        const bool held = errno == EWOULDBLOCK;
        error = held ? "another game is running on the data folder " + folder
                     : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        ::close(fd);
        return held ? Result::HeldByOther : Result::Failed;
    }
    // An earlier lock is given up only once the new one is held.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    return Result::Taken;
}
