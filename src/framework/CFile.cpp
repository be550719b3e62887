/*
 * Wraps a POSIX file descriptor, with a second mode in which what is written goes to a temporary
 * file first. The calls run Open, then Read or Write, then Close or Abort, and m_fd is -1 while
 * nothing is open. Open reports a failure by returning false, whereas Read, Write and Close throw.
 * In the mirrored mode a non-empty m_strTempName marks a replacement still pending, and Close
 * carries it out.
 */
#include "framework/CFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/CArchive.h"
#include "model/QN_FileWrite.h"

namespace {

bool Fail(CFileException* pError, int err, const std::string& name)
{
    if (pError)
        *pError = CFileException(CFileException::OsErrorToCause(err), err, name);
    return false;
}

}  // namespace

CFile::~CFile()
{
    // An error of this close is lost, as a destructor must not throw; a caller that has to know
    // calls Close first.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFile::Open(const std::string& fileName, unsigned nOpenFlags, CFileException* pError)
{
    m_strFileName = fileName;
    int flags = O_CLOEXEC;
    // modeRead is 0 and cannot be tested as a bit, so reading is what remains when neither write
    // flag is set.
    if (nOpenFlags & modeReadWrite)
        flags |= O_RDWR;
    else if (nOpenFlags & modeWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT | O_TRUNC;
    m_fd = ::open(fileName.c_str(), flags, 0666);
    if (m_fd < 0)
        return Fail(pError, errno, fileName);
    return true;
}

void CFile::Write(const void* pData, size_t nCount)
{
    if (int err = QN_WriteAll(m_fd, pData, nCount); err != 0)
        CFileException::ThrowOsError(err, m_strFileName);
}

size_t CFile::Read(void* pBuffer, size_t nCount)
{
    while (true) {
        ssize_t n = ::read(m_fd, pBuffer, nCount);
        // This may be fewer bytes than asked for, and 0 at the end of the file; only an
        // interrupted call is repeated.
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            CFileException::ThrowOsError(errno, m_strFileName);
    }
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    // Cleared before closing: if the next step throws, the destructor must not close a number that
    // may belong to another file by then.
    m_fd = -1;
    if (::close(fd) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CMirrorFile::~CMirrorFile()
{
    // Never closed: the target stays as it was.
    if (!m_strTempName.empty())
        Abort();
}

bool CMirrorFile::Open(const std::string& fileName, unsigned nOpenFlags, CFileException* pError)
{
    // Without modeCreate the old content is needed, so the file is opened in place and
    // m_strTempName stays empty.
    if (!(nOpenFlags & modeCreate) || !(nOpenFlags & (modeWrite | modeReadWrite)))
        return CFile::Open(fileName, nOpenFlags, pError);
    m_strFileName = fileName;

    // Write beside the file a link leads to (made when it is not there yet), and keep the
    // link; links that lead round in a circle name no file to write.
    m_strTarget = QN_FollowLinks(fileName);
    if (m_strTarget.empty())
        return Fail(pError, EACCES, fileName);

    mode_t mode;
    struct stat st;
    if (::stat(m_strTarget.c_str(), &st) == 0) {
        // The rename would replace a file the user may not write, or one nobody may write (the
        // read-only file, which stays read-only for the administrator too): refuse it.
        if (::access(m_strTarget.c_str(), W_OK) != 0)
            return Fail(pError, errno, fileName);
        if ((st.st_mode & 0222) == 0)
            return Fail(pError, EACCES, fileName);
        if (!S_ISREG(st.st_mode))
            return Fail(pError, EISDIR, fileName);
        mode = st.st_mode & 07777;
    } else {
        if (errno != ENOENT)
            return Fail(pError, errno, fileName);
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string folder = ".";
    if (auto slash = m_strTarget.find_last_of('/'); slash != std::string::npos)
        folder = slash == 0 ? "/" : m_strTarget.substr(0, slash);
    std::string templ = folder + "/.quarnel-XXXXXX";
    // mkostemp creates the file with mode 0600, hence the fchmod that follows.
    m_fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (m_fd < 0)
        return Fail(pError, errno, fileName);
    ::fchmod(m_fd, mode);
    m_strTempName = templ;
    return true;
}

void CMirrorFile::Close()
{
    if (m_strTempName.empty()) {
        CFile::Close();
        return;
    }
    int fd = m_fd;
    m_fd = -1;
    int err = 0;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file. The first error is the one reported.
    if (::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(m_strTempName.c_str(), m_strTarget.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(m_strTempName.c_str());
        m_strTempName.clear();
        CFileException::ThrowOsError(err, m_strFileName);
    }
    m_strTempName.clear();
}

void CMirrorFile::Abort()
{
    CFile::Abort();
    if (!m_strTempName.empty()) {
        ::unlink(m_strTempName.c_str());
        m_strTempName.clear();
    }
}
