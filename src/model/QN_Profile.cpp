#include "model/QN_Profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "model/QN_FieldCodes.h"
#include "model/QN_FileWrite.h"
#include "model/QN_Trim.h"

// ---------------------------------------------------------------------------------------------
// The in-memory store

namespace {

// An entry's name and value are trimmed of spaces and tabs only.
constexpr std::string_view kBlanks = " \t";

bool IsBlank(char c) { return QN_IsBlank(c, kBlanks); }

std::string_view Trim(std::string_view s) { return QN_Trim(s, kBlanks); }

// Accepts the whole text or nothing: "12abc", "" and a number too large for int are refused, and
// out is then left untouched.
bool ParseInt(std::string_view s, int& out)
{
    s = Trim(s);
    // std::from_chars takes a minus sign but no plus, so one plus is removed by hand; the next
    // test refuses "+" alone and "++5".
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return false;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = value;
    return true;
}

// The key of a name in the indexes: names are compared without regard to case.
std::string Folded(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = QN_UpperCase1252(c);
    return key;
}

}  // namespace

bool QN_MemoryProfile::IsValidSectionName(const std::string& section)
{
    // Only a line break is refused, since it would cut the header line in two. A ']' is allowed
    // because the parser looks for the last one on the line.
    return section.find_first_of("\r\n") == std::string::npos;
}

bool QN_MemoryProfile::IsValidEntryName(const std::string& entry)
{
    // Each refusal mirrors a step of ParseInto: it splits at the first '=', trims blanks around
    // the name, and takes a line starting with '[', ';' or '#' for a header or a comment. The test
    // for an empty name comes first because front() and back() need a character.
    return !entry.empty() && entry.find_first_of("=\r\n") == std::string::npos && !IsBlank(entry.front()) &&
           !IsBlank(entry.back()) && entry.front() != '[' && entry.front() != ';' && entry.front() != '#';
}

// The pointer leads into a vector, so it holds only until the next write, which may move the
// entries.
const QN_MemoryProfile::Entry* QN_MemoryProfile::Find(const std::string& section, const std::string& entry) const
{
    auto s = m_sectionIndex.find(Folded(section));
    if (s == m_sectionIndex.end())
        return nullptr;
    // The position found for the section serves both m_entryIndex and m_sections, which grow
    // together; positions stay valid because sections and entries are only appended.
    const NameIndex& entries = m_entryIndex[s->second];
    auto e = entries.find(Folded(entry));
    return e == entries.end() ? nullptr : &m_sections[s->second].entries[e->second];
}

int QN_MemoryProfile::GetProfileInt(const std::string& section, const std::string& entry, int nDefault)
{
    const Entry* e = Find(section, entry);
    int value = nDefault;
    return e && ParseInt(e->value, value) ? value : nDefault;
}

std::string QN_MemoryProfile::GetProfileString(const std::string& section, const std::string& entry,
                                               const std::string& strDefault)
{
    const Entry* e = Find(section, entry);
    return e ? e->value : strDefault;
}

bool QN_MemoryProfile::WriteProfileInt(const std::string& section, const std::string& entry, int nValue)
{
    return WriteProfileString(section, entry, std::to_string(nValue));
}

bool QN_MemoryProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value)
{
    // Checked before the index is touched, so a refused name leaves no empty section behind and
    // does not set m_bDirty.
    if (!IsValidSectionName(section) || !IsValidEntryName(entry))
        return false;
    // The current size is the position the section will get if it is new; for a known name
    // try_emplace keeps the old position and newSection is false.
    auto [s, newSection] = m_sectionIndex.try_emplace(Folded(section), m_sections.size());
    if (newSection) {
        m_sections.push_back(Section{section, {}});
        m_entryIndex.emplace_back();
    }
    // Taken only after the push_back above, which may move the sections and would leave an earlier
    // reference dangling.
    Section& target = m_sections[s->second];
    auto [e, newEntry] = m_entryIndex[s->second].try_emplace(Folded(entry), target.entries.size());
    // Set even when the new value equals the old one, so such a write also makes the next Flush
    // rewrite the file.
    m_bDirty = true;
    if (newEntry)
        target.entries.push_back(Entry{entry, value});
    else
        target.entries[e->second].value = value;
    return true;
}

bool QN_MemoryProfile::HasValue(const std::string& section, const std::string& entry) const
{
    return Find(section, entry) != nullptr;
}

size_t QN_MemoryProfile::ValueCount() const
{
    size_t n = 0;
    for (const Section& s : m_sections)
        n += s.entries.size();
    return n;
}

// ---------------------------------------------------------------------------------------------
// The INI-file store

namespace {

// A settings file larger than this is no file of ours: it is treated as damaged.
constexpr off_t MaxFileSize = 4 * 1024 * 1024;

const char HexDigits[] = "0123456789ABCDEF";

std::string Escape(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Made unsigned so that bytes from 0x80 up do not turn negative in the range test and the
        // shift: 0xE9 gives digits 14 and 9, written as \xE9.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += HexDigits[c >> 4];
                out += HexDigits[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes Escape; an escape it does not know is kept as it stands.
std::string Unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied like any other
        // character.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char n = s[i + 1];
        if (n == '\\' || n == 'n' || n == 'r' || n == 't') {
            out += n == '\\' ? '\\' : n == 'n' ? '\n' : n == 'r' ? '\r' : '\t';
            ++i;
        } else if (n == 'x' && i + 3 < s.size() && HexValue(s[i + 2]) >= 0 && HexValue(s[i + 3]) >= 0) {
            // Both digits must lie inside the text: "\x41" gives 4 * 16 + 1 = 65, 'A', while "\x4"
            // falls through to the branch below.
            out += static_cast<char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
            i += 3;
        } else {
            // Copies the backslash alone; the character after it is handled in the next round, so
            // "\q" comes out as "\q".
            out += s[i];
        }
    }
    return out;
}

// Reads the file; 0, or why it was not read (errno; ENOENT: there is no file).
int ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    // Not blocking: a FIFO put in the file's place must not stop the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int error = 0;
    // The checks use the open descriptor, not the path, so they apply to the very file that is
    // read below.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (st.st_size > MaxFileSize)
        error = EFBIG;
    char buffer[65536];
    while (error == 0) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else if (text.append(buffer, static_cast<size_t>(n)).size() > static_cast<size_t>(MaxFileSize))
            error = EFBIG;
    }
    ::close(fd);
    if (error != 0)
        text.clear();
    return error;
}

}  // namespace

QN_IniProfile::QN_IniProfile(std::string path) : m_path(std::move(path))
{
    if (m_path.empty())
        return;
    std::string text;
    int error = ReadWholeFile(m_path, text);
    // A missing file leaves m_nKeepFileError at 0, so Flush may create it; any other error bars
    // Flush from writing for the life of the store.
    if (error == 0)
        ParseInto(text, *this);
    else if (error != ENOENT)
        m_nKeepFileError = error;
    // ParseInto stores through WriteProfileString, which sets the flag; without this reset, merely
    // reading the file would cause it to be rewritten.
    m_bDirty = false;
}

// The result is dropped here, so a caller that must know whether the values reached the disk calls
// Flush first.
QN_IniProfile::~QN_IniProfile() { Flush(); }

std::string QN_IniProfile::DefaultPath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = home && home[0] == '/' ? home : "";
        if (homeDir.empty()) {
            struct passwd pw {};
            struct passwd* result = nullptr;
            char buffer[4096];
            // getpwuid_r also returns 0 when the user has no entry, so result must be tested too.
            // The strings of pw lie in buffer, hence the copy into homeDir.
            if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && pw.pw_dir &&
                pw.pw_dir[0] == '/')
                homeDir = pw.pw_dir;
        }
        if (homeDir.empty())
            return std::string();
        base = homeDir + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/Varnix/Varnix.conf";
}

std::string QN_IniProfile::Format(const std::vector<Section>& sections)
{
    std::string out;
    for (const Section& s : sections) {
        if (!out.empty())
            out += '\n';
        out += '[';
        out += s.name;
        out += "]\n";
        for (const Entry& e : s.entries) {
            out += e.name;
            out += '=';
            out += Escape(e.value);
            out += '\n';
        }
    }
    return out;
}

std::vector<QN_MemoryProfile::Section> QN_IniProfile::Parse(const std::string& text)
{
    // Going through a store merges repeated names: "A=1" followed by "a=2" in one section gives a
    // single entry A with value 2.
    QN_MemoryProfile store;
    ParseInto(text, store);
    return store.Sections();
}

void QN_IniProfile::ParseInto(const std::string& text, QN_MemoryProfile& store)
{
    std::string_view rest(text);
    // A UTF-8 byte order mark would otherwise hide the '[' of a header on the first line.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    bool inSection = false;
    std::string section;
    while (!rest.empty()) {
        size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
            continue;
        if (trimmed.front() == '[') {
            // A header without its closing bracket leaves the lines below it outside any section.
            size_t close = trimmed.find_last_of(']');
            inSection = close != std::string_view::npos;
            // For "[a]b]" close is 4, and the three characters from position 1 give "a]b". Blanks
            // inside the brackets stay part of the name.
            if (inSection)
                section.assign(trimmed.substr(1, close - 1));
            continue;
        }
        // Searched in line, not in trimmed, so that trailing blanks of the value survive. The
        // first '=' separates: "a=b=c" is name "a" with value "b=c".
        size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos)
            continue;
        // Names are trimmed, values taken exactly (leading blanks belong to the value).
        std::string name(Trim(line.substr(0, eq)));
        // An invalid name, as in "=5", is refused by the store and the line is thereby skipped. A
        // section comes into being only with its first accepted value, so a header alone creates
        // none.
        store.WriteProfileString(section, name, Unescape(line.substr(eq + 1)));
    }
}

bool QN_IniProfile::Flush()
{
    if (!m_bDirty)
        return true;
    if (m_path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (m_nKeepFileError != 0) {
        errno = m_nKeepFileError;
        return false;
    }
    // The links are resolved first because rename would replace a link itself, not the file it
    // leads to.
    const std::string target = QN_FollowLinks(m_path);
    if (target.empty())
        return false;
    size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash);
    if (!QN_MakeFolders(folder))
        return false;

    // Placed beside the target because rename works only within one file system. mkostemp
    // overwrites the X characters in place, so temp then holds the real name.
    std::string temp = target + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = Format(m_sections);
    int savedErrno = QN_WriteAll(fd, text.data(), text.size());
    // The contents must be on disk before the rename, or a crash could leave the settings name on
    // an incomplete file.
    if (savedErrno == 0 && ::fsync(fd) != 0)
        savedErrno = errno;
    bool ok = savedErrno == 0;
    // The descriptor is closed on failure too, but an earlier error is kept as the one to report.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // Restored because unlink may have changed errno.
        errno = savedErrno;
        return false;
    }
    QN_SyncFolder(folder);
    // Cleared only after the rename has succeeded, so after a failure the next Flush tries again.
    m_bDirty = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The program's store

namespace {

QN_MemoryProfile& StandIn()
{
    // Made on first use, so it is available even to code running before main. Its values stay here
    // when another store is installed.
    static QN_MemoryProfile store;
    return store;
}

QN_Profile* g_pProfile = nullptr;

}  // namespace

QN_Profile& QN_AppProfile() { return g_pProfile ? *g_pProfile : StandIn(); }

QN_Profile* QN_SetAppProfile(QN_Profile* pProfile)
{
    QN_Profile* previous = g_pProfile;
    g_pProfile = pProfile;
    return previous;
}
