// The settings store: integer and text values by section and value name, looked up without
// regard to case. The core reads and writes its settings only through QN_Profile; the program
// installs an INI-file store at start-up, tests use the in-memory store (or point
// XDG_CONFIG_HOME at a temporary folder).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class QN_Profile
{
public:
    virtual ~QN_Profile() = default;

    // The value as an integer; nDefault when it is missing or is not a decimal integer.
    virtual int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) = 0;
    // The value as text (an integer value as its decimal text); strDefault when it is missing.
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& strDefault = std::string()) = 0;
    // Store a value, replacing one of the same name; false when it cannot be stored.
    virtual bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) = 0;
};

// A store held in memory. Sections and values keep the spelling of their first write and the
// order in which they were first written; an index of the names (folded to one case) finds a
// value in constant time, so that reading a file of many values takes time linear in its size. Names that the settings file could not hold are
// refused by every store alike: an empty value name, one containing '=', a line break, or
// leading or trailing blanks, one beginning with '[', ';' or '#', and a section name
// containing a line break.
class QN_MemoryProfile : public QN_Profile
{
public:
    struct Entry
    {
        std::string name;
        std::string value;
    };
    struct Section
    {
        std::string name;
        std::vector<Entry> entries;
    };

    int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& strDefault = std::string()) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;

    bool HasValue(const std::string& section, const std::string& entry) const;
    // The number of values in all sections.
    size_t ValueCount() const;
    const std::vector<Section>& Sections() const { return m_sections; }

    static bool IsValidSectionName(const std::string& section);
    static bool IsValidEntryName(const std::string& entry);

protected:
    const Entry* Find(const std::string& section, const std::string& entry) const;

    std::vector<Section> m_sections;
    bool m_bDirty = false;  // a value was written since the last Flush

private:
    using NameIndex = std::unordered_map<std::string, size_t>;  // folded name -> position
    NameIndex m_sectionIndex;
    std::vector<NameIndex> m_entryIndex;  // one per section, in the order of m_sections
};

// The program's store: an INI file, by default $XDG_CONFIG_HOME/Varnix/Varnix.conf
// (~/.config/Varnix/Varnix.conf when XDG_CONFIG_HOME is unset or not an absolute path).
//
//   [Section name]
//   value name=value
//
// Section and value names are written as they are. Values are escaped so that any text
// survives: backslash, control characters and bytes 0x80-0xFF are written as \\, \n, \r, \t
// or \xHH. The file is read once, when the store is made; a missing, unreadable or damaged file
// gives an empty store (every setting at its default), and lines that cannot be understood are
// skipped.
//
// Writes change the values in memory; Flush (and the destructor) writes the whole file when
// something changed, through a temporary file in the same folder that is flushed to disk and
// renamed over the old one, so the file is never left half written. The folders are made
// when missing. A settings file that is a symbolic link stays one: the file it leads to is
// written. A file that is there but could not be read (too large to be ours, unreadable, not
// a regular file) is never written over: the values of the run then stay in memory.
class QN_IniProfile : public QN_MemoryProfile
{
public:
    // Opens the store at the path (an empty path: a store that keeps its values in memory only).
    explicit QN_IniProfile(std::string path = DefaultPath());
    ~QN_IniProfile() override;
    QN_IniProfile(const QN_IniProfile&) = delete;
    QN_IniProfile& operator=(const QN_IniProfile&) = delete;

    // The program's settings file, or an empty text when no home folder can be found.
    static std::string DefaultPath();

    const std::string& GetPath() const { return m_path; }
    // Why the file that is there could not be read (an errno value: EFBIG too large, EISDIR or
    // EINVAL no regular file, EACCES unreadable), so that nothing of this run will be written
    // to it; 0 when it was read or is missing.
    int GetReadError() const { return m_nKeepFileError; }
    // Writes the file when a value changed since the last successful Flush; false (errno set)
    // when it could not be written, the old file then being left as it was.
    bool Flush();

    // The file's text for the values held, and the values of a file's text.
    static std::string Format(const std::vector<Section>& sections);
    static std::vector<Section> Parse(const std::string& text);

private:
    // Puts the values of a file's text into the store.
    static void ParseInto(const std::string& text, QN_MemoryProfile& store);

    std::string m_path;
    int m_nKeepFileError = 0;  // why the file that is there must be left alone (errno), or 0
};

// The program's settings store (never null: an in-memory store stands in until one is installed).
QN_Profile& QN_AppProfile();
// Installs pProfile (nullptr restores the in-memory stand-in); returns the previous one.
QN_Profile* QN_SetAppProfile(QN_Profile* pProfile);
