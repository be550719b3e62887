// Reading and writing a document's file through the object archive.
//
// Open reads the whole file into memory, so that the reader can check every length against
// what the file holds; only regular files are read. Save refuses a target the user may not
// write. Otherwise the document goes to a new file in the target's folder, which is flushed
// to the disk and then renamed over the target; when anything fails the temporary file is
// removed and the target stays as it was. A symbolic link stays: the file it leads to is
// written (made, when it is not there yet). Only where the folder cannot take a new file but
// the target may be written is the target written in place, its old bytes kept in a copy of
// the user's own until the new ones are on disk. A successful save removes the temporary files
// that killed saves of the target left, and no other save's.
#include "model/CDocument.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "model/CArchive.h"
#include "model/QN_FileWrite.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

void ShowMessage(const std::string& text, unsigned helpId)
{
    QN_UI().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, helpId);
}

void ReportFileError(const CFileException& e) { ShowMessage(e.GetErrorMessage(), e.GetMessageId()); }

// The bytes of a file read whole, in memory mapped for them: read() fills it straight from the
// file, with no copy between and no fault for each page of it.
class FileBytes
{
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { Free(); }

    const uint8_t* data() const { return m_pData; }
    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }

    // Room for n bytes in all, keeping those read; std::bad_alloc when there is none.
    void Reserve(size_t n)
    {
        if (n <= m_nCapacity)
            return;
        // Every page is filled at once: the mapping brings them in with it rather than one
        // fault each.
        void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        if (m_nSize)
            std::memcpy(p, m_pData, m_nSize);
        Free();
        m_pData = static_cast<uint8_t*>(p);
        m_nCapacity = n;
    }
    // Reads what the file gives into the room left; the number of bytes read, 0 at the end
    // of the file, or -1 with errno.
    ssize_t ReadFrom(int fd)
    {
        const size_t room = std::min<size_t>(m_nCapacity - m_nSize, size_t(1) << 30);
        const ssize_t n = ::read(fd, m_pData + m_nSize, room);
        if (n > 0)
            m_nSize += static_cast<size_t>(n);
        return n;
    }
    bool Full() const { return m_nSize == m_nCapacity; }
    void Append(const uint8_t* p, size_t n)
    {
        if (m_nCapacity - m_nSize < n)
            Reserve(std::max(m_nCapacity * 2, m_nSize + n + kStep));
        std::memcpy(m_pData + m_nSize, p, n);
        m_nSize += n;
    }

private:
    static constexpr size_t kStep = size_t(1) << 16;

    void Free()
    {
        if (m_pData)
            ::munmap(m_pData, m_nCapacity);
        m_pData = nullptr;
        m_nCapacity = 0;
    }

    uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;
    size_t m_nCapacity = 0;
};

void ReadWholeFile(const std::string& path, FileBytes& data)
{
    // Opened without waiting (a FIFO would wait for a writer), then refused unless it is a
    // regular file: a folder, a device or a FIFO is no diagram.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        CFileException::ThrowOsError(errno, path);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        CFileException::ThrowOsError(err, path);
    }
    try {
        // The size the file had when opened; a file that grows meanwhile is read to its end.
        if (st.st_size > 0)
            data.Reserve(static_cast<size_t>(st.st_size));
        for (;;) {
            ssize_t n = 0;
            if (!data.Full()) {
                n = data.ReadFrom(fd);
            } else {
                uint8_t more[1 << 12];
                n = ::read(fd, more, sizeof more);
                if (n > 0)
                    data.Append(more, static_cast<size_t>(n));
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                CFileException::ThrowOsError(errno, path);
            }
            if (n == 0)
                break;
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// Writes an archive's bytes to an open file.
class FileSink final : public CArchiveSink
{
public:
    FileSink(int fd, const std::string& path) : m_fd(fd), m_path(path) {}
    void Write(const uint8_t* pData, size_t nBytes) override
    {
        if (int err = QN_WriteAll(m_fd, pData, nBytes); err != 0)
            CFileException::ThrowOsError(err, m_path);
    }

private:
    int m_fd;
    const std::string& m_path;
};

constexpr size_t kRandomDigits = 16;

// 16 lower-case hex digits of a random number (drawn afresh each time, so that processes made
// by fork draw different ones).
std::string RandomHex()
{
    std::random_device device;
    std::mt19937_64 random((uint64_t(device()) << 32) ^ device() ^ (uint64_t(::getpid()) << 16));
    static const char digits[] = "0123456789abcdef";
    uint64_t value = random();
    std::string out(kRandomDigits, '0');
    for (size_t i = 0; i < kRandomDigits; ++i)
        out[i] = digits[(value >> (4 * i)) & 15];
    return out;
}

bool IsHexRun(const std::string& s, size_t pos, size_t n)
{
    if (s.size() < pos + n)
        return false;
    for (size_t i = pos; i < pos + n; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f')))
            return false;
    return true;
}

// Takes the lock of an open file without waiting; EWOULDBLOCK when another holds it.
int TryLock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// ----- temporary files beside the target -----
//
// A save writes ".NAME.<16 hex digits>.tmp" beside the target and holds the file's lock from
// just after making it until it has been renamed over the target. So a temporary file whose
// lock anyone can take belongs to no running save: its save was killed (the lock went with its
// process). Those are removed after a successful save; a file whose lock is held, or whose
// lock cannot be asked for (a file system without locks), is left alone.

// A new locked file beside the target, created exclusively with the usual permissions; -1
// with the cause in err when the folder takes none.
int CreateTemporaryFile(const std::string& target, std::string& tempPath, int& err)
{
    const std::string folder = QN_FolderOf(target);
    const std::string name = QN_NameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/." + name + "." + RandomHex() + ".tmp";
        int fd = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            err = errno;
            return -1;
        }
        // Between making the file and locking it, another save's clean-up may have taken the
        // lock (it then removes the file) or done so already: make another.
        struct stat st {};
        if (TryLock(fd) == EWOULDBLOCK || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    err = EEXIST;
    return -1;
}

// Whether an entry of the target's folder is a temporary file of a save of that target.
bool IsTemporaryOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    return entry.size() == prefix.size() + kRandomDigits + suffix.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
           entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           IsHexRun(entry, prefix.size(), kRandomDigits);
}

// Removes the temporary files that killed saves of the target left beside it.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = QN_FolderOf(target);
    const std::string name = QN_NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryOf(entry->d_name, name))
            candidates.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    for (const std::string& file : candidates) {
        int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        // Removed only while its lock is ours, and only if the name still is that file.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && TryLock(fd) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    }
}

// ----- kept copies of files written in place -----
//
// Before a save writes a file in place, the file's old bytes go to a copy in a folder of the
// user's own, synced to disk before the file is cut, and removed once the new bytes are synced.
// The copy is named "<key>-<16 random hex digits>-NAME", <key> being 16 hex digits of a hash
// of the file's full path, so that an open of the file that fails finds it and names it.
// The folder is the program's state folder ($XDG_STATE_HOME/Varnix, by default
// ~/.local/state/Varnix), or, where that takes no file, the private folder "quarnel-UID" of
// the temporary folder ($TMPDIR or /tmp).

std::string FullPathOf(const std::string& path)
{
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        return result;
    }
    return path;
}

std::string KeyOf(const std::string& fullPath)
{
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : fullPath)
        hash = (hash ^ c) * 1099511628211ull;
    static const char digits[] = "0123456789abcdef";
    std::string out(kRandomDigits, '0');
    for (size_t i = 0; i < kRandomDigits; ++i)
        out[i] = digits[(hash >> (60 - 4 * i)) & 15];
    return out;
}

std::string AbsoluteFolderFromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return std::string();
    std::string folder = value;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string StateFolder()
{
    std::string base = AbsoluteFolderFromEnvironment("XDG_STATE_HOME");
    if (base.empty()) {
        std::string home = AbsoluteFolderFromEnvironment("HOME");
        if (home.empty())
            return std::string();
        base = home + "/.local/state";
    }
    return base + "/Varnix";
}

std::string PrivateTemporaryFolder()
{
    std::string base = AbsoluteFolderFromEnvironment("TMPDIR");
    return (base.empty() ? std::string("/tmp") : base) + "/quarnel-" + std::to_string(::getuid());
}

// The folders a kept copy may be in, made (when asked) where missing. The private temporary
// folder is used only when it is a folder of the user's own that nobody else may write.
std::vector<std::string> KeptCopyFolders(bool bMake)
{
    std::vector<std::string> folders;
    if (std::string state = StateFolder(); !state.empty() && (!bMake || QN_MakeFolders(state)))
        folders.push_back(state);
    std::string temp = PrivateTemporaryFolder();
    if (bMake)
        ::mkdir(temp.c_str(), 0700);
    struct stat st {};
    if (::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        folders.push_back(temp);
    return folders;
}

// Whether a folder entry is a kept copy for the key (or, with bPartial, one still being written).
bool IsKeptCopyOf(const std::string& entry, const std::string& key, bool bPartial)
{
    const size_t start = bPartial ? 1 : 0;
    if (bPartial && (entry.empty() || entry[0] != '.'))
        return false;
    return entry.size() > start + 2 * kRandomDigits + 2 && entry.compare(start, key.size(), key) == 0 &&
           entry[start + kRandomDigits] == '-' && IsHexRun(entry, start + kRandomDigits + 1, kRandomDigits) &&
           entry[start + 2 * kRandomDigits + 1] == '-';
}

// Writes the bytes, synced, to a new file "<prefix>-<16 random hex digits>-NAME" in the first
// folder of the user's own that takes one; its path, or empty with the cause in err. The file
// is written under a hidden name and given its own once it is whole.
std::string WritePrivateFile(const std::string& prefix, std::string name, const std::vector<uint8_t>& bytes, int& err)
{
    if (name.size() > 200)
        name.erase(0, name.size() - 200);  // the end of the name, with its extension
    err = EACCES;  // no folder of the user's own takes a file
    for (const std::string& folder : KeptCopyFolders(true)) {
        std::string partial, kept;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const std::string entry = prefix + "-" + RandomHex() + "-" + name;
            partial = folder + "/." + entry;
            kept = folder + "/" + entry;
            fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            err = errno;
            continue;
        }
        err = QN_WriteAll(fd, bytes.data(), bytes.size());
        if (err == 0 && ::fsync(fd) != 0)
            err = errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err == 0 && ::rename(partial.c_str(), kept.c_str()) != 0)
            err = errno;
        if (err == 0) {
            QN_SyncFolder(folder);
            return kept;
        }
        ::unlink(partial.c_str());
    }
    return std::string();
}

// Keeps the bytes in a new copy for the file; its path, or empty with the cause in err.
std::string MakeKeptCopy(const std::string& fullPath, const std::vector<uint8_t>& bytes, int& err)
{
    return WritePrivateFile(KeyOf(fullPath), QN_NameOf(fullPath), bytes, err);
}

// Removes every kept copy of the file (also those that killed saves left).
void RemoveKeptCopies(const std::string& fullPath)
{
    const std::string key = KeyOf(fullPath);
    for (const std::string& folder : KeptCopyFolders(false)) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        std::vector<std::string> found;
        while (const dirent* entry = ::readdir(dir))
            if (IsKeptCopyOf(entry->d_name, key, false) || IsKeptCopyOf(entry->d_name, key, true))
                found.push_back(folder + "/" + entry->d_name);
        ::closedir(dir);
        for (const std::string& file : found)
            ::unlink(file.c_str());
        if (!found.empty())
            QN_SyncFolder(folder);
    }
}

// The newest kept copy of the file, or empty; its size in *pSize.
std::string FindKeptCopy(const std::string& path, off_t* pSize = nullptr)
{
    const std::string key = KeyOf(FullPathOf(path));
    std::string newest;
    struct timespec newestTime {};
    for (const std::string& folder : KeptCopyFolders(false)) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            if (!IsKeptCopyOf(entry->d_name, key, false))
                continue;
            const std::string file = folder + "/" + entry->d_name;
            struct stat st {};
            if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (newest.empty() || st.st_mtim.tv_sec > newestTime.tv_sec ||
                (st.st_mtim.tv_sec == newestTime.tv_sec && st.st_mtim.tv_nsec > newestTime.tv_nsec)) {
                newest = file;
                newestTime = st.st_mtim;
                if (pSize)
                    *pSize = st.st_size;
            }
        }
        ::closedir(dir);
    }
    return newest;
}

// After a save that replaced the target whole: copies that killed saves in place of it kept
// are of no use any more. Removed only while no save in place of the new file runs (its lock
// is free).
void RemoveKeptCopiesOfWholeFile(const std::string& target)
{
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (TryLock(fd) == 0)
        RemoveKeptCopies(FullPathOf(target));
    ::close(fd);
}

// Reads an open file from its start without moving its offset.
int ReadFromStart(int fd, std::vector<uint8_t>& out)
{
    out.clear();
    uint8_t buffer[1 << 16];
    for (off_t offset = 0;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        out.insert(out.end(), buffer, buffer + n);
        offset += n;
    }
}

// Replaces the whole content of an open file, synced; 0 or the errno of the failure.
int ReplaceContent(int fd, const std::vector<uint8_t>& bytes)
{
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (int err = QN_WriteAll(fd, bytes.data(), bytes.size()); err != 0)
        return err;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes the document over the target, where no new file can be made beside it. One such save
// of a file at a time (the second waits for the file's lock, up to 10 seconds). The old bytes
// are kept first (see above); a failure after the target was cut puts them back. A save stopped
// at any moment thus leaves the old diagram in the target or in its kept copy: a target cut
// short never opens (it is refused, or, with no bytes at all, refused because a kept copy is
// there).
void WriteInPlace(const std::string& target, const std::vector<uint8_t>& data, const std::string& path)
{
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        CFileException::ThrowOsError(errno, path);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Another save in place of the file is given a while to finish; a lock that stays taken
    // longer is reported rather than waited for without end.
    for (int waited = 0; TryLock(fd) == EWOULDBLOCK; waited += 10) {
        if (waited >= 10000)
            CFileException::ThrowOsError(EDEADLK, path);
        ::usleep(10000);
    }
    std::vector<uint8_t> old;
    if (int err = ReadFromStart(fd, old); err != 0)
        CFileException::ThrowOsError(err, path);
    const std::string fullPath = FullPathOf(target);
    int err = 0;
    const std::string kept = MakeKeptCopy(fullPath, old, err);
    if (kept.empty())
        CFileException::ThrowOsError(err, path);
    auto removeKept = [&kept] {
        ::unlink(kept.c_str());
        QN_SyncFolder(QN_FolderOf(kept));
    };

    err = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    if (err != 0) {
        removeKept();
        CFileException::ThrowOsError(err, path);
    }
    // The room for the new bytes, reserved where the file system can: a full disk then fails
    // here, before anything was written.
    if (!data.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        err = errno;
    if (err == 0)
        err = QN_WriteAll(fd, data.data(), data.size());
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err != 0) {
        // The old bytes go back; their copy stays unless they are on disk again.
        if (ReplaceContent(fd, old) == 0)
            removeKept();
        CFileException::ThrowOsError(err, path);
    }
    // The target holds the new diagram: no copy of an older one is needed any more, neither
    // this one nor those of saves that were killed.
    RemoveKeptCopies(fullPath);
}

}  // namespace

std::string QN_WriteRecoveryFile(const std::string& name, const std::vector<uint8_t>& bytes, int& err)
{
    // "recovered" is no key of a kept copy (those are hex digits): no save removes the file.
    return WritePrivateFile("recovered", name, bytes, err);
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    FileBytes data;
    try {
        ReadWholeFile(path, data);
    } catch (const CFileException& e) {
        ReportFileError(e);
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessage(QN_LoadString(IDS_FAILED_MEMORY_ALLOC), IDS_FAILED_MEMORY_ALLOC);
        return false;
    }

    // An empty file is a new diagram, unless a save in place of it was stopped right after it
    // cut the file: the old diagram is then in its kept copy.
    std::string kept;
    off_t keptSize = 0;
    unsigned failure = 0;
    if (data.empty() && !(kept = FindKeptCopy(path, &keptSize)).empty() && keptSize > 0)
        failure = IDS_UNEXPECTED_FILE_FORMAT;

    DeleteContents();
    SetModifiedFlag(true);
    if (!failure) {
        try {
            CArchive ar(data.data(), data.size(), this);
            ar.SetFileName(path);
            Serialize(ar);
        } catch (const CArchiveException&) {
            failure = IDS_UNEXPECTED_FILE_FORMAT;
            kept = FindKeptCopy(path);
        } catch (const CFileException& e) {
            DeleteContents();
            ReportFileError(e);
            return false;
        } catch (const std::bad_alloc&) {
            failure = IDS_FAILED_MEMORY_ALLOC;
        } catch (const std::exception&) {
            failure = IDS_FAILED_TO_OPEN_DOC;
        }
    }
    if (failure) {
        DeleteContents();
        std::string text = QN_LoadString(failure);
        if (failure == IDS_UNEXPECTED_FILE_FORMAT && !kept.empty())
            text += "\n" + QN_FormatString(IDS_KEPT_COPY, {kept});
        ShowMessage(text, failure);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    std::string tempPath;
    int fd = -1;
    unsigned failure = 0;
    try {
        const std::string target = QN_FollowLinks(path);
        // Links that lead round in a circle name no file to write.
        if (target.empty())
            CFileException::ThrowOsError(EACCES, path);
        struct stat st{};
        const bool exists = ::stat(target.c_str(), &st) == 0;
        // A file the user may not write is not replaced either.
        if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            CFileException::ThrowOsError(errno, path);

        int err = 0;
        fd = CreateTemporaryFile(target, tempPath, err);
        if (fd < 0) {
            tempPath.clear();
            if (!exists || !S_ISREG(st.st_mode) || (err != EACCES && err != EPERM))
                CFileException::ThrowOsError(err, path);
            // The folder takes no new file, the target may be written: in place. The
            // document is made first, so that a failure while making it leaves the target as
            // it was.
            std::vector<uint8_t> data;
            {
                CArchive ar(&data, this);
                ar.SetFileName(path);
                Serialize(ar);
            }
            WriteInPlace(target, data, path);
        } else {
            if (exists && S_ISREG(st.st_mode))
                ::fchmod(fd, st.st_mode & 07777);  // the replacement keeps the target's permissions

            FileSink sink(fd, path);
            {
                CArchive ar(sink, this);
                ar.SetFileName(path);
                Serialize(ar);
                ar.Flush();
            }
            if (::fsync(fd) != 0)
                CFileException::ThrowOsError(errno, path);
            // Renamed while its lock is held, so that no other save takes it for a left-over.
            if (::rename(tempPath.c_str(), target.c_str()) != 0)
                CFileException::ThrowOsError(errno, path);
            tempPath.clear();
            ::close(fd);
            fd = -1;
            QN_SyncFolder(QN_FolderOf(target));
            RemoveStaleTemporaries(target);
            RemoveKeptCopiesOfWholeFile(target);
        }
    } catch (const CFileException& e) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        if (fd >= 0)
            ::close(fd);
        ReportFileError(e);
        return false;
    } catch (const std::exception&) {
        failure = 61698;
    }
    if (failure) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        if (fd >= 0)
            ::close(fd);
        ShowMessage(QN_LoadString(failure), failure);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}
