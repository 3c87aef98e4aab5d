#pragma once

#include <string>

// An exclusive lock on a data folder, held for the life of the object: flock on a lock file in the
// folder, so two games never write one save file at the same time. The system drops the lock when
// the process ends, however it ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "/dunkavor.lock";

    enum class Result { Taken, HeldByOther, Failed };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Makes the folder when it is missing and takes the lock without waiting. HeldByOther when
    // another game holds it; Failed with a reason when the folder or the lock file cannot be had.
    Result Take(const std::string& folder, std::string& error);

private:
    int m_fd = -1;
};
