// CFile and CMirrorFile: files the export writes. A CFile opens a file for reading or
// writing; a CMirrorFile opened for writing writes to a temporary file beside the target
// (same folder, so the final rename stays on one file system) and replaces the target only
// when it is closed, so a failure or an abort leaves the target as it was. A target that
// exists but may not be written (or that nobody may write: a read-only file) is refused
// (access denied) rather than replaced behind the user's back, as renaming alone would. Failures are CFileException (model/CArchive.h). Standard C++ and POSIX only.
#pragma once

#include <cstddef>
#include <string>

class CFileException;

class CFile
{
public:
    enum OpenFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
    };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False with the cause in *pError (when given).
    virtual bool Open(const std::string& fileName, unsigned nOpenFlags, CFileException* pError = nullptr);
    // Throw CFileException on failure.
    virtual void Write(const void* pData, size_t nCount);
    virtual size_t Read(void* pBuffer, size_t nCount);
    virtual void Close();
    // Closes without reporting anything (and, for a mirror file, without touching the target).
    virtual void Abort();

    const std::string& GetFilePath() const { return m_strFileName; }
    bool IsOpen() const { return m_fd >= 0; }

protected:
    int m_fd = -1;
    std::string m_strFileName;
};

class CMirrorFile : public CFile
{
public:
    ~CMirrorFile() override;
    bool Open(const std::string& fileName, unsigned nOpenFlags, CFileException* pError = nullptr) override;
    // Flushes the temporary file to disk and renames it over the target.
    void Close() override;
    void Abort() override;

private:
    std::string m_strTempName;  // empty when the file is written in place (reading)
    std::string m_strTarget;    // the file the temporary one replaces (links resolved)
};
