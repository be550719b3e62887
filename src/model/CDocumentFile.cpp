// Reading and writing a document's file through the object archive.
//
// Open reads the whole file into memory, so that the reader can check every length against
// what the file holds. Save never writes the target in place: the document goes to a new
// file in the target's folder, which is flushed to the disk and then renamed over the target;
// when anything fails the temporary file is removed and the target stays as it was.
#include "model/CDocument.h"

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
#include "resources/QN_Strings.h"

namespace {

void ShowMessage(const std::string& text, unsigned helpId)
{
    QN_UI().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, helpId);
}

void ReportFileError(const CFileException& e) { ShowMessage(e.GetErrorMessage(), e.GetMessageId()); }

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        CFileException::ThrowOsError(errno, path);
    std::vector<uint8_t> data;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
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

// A new file beside the target, created exclusively with the usual permissions; failures are
// reported for the path the user gave.
int CreateTemporaryFile(const std::string& target, const std::string& path, std::string& tempPath)
{
    std::string::size_type slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device device;
    std::mt19937_64 random(device() ^ (uint64_t(::getpid()) << 32));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        static const char digits[] = "0123456789abcdef";
        uint64_t value = random();
        for (int i = 0; i < 16; ++i)
            suffix[i] = digits[(value >> (4 * i)) & 15];
        suffix[16] = 0;
        tempPath = folder + "." + name + "." + suffix + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            CFileException::ThrowOsError(errno, path);
    }
    CFileException::ThrowOsError(EEXIST, path);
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
        ShowMessage(QN_LoadString(61697), 61697);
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
        failure = 61697;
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
        fd = CreateTemporaryFile(target, path, tempPath);
        struct stat st{};
        if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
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
        int closeResult = ::close(fd);
        fd = -1;
        if (closeResult != 0)
            CFileException::ThrowOsError(errno, path);
        if (::rename(tempPath.c_str(), target.c_str()) != 0)
            CFileException::ThrowOsError(errno, path);
        tempPath.clear();

        // Make the rename itself durable.
        std::string::size_type slash = target.find_last_of('/');
        std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
        int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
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
