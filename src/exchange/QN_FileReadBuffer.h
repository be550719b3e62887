// QN_FileReadBuffer: a stream buffer that reads a file through the operating system, for the
// import. Unlike the standard file buffer it does not take a read error for the end of the
// file: a failing read throws CFileException with the cause, so a damaged medium is reported
// instead of importing a truncated dataset. Standard C++ and POSIX only.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

class QN_FileReadBuffer : public std::streambuf
{
public:
    QN_FileReadBuffer() = default;
    ~QN_FileReadBuffer() override;
    QN_FileReadBuffer(const QN_FileReadBuffer&) = delete;
    QN_FileReadBuffer& operator=(const QN_FileReadBuffer&) = delete;

    // Opens the file for reading; throws CFileException on failure.
    void Open(const std::string& path);
    // The file's length in bytes when it was opened (0 for what is not a regular file).
    uint64_t GetLength() const { return m_nLength; }
    // Closes the file; a failure to close throws CFileException.
    void Close();
    // Closes the file without reporting anything.
    void Abort();

protected:
    int_type underflow() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    int m_fd = -1;
    std::string m_strPath;
    uint64_t m_nLength = 0;
    std::vector<char> m_buffer = std::vector<char>(64 * 1024);
};
