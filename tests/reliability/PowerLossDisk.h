#pragma once

// A disk that can lose power, for tests: the file calls of state/DurableFile are recorded while the
// game runs on a real folder, and the record is played back up to a chosen call as a power cut would
// leave it. What an fsync made durable stays; of the rest, each write may be lost, kept, or kept only
// in part (a prefix), in any order between syncs, and each change to the folder (create, rename,
// unlink) not yet flushed by an fsync of the folder may be lost or kept.

#include "state/DurableFile.h"

#include <fcntl.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace reliability {

struct DiskOp {
    enum Kind { Create, Write, SyncFile, SyncFolder, Rename, Unlink } kind;
    std::string path; // the file (Rename: from)
    std::string to;   // Rename: the new name
    size_t offset = 0;
    std::string bytes;
};

// Records the file calls made while it is in place (one at a time per process).
class DiskRecorder {
public:
    DiskRecorder() {
        s_self = this;
        m_calls = SystemFileCalls();
        m_calls.open = Open;
        m_calls.write = Write;
        m_calls.fsync = Fsync;
        m_calls.close = Close;
        m_calls.rename = Rename;
        m_calls.unlink = Unlink;
        m_before = SetDurableFileCalls(&m_calls);
    }
    ~DiskRecorder() {
        SetDurableFileCalls(m_before);
        s_self = nullptr;
    }
    DiskRecorder(const DiskRecorder&) = delete;
    DiskRecorder& operator=(const DiskRecorder&) = delete;

    const std::vector<DiskOp>& Ops() const { return m_ops; }

private:
    struct OpenFile {
        std::string path;
        size_t offset = 0;
        bool folder = false;
    };

    static int Open(const char* path, int flags, mode_t mode) {
        const int fd = SystemFileCalls().open(path, flags, mode);
        if (fd >= 0) {
            s_self->m_open[fd] = {path, 0, (flags & O_DIRECTORY) != 0};
            if (flags & O_CREAT)
                s_self->m_ops.push_back({DiskOp::Create, path, "", 0, ""});
        }
        return fd;
    }
    static ssize_t Write(int fd, const void* data, size_t size) {
        const ssize_t n = SystemFileCalls().write(fd, data, size);
        if (n > 0) {
            OpenFile& file = s_self->m_open[fd];
            s_self->m_ops.push_back({DiskOp::Write, file.path, "", file.offset,
                                     std::string(static_cast<const char*>(data), size_t(n))});
            file.offset += static_cast<size_t>(n);
        }
        return n;
    }
    static int Fsync(int fd) {
        const int result = SystemFileCalls().fsync(fd);
        if (result == 0) {
            const OpenFile& file = s_self->m_open[fd];
            s_self->m_ops.push_back(
                {file.folder ? DiskOp::SyncFolder : DiskOp::SyncFile, file.path, "", 0, ""});
        }
        return result;
    }
    static int Close(int fd) {
        s_self->m_open.erase(fd);
        return SystemFileCalls().close(fd);
    }
    static int Rename(const char* from, const char* to) {
        const int result = SystemFileCalls().rename(from, to);
        if (result == 0)
            s_self->m_ops.push_back({DiskOp::Rename, from, to, 0, ""});
        return result;
    }
    static int Unlink(const char* path) {
        const int result = SystemFileCalls().unlink(path);
        if (result == 0)
            s_self->m_ops.push_back({DiskOp::Unlink, path, "", 0, ""});
        return result;
    }

    static inline DiskRecorder* s_self = nullptr;
    DurableFileCalls m_calls{};
    const DurableFileCalls* m_before = nullptr;
    std::map<int, OpenFile> m_open;
    std::vector<DiskOp> m_ops;
};

// The record played back over a folder that was empty when the recording started.
class PowerLossReplay {
public:
    // The files (by path) a power cut after the first `count` operations leaves, the losses drawn
    // from `random`. With keepFileSyncs false the file syncs are left out, as by a writer that never
    // makes its data durable (for showing that the harness catches one).
    static std::map<std::string, std::string> AfterPowerCut(const std::vector<DiskOp>& ops, size_t count,
                                                            std::mt19937& random, bool keepFileSyncs = true) {
        PowerLossReplay disk;
        for (size_t i = 0; i < count && i < ops.size(); ++i)
            if (keepFileSyncs || ops[i].kind != DiskOp::SyncFile)
                disk.Apply(ops[i]);
        return disk.Cut(random);
    }

    // The content of `path` each time an fsync of its folder made a rename onto it durable: what each
    // completed save left, with the index of the operation after which it was durable.
    static std::vector<std::pair<size_t, std::string>> DurableVersions(const std::vector<DiskOp>& ops,
                                                                       const std::string& path) {
        PowerLossReplay disk;
        std::vector<std::pair<size_t, std::string>> versions;
        bool renamedOnto = false;
        for (size_t i = 0; i < ops.size(); ++i) {
            disk.Apply(ops[i]);
            if (ops[i].kind == DiskOp::Rename && ops[i].to == path)
                renamedOnto = true;
            if (ops[i].kind == DiskOp::SyncFolder && renamedOnto) {
                versions.emplace_back(i + 1, disk.m_files[disk.m_current.at(path)].current);
                renamedOnto = false;
            }
        }
        return versions;
    }

private:
    struct File {
        std::string durable, current;
        std::vector<std::pair<size_t, std::string>> pending; // writes since the last sync
    };
    struct FolderChange {
        DiskOp::Kind kind;
        std::string path, to;
        size_t file = 0;
    };

    void Apply(const DiskOp& op) {
        switch (op.kind) {
        case DiskOp::Create:
            m_files.push_back({});
            m_current[op.path] = m_files.size() - 1;
            m_pendingFolder.push_back({op.kind, op.path, "", m_files.size() - 1});
            break;
        case DiskOp::Write: {
            File& file = m_files[m_current.at(op.path)];
            Put(file.current, op.offset, op.bytes);
            file.pending.emplace_back(op.offset, op.bytes);
            break;
        }
        case DiskOp::SyncFile: {
            File& file = m_files[m_current.at(op.path)];
            file.durable = file.current;
            file.pending.clear();
            break;
        }
        case DiskOp::SyncFolder:
            m_durable = m_current;
            m_pendingFolder.clear();
            break;
        case DiskOp::Rename:
            m_current[op.to] = m_current.at(op.path);
            m_current.erase(op.path);
            m_pendingFolder.push_back({op.kind, op.path, op.to, 0});
            break;
        case DiskOp::Unlink:
            m_current.erase(op.path);
            m_pendingFolder.push_back({op.kind, op.path, "", 0});
            break;
        }
    }

    std::map<std::string, std::string> Cut(std::mt19937& random) {
        std::bernoulli_distribution half(0.5), third(1.0 / 3.0);
        std::map<std::string, size_t> folder = m_durable;
        for (const FolderChange& change : m_pendingFolder) {
            if (!half(random))
                continue; // lost
            if (change.kind == DiskOp::Create) {
                folder[change.path] = change.file;
            } else if (change.kind == DiskOp::Rename && folder.count(change.path)) {
                folder[change.to] = folder[change.path];
                folder.erase(change.path);
            } else if (change.kind == DiskOp::Unlink) {
                folder.erase(change.path);
            }
        }
        std::map<std::string, std::string> out;
        for (const auto& [path, index] : folder) {
            const File& file = m_files[index];
            std::string content = file.durable;
            std::vector<std::pair<size_t, std::string>> writes = file.pending;
            std::shuffle(writes.begin(), writes.end(), random); // reordered between syncs
            for (auto& [offset, bytes] : writes) {
                if (!half(random))
                    continue;      // lost
                if (third(random)) // torn: only a prefix reached the disk
                    bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(random));
                Put(content, offset, bytes);
            }
            out[path] = content;
        }
        return out;
    }

    static void Put(std::string& content, size_t offset, const std::string& bytes) {
        if (content.size() < offset + bytes.size())
            content.resize(offset + bytes.size(), '\0');
        content.replace(offset, bytes.size(), bytes);
    }

    std::vector<File> m_files;
    std::map<std::string, size_t> m_current, m_durable; // the folder: name -> file
    std::vector<FolderChange> m_pendingFolder;          // changes since the last folder sync
};

} // namespace reliability
