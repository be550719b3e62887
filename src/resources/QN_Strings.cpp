/*
 * Finds texts by id and fills in their numbered inserts. The loading functions all rest on one
 * binary search, so they depend on the table's order. A missing id is no error: it yields an empty
 * text or the caller's fallback.
 */
#include "resources/QN_Strings.h"

#include <algorithm>
#include <vector>

#include "resources/QN_StringTable.h"

namespace {

const QN_StringEntry* Find(unsigned id)
{
    const QN_StringEntry* begin = QN_StringTable;
    const QN_StringEntry* end = QN_StringTable + QN_StringTableSize;
    const QN_StringEntry* it =
        std::lower_bound(begin, end, id, [](const QN_StringEntry& e, unsigned key) { return e.id < key; });
    // The search stops at the first id not below the wanted one, so 40001 lands on 40002 and the
    // comparison must reject it.
    return it != end && it->id == id ? it : nullptr;
}

}  // namespace

std::string QN_LoadString(unsigned id)
{
    const QN_StringEntry* e = Find(id);
    return e ? std::string(e->text) : std::string();
}

bool QN_HasString(unsigned id) { return Find(id) != nullptr; }

std::string QN_LoadStringOr(unsigned id, std::string_view fallback)
{
    const QN_StringEntry* e = Find(id);
    // Tests the entry, not its text, so an entry with an empty text would still win over the
    // fallback.
    return e ? std::string(e->text) : std::string(fallback);
}

std::string QN_CommandPrompt(unsigned commandId)
{
    const std::string text = QN_LoadString(commandId);
    return text.substr(0, text.find('\n'));
}

std::string QN_CommandTip(unsigned commandId)
{
    const std::string text = QN_LoadString(commandId);
    const size_t lf = text.find('\n');
    return lf == std::string::npos ? std::string() : text.substr(lf + 1);
}

std::string QN_FormatMessage(std::string_view templ, const std::string* inserts, int count)
{
    std::string out;
    out.reserve(templ.size() + 32);
    for (size_t i = 0; i < templ.size(); ++i) {
        char c = templ[i];
        // Only one digit is read: "%12" becomes insert 1 followed by "2". Inserted text is not
        // scanned again, so a "%2" inside an insert stays as it is.
        if (c == '%' && i + 1 < templ.size() && templ[i + 1] >= '1' && templ[i + 1] <= '9') {
            int n = templ[i + 1] - '1';
            if (n < count)
                out += inserts[n];
            else
                out += '?';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string QN_FormatMessage(std::string_view templ, std::initializer_list<std::string_view> inserts)
{
    std::vector<std::string> v(inserts.begin(), inserts.end());
    return QN_FormatMessage(templ, v.data(), static_cast<int>(v.size()));
}

std::string QN_FormatString(unsigned id, std::initializer_list<std::string_view> inserts)
{
    return QN_FormatMessage(QN_LoadString(id), inserts);
}
