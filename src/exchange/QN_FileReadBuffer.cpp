/*
 * Serves an input stream from a POSIX file descriptor through one fixed buffer. Open leaves the
 * get area empty, so the first character asked for goes through underflow, which refills the whole
 * buffer. The descriptor's own offset thus runs ahead of what the reader has consumed, and seekoff
 * corrects for that. Abort is the common clean-up of Open and the destructor, and m_fd is -1
 * whenever nothing is open.
 */
#include "exchange/QN_FileReadBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/CArchive.h"

QN_FileReadBuffer::~QN_FileReadBuffer() { Abort(); }

void QN_FileReadBuffer::Open(const std::string& path)
{
    Abort();
    m_strPath = path;
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        CFileException::ThrowOsError(errno, path);
    struct stat st{};
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        Abort();
        CFileException::ThrowOsError(EISDIR, path);  // a folder is no dataset, even an empty one
    }
    // If fstat failed, st is still all zeros, so the length is 0 as for a pipe or device; reading
    // works regardless.
    m_nLength = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

void QN_FileReadBuffer::Close()
{
    if (m_fd < 0)
        return;
    // The members are reset before the call, so that a throw leaves the object closed and the
    // destructor does not close the descriptor again.
    const int fd = m_fd;
    m_fd = -1;
    setg(nullptr, nullptr, nullptr);
    if (::close(fd) != 0)
        CFileException::ThrowOsError(errno, m_strPath);
}

void QN_FileReadBuffer::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    setg(nullptr, nullptr, nullptr);
}

QN_FileReadBuffer::int_type QN_FileReadBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (m_fd < 0)
        return traits_type::eof();
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0) {
            // A signal that arrives before any data was read is no error, so the read is repeated.
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strPath);
        }
        if (n == 0)
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

QN_FileReadBuffer::pos_type QN_FileReadBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                       std::ios_base::openmode which)
{
    if (m_fd < 0 || !(which & std::ios_base::in))
        return pos_type(off_type(-1));
    // For a relative seek the unread bytes are subtracted: after reading 65536 bytes and consuming
    // 100, buffered is 65436, and an offset of 0 moves the descriptor back to 100, the reader's
    // position.
    const off_type buffered = egptr() - gptr();
    off_t result;
    if (dir == std::ios_base::cur) {
        result = ::lseek(m_fd, static_cast<off_t>(off - buffered), SEEK_CUR);
    } else {
        result = ::lseek(m_fd, static_cast<off_t>(off), dir == std::ios_base::end ? SEEK_END : SEEK_SET);
    }
    if (result < 0)
        return pos_type(off_type(-1));
    // Dropped only after lseek succeeded, so a failed seek keeps the buffered bytes. Even a mere
    // position query empties the buffer.
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
    return pos_type(off_type(result));
}

QN_FileReadBuffer::pos_type QN_FileReadBuffer::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}
