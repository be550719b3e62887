// Reading and writing a document's file through the object archive.
//
// Open reads the whole file into memory, so that the reader can check every length against
// what the file holds; only regular files are read. Save refuses a target the user may not
// write. Otherwise the document goes to a new file in the target's folder, which is flushed
// to the disk and then renamed over the target; when anything fails the temporary file is
// removed and the target stays as it was. Only where the folder cannot take a new file but
// the target may be written is the target written in place, with its room reserved first.
// A successful save removes the temporary files that killed saves of the target left.
#include "model/CDocument.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "model/CArchive.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

void ShowMessage(const std::string& text, unsigned helpId)
{
    QN_UI().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, helpId);
}

void ReportFileError(const CFileException& e) { ShowMessage(e.GetErrorMessage(), e.GetMessageId()); }

std::vector<uint8_t> ReadWholeFile(const std::string& path)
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
    std::vector<uint8_t> data;
    if (st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            CFileException::ThrowOsError(err, path);
        }
        if (n == 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

// Writes an archive's bytes to an open file.
class FileSink final : public CArchiveSink
{
public:
    FileSink(int fd, const std::string& path) : m_fd(fd), m_path(path) {}
    void Write(const uint8_t* pData, size_t nBytes) override
    {
        while (nBytes > 0) {
            ssize_t n = ::write(m_fd, pData, nBytes);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                CFileException::ThrowOsError(errno, m_path);
            }
            pData += n;
            nBytes -= static_cast<size_t>(n);
        }
    }

private:
    int m_fd;
    const std::string& m_path;
};

// The file a save replaces: a symbolic link is followed, so that the link stays.
std::string ResolveTarget(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string result = real;
    std::free(real);
    return result;
}

void SplitPath(const std::string& target, std::string& folder, std::string& name)
{
    std::string::size_type slash = target.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    name = slash == std::string::npos ? target : target.substr(slash + 1);
}

constexpr size_t kTempDigits = 16;

// A new file beside the target, ".NAME.<16 hex digits>.tmp", created exclusively with the
// usual permissions; -1 with the cause in err when the folder takes none.
int CreateTemporaryFile(const std::string& target, std::string& tempPath, int& err)
{
    std::string folder, name;
    SplitPath(target, folder, name);
    std::random_device device;
    std::mt19937_64 random(device() ^ (uint64_t(::getpid()) << 32));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[kTempDigits + 1];
        static const char digits[] = "0123456789abcdef";
        uint64_t value = random();
        for (size_t i = 0; i < kTempDigits; ++i)
            suffix[i] = digits[(value >> (4 * i)) & 15];
        suffix[kTempDigits] = 0;
        tempPath = folder + "." + name + "." + suffix + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

// Whether an entry of the target's folder is a temporary file of a save of that target.
bool IsTemporaryOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    if (entry.size() != prefix.size() + kTempDigits + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + kTempDigits; ++i)
        if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'a' && entry[i] <= 'f')))
            return false;
    return true;
}

// Removes the regular files a killed save of the target left beside it.
void RemoveStaleTemporaries(const std::string& target)
{
    std::string folder, name;
    SplitPath(target, folder, name);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (IsTemporaryOf(entry->d_name, name))
            stale.push_back(folder + entry->d_name);
    ::closedir(dir);
    for (const std::string& file : stale) {
        struct stat st{};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(file.c_str());
    }
}

void WriteAll(int fd, const uint8_t* pData, size_t nBytes, const std::string& path)
{
    FileSink(fd, path).Write(pData, nBytes);
}

}  // namespace

bool CDocument::OnOpenDocument(const std::string& path)
{
    std::vector<uint8_t> data;
    try {
        data = ReadWholeFile(path);
    } catch (const CFileException& e) {
        ReportFileError(e);
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessage(QN_LoadString(IDS_FAILED_TO_OPEN_DOC), IDS_FAILED_TO_OPEN_DOC);
        return false;
    }

    DeleteContents();
    SetModifiedFlag(true);
    unsigned failure = 0;
    try {
        CArchive ar(data.data(), data.size(), this);
        ar.SetFileName(path);
        Serialize(ar);
    } catch (const CArchiveException&) {
        failure = 61728;
    } catch (const CFileException& e) {
        DeleteContents();
        ReportFileError(e);
        return false;
    } catch (const std::exception&) {
        failure = IDS_FAILED_TO_OPEN_DOC;
    }
    if (failure) {
        DeleteContents();
        ShowMessage(QN_LoadString(failure), failure);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    std::string target = ResolveTarget(path);
    std::string tempPath;
    int fd = -1;
    unsigned failure = 0;
    try {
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
            // document is made first and the room for it reserved, so that a failure while
            // making it or a full disk leaves the target as it was.
            std::vector<uint8_t> data;
            {
                CArchive ar(&data, this);
                ar.SetFileName(path);
                Serialize(ar);
            }
            fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                CFileException::ThrowOsError(errno, path);
            const int reserved = data.empty() ? 0 : ::posix_fallocate(fd, 0, static_cast<off_t>(data.size()));
            if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
                CFileException::ThrowOsError(reserved, path);
            WriteAll(fd, data.data(), data.size(), path);
            if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0 || ::fsync(fd) != 0)
                CFileException::ThrowOsError(errno, path);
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
        }
        int closeResult = ::close(fd);
        fd = -1;
        if (closeResult != 0)
            CFileException::ThrowOsError(errno, path);
        if (!tempPath.empty()) {
            if (::rename(tempPath.c_str(), target.c_str()) != 0)
                CFileException::ThrowOsError(errno, path);
            tempPath.clear();

            // Make the rename itself durable.
            std::string folder, name;
            SplitPath(target, folder, name);
            int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd >= 0) {
                ::fsync(dirFd);
                ::close(dirFd);
            }
        }
        RemoveStaleTemporaries(target);
    } catch (const CFileException& e) {
        if (fd >= 0)
            ::close(fd);
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        ReportFileError(e);
        return false;
    } catch (const std::exception&) {
        failure = 61698;
    }
    if (failure) {
        if (fd >= 0)
            ::close(fd);
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        ShowMessage(QN_LoadString(failure), failure);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}
