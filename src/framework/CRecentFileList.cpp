/*
 * Keeps a bounded list of distinct paths with the newest in front, and copies it to and from
 * numbered profile entries. Add maintains order and length in memory; nothing reaches the profile
 * until WriteList is called.
 */
#include "framework/CRecentFileList.h"

#include <algorithm>

#include "model/QN_Profile.h"

namespace {

// Replaces the first %d alone: "File%d" with 3 gives "File3".
std::string EntryName(const std::string& format, int n)
{
    std::string name = format;
    auto at = name.find("%d");
    if (at != std::string::npos)
        name.replace(at, 2, std::to_string(n));
    return name;
}

}  // namespace

CRecentFileList::CRecentFileList(unsigned nStart, std::string section, std::string entryFormat, int nSize)
    : m_nStart(nStart), m_strSection(std::move(section)), m_strEntryFormat(std::move(entryFormat)),
      m_nSize(std::max(0, nSize))
{
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_nSize == 0)
        return;
    // Erasing first keeps paths unique: A, B, C plus C becomes C, A, B. The comparison is exact,
    // so case matters.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > static_cast<size_t>(m_nSize))
        m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_files.erase(m_files.begin() + nIndex);
}

std::string CRecentFileList::GetMenuText(int nIndex) const
{
    // Index 0 with the path a&b gives "&1 a&&b"; an index outside the list throws from at().
    std::string text = "&" + std::to_string(nIndex + 1) + " ";
    for (char c : (*this)[nIndex]) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

void CRecentFileList::ReadList(QN_Profile& profile)
{
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        std::string path = profile.GetProfileString(m_strSection, EntryName(m_strEntryFormat, i + 1));
        // Blank and repeated slots are skipped, so later entries move up.
        if (!path.empty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

void CRecentFileList::WriteList(QN_Profile& profile) const
{
    // Every slot is written, emptied ones as empty text, so a shorter list replaces a longer.
    for (int i = 0; i < m_nSize; ++i)
        profile.WriteProfileString(m_strSection, EntryName(m_strEntryFormat, i + 1),
                                   i < GetCount() ? m_files[static_cast<size_t>(i)] : std::string());
}
