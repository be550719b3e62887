// CRecentFileList: the most recently opened or saved diagram files, newest first, kept in the
// settings store under "Recent File List" as File1, File2, ... and shown in the File menu.
// Standard C++ only.
#pragma once

#include <string>
#include <vector>

class QN_Profile;

class CRecentFileList
{
public:
    CRecentFileList(unsigned nStart, std::string section, std::string entryFormat, int nSize);

    int GetSize() const { return m_nSize; }
    // The entries, newest first (at most GetSize()).
    const std::vector<std::string>& GetList() const { return m_files; }
    const std::string& operator[](int nIndex) const { return m_files.at(static_cast<size_t>(nIndex)); }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    // The path becomes the newest entry (moved up when it is already listed).
    void Add(const std::string& path);
    void Remove(int nIndex);
    // The command id of entry nIndex.
    unsigned GetCommandId(int nIndex) const { return m_nStart + static_cast<unsigned>(nIndex); }
    // The menu text of an entry: "&1 " and the path, each & of the path doubled.
    std::string GetMenuText(int nIndex) const;

    void ReadList(QN_Profile& profile);
    void WriteList(QN_Profile& profile) const;

private:
    unsigned m_nStart;
    std::string m_strSection;
    std::string m_strEntryFormat;  // "File%d"
    int m_nSize;
    std::vector<std::string> m_files;
};
