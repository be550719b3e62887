/*
 * Gives the benchmarks and bench commands their timing, memory figures, JSON output and console
 * message boxes. To measure the peak of one step, call ResetPeakMemory, run the step, then call
 * RecentPeakMemoryBytes, which reads /proc and falls back on getrusage. JsonLine appends to one
 * string, with a comma flag and a nesting depth shared by its methods. ConsoleUserInterface
 * installs itself for its lifetime, then puts the previous interface back.
 */
#include "BenchSupport.h"

#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "model/CQuarnelDoc.h"

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

uint64_t PeakMemoryBytes()
{
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in units of 1024 bytes; if getrusage fails, the zeroed struct gives
    // 0.
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024u;
}

bool ResetPeakMemory()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool bWritten = std::fputs("5", f) >= 0;
    // fputs may only fill the buffer, so a write the kernel refuses can first show up in fclose.
    return std::fclose(f) == 0 && bWritten;
}

namespace {

// A field of /proc/self/status in bytes, or 0 when the system has none.
uint64_t StatusBytes(const char* field)
{
    const size_t n = std::strlen(field);
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0) {
                unsigned long long kb = 0;
                // The field name includes its colon and %llu skips the blanks after it: "VmRSS:
                // 1234 kB" gives 1234 * 1024 = 1263616.
                const bool bRead = std::sscanf(line + n, "%llu", &kb) == 1;
                std::fclose(f);
                return bRead ? kb * 1024u : 0;
            }
        std::fclose(f);
    }
    return 0;
}

}  // namespace

uint64_t RecentPeakMemoryBytes()
{
    // The high-water mark of the resident set, which the reset starts over.
    const uint64_t n = StatusBytes("VmHWM:");
    return n ? n : PeakMemoryBytes();
}

uint64_t ResidentMemoryBytes()
{
    return StatusBytes("VmRSS:");
}

void JsonLine::Key(const char* key)
{
    if (!m_first)
        m_text += ", ";
    m_first = false;
    m_text += '"';
    m_text += key;
    m_text += "\": ";
}

JsonLine& JsonLine::Add(const char* key, int64_t value)
{
    Key(key);
    m_text += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::Add(const char* key, double value)
{
    Key(key);
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    m_text.append(buffer, result.ptr);
    return *this;
}

JsonLine& JsonLine::Add(const char* key, const std::string& value)
{
    Key(key);
    m_text += '"';
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            m_text += '\\';
            m_text += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            m_text += buffer;
        } else {
            m_text += static_cast<char>(c);
        }
    }
    m_text += '"';
    return *this;
}

JsonLine& JsonLine::Begin(const char* key)
{
    Key(key);
    m_text += '{';
    ++m_depth;
    m_first = true;
    return *this;
}

JsonLine& JsonLine::End()
{
    // The outermost brace is left to Text, so a surplus End changes nothing.
    if (m_depth > 1) {
        m_text += '}';
        --m_depth;
        // After an empty nested object the flag would still be set and the next member would lack
        // its comma.
        m_first = false;
    }
    return *this;
}

std::string JsonLine::Text() const
{
    // Closes a copy, so members can still be added afterwards.
    std::string text = m_text;
    text.append(static_cast<size_t>(m_depth), '}');
    return text;
}

void AddDiagramCounts(JsonLine& json, const CQuarnelDoc& doc)
{
    int64_t strata = 0, sets = 0, dummies = 0;
    for (const QNCObject* p : doc.m_lstNodes) {
        if (p->IsKindOf(RUNTIME_CLASS(QNCComposite)))
            ++sets;
        else if (p->IsKindOf(RUNTIME_CLASS(QNCStratum)))
            ++strata;
        else
            ++dummies;
    }
    json.Add("strata", strata)
        .Add("equal_sets", sets)
        .Add("dummies", dummies)
        .Add("relations", static_cast<int64_t>(doc.m_lstRelations.size()))
        .Add("subrelations", static_cast<int64_t>(doc.m_lstSubRelations.size()))
        .Add("groups", static_cast<int64_t>(doc.m_lstConGroups.size()))
        .Add("width", static_cast<int64_t>(doc.m_nWidth))
        .Add("levels", static_cast<int64_t>(doc.m_nLevels));
}

// Nested instances must be destroyed in reverse order of creation, or the wrong interface is put
// back.
ConsoleUserInterface::ConsoleUserInterface() : m_pPrevious(QN_SetUI(this)) {}

ConsoleUserInterface::~ConsoleUserInterface() { QN_SetUI(m_pPrevious); }

int ConsoleUserInterface::MessageBox(const std::string& text, unsigned style, unsigned)
{
    ++m_nBoxes;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // The low four bits hold the button set, without the icon: 0x34 gives 4, MB_YESNO. Yes/no
    // questions get No, the rest OK.
    switch (style & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    default:
        return IDOK;
    }
}

int ConsoleUserInterface::ShowErrorInfo(CQuarnelDoc& doc)
{
    // Going through MessageBox counts the error in m_nBoxes; with no pending error nothing is
    // printed.
    if (QN_Error* pError = doc.PeekError())
        MessageBox(pError->m_strMessage, MB_OK, 0);
    return IDOK;
}
