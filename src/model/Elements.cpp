// Construction and the label, comment and width operations of the diagram elements.
#include "model/Elements.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

// Builds the diagram elements, hands out their ids and keeps a box's width in step with its
// labels. The schema numbers registered here match the newest case each body in
// ElementSerialize.cpp reads, so a changed record layout needs both altered together. A plain
// stratum ignores the index arguments. An equal set uses them to pick a member, keeping labels and
// comments in parallel arrays. Export names take their duplicate numbers from m_aScratch, which
// has to be filled beforehand.
IMPLEMENT_SERIAL(QNCObject, CObject, 1)
IMPLEMENT_SERIAL(QNCDummy, QNCObject, 1)
IMPLEMENT_SERIAL(QNCStratum, QNCObject, 1)
IMPLEMENT_SERIAL(QNCComposite, QNCStratum, 1)
IMPLEMENT_SERIAL(QNCRelation, CObject, 1)
IMPLEMENT_SERIAL(QNCSubRelation, CObject, 2)
IMPLEMENT_SERIAL(QNCConRelation, CObject, 2)

// The element pool hands out 8-byte aligned memory.
static_assert(alignof(QNCStratum) <= 8 && alignof(QNCComposite) <= 8 && alignof(QNCDummy) <= 8 &&
              alignof(QNCRelation) <= 8 && alignof(QNCSubRelation) <= 8 && alignof(QNCConRelation) <= 8);

// A diagram holds millions of bend nodes and segments: no field of theirs is padded, and a
// field added to them shows here (a bend node takes 56 bytes, a segment 72 with its list links).
static_assert(sizeof(QNCObject) == sizeof(void*) + sizeof(QN_ElementId) + 3 * sizeof(int32_t) + sizeof(float) +
                                       sizeof(QN_ListPos<QNNodePos>));
static_assert(sizeof(QNCDummy) == sizeof(QNCObject) + sizeof(QN_RefArray<QNCSubRelation*>));
// The two 4-byte fields at the end share one 8-byte slot, so adding a single 4-byte field would
// grow every segment by 8 bytes on a 64-bit build.
static_assert(sizeof(QNCSubRelation) == sizeof(void*) + sizeof(QN_ElementId) + 2 * sizeof(QNCObject*) +
                                            sizeof(QN_RefArray<QNCRelation*>) + sizeof(QN_SubRelationHook) +
                                            sizeof(int32_t) + sizeof(uint32_t));

uint64_t QN_ElementId::Next()
{
    // Counting starts at 1, so 0 is not handed out as an id; the atomic increment gives concurrent
    // callers different values.
    static std::atomic<uint64_t> next{1};
    return next++;
}

// ----- QNCObject -----

QNCObject::QNCObject() : m_nLevel(0), m_nPosition(0), m_nFlags(0), m_fAngle(0.0f) {}

QNCObject::QNCObject(int32_t nLevel, int32_t nPosition)
    : m_nLevel(nLevel), m_nPosition(nPosition), m_nFlags(QN_NODE_FLAGS_AT_PLACE), m_fAngle(0.0f)
{
}

// ----- QNCStratum -----

QNCStratum::QNCStratum() : m_nWidth(0), m_nRoundX(20), m_nRoundY(20), m_pConGroup(nullptr) {}

QNCStratum::QNCStratum(int32_t nLevel, int32_t nPosition)
    : QNCObject(nLevel, nPosition), m_nRoundX(20), m_nRoundY(20), m_pConGroup(nullptr)
{
    // The literal stands in when the string table has no entry, so a new stratum still gets a
    // label.
    m_strLabel = QN_HasString(IDS_DEFAULT_STRATUM_LABEL) ? QN_LoadString(IDS_DEFAULT_STRATUM_LABEL) : std::string("stratum");
    m_strComment = m_strLabel;
    m_nWidth = static_cast<int32_t>(m_strLabel.size()) + 4;
}

std::string QNCStratum::GetLabel(int) const { return m_strLabel; }

int QNCStratum::SetLabel(const std::string& text, int)
{
    m_strLabel = text;
    // The width is the byte length plus 4, so "pit" gives 7. The oldest-schema reader derives it
    // the same way.
    m_nWidth = static_cast<int32_t>(text.size()) + 4;
    return 0;
}

std::string QNCStratum::GetComment(int) const { return m_strComment; }

void QNCStratum::SetComment(const std::string& text, int) { m_strComment = text; }

// Only -1 means unlimited; other negative limits count as 0. With label "big pit", duplicate 12
// and limit 6, the suffix "_12" leaves three bytes for the base, giving "big_12".
std::string QNCStratum::MakeExportLabel(const std::string& label, uint32_t nDuplicate, int nMaxLength)
{
    std::string base = label;
    for (char& c : base)
        if (c == ' ')
            c = '_';
    std::string suffix = nDuplicate ? "_" + std::to_string(nDuplicate) : std::string();
    if (nMaxLength == -1)
        return base + suffix;
    if (nMaxLength < 0)
        nMaxLength = 0;
    size_t m = static_cast<size_t>(nMaxLength);
    if (suffix.size() < m)
        return base.substr(0, m - suffix.size()) + suffix;
    // With no room for any of the base, the end of the suffix is kept, since its last digits tell
    // duplicates apart: "_12" at limit 2 becomes "12".
    return suffix.substr(suffix.size() - m);
}

std::string QNCStratum::GetExportLabel(int nMaxLength, int) const
{
    uint32_t n = m_aScratch.empty() ? 0 : m_aScratch[0];
    return MakeExportLabel(m_strLabel, n, nMaxLength);
}

// ----- QNCComposite -----

QNCComposite::QNCComposite(int32_t nLevel, int32_t nPosition) : QNCStratum(nLevel, nPosition)
{
    // The base constructor has filled in the default label and comment; a set keeps its texts per
    // member, so both are emptied and the width restarts at that of an empty label.
    m_strLabel.clear();
    m_strComment.clear();
    m_nWidth = 4;
}

namespace {

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

std::string QNCComposite::GetLabel(int nIndex) const
{
    if (nIndex < 0)
        return Join(m_aMemberLabels, "=");
    return nIndex < GetMemberCount() ? m_aMemberLabels[nIndex] : std::string();
}

namespace {

// Widths are summed in 64 bits and clamped here, so an extreme sum saturates instead of wrapping.
int32_t ToWidth(int64_t nWidth) { return static_cast<int32_t>(std::clamp<int64_t>(nWidth, INT32_MIN, INT32_MAX)); }

}  // namespace

int64_t QNCComposite::GetLabelsWidth() const
{
    int64_t nWidth = 2;
    for (const std::string& label : m_aMemberLabels)
        nWidth += static_cast<int64_t>(label.size()) + 2;
    return nWidth;
}

// Needs a valid index and the old label still in place. For labels "ab" and "cde" the labels'
// width is 11; a stored width of 5 is first raised to 11, and relabelling "cde" to "x" then gives
// 9.
int64_t QNCComposite::WidthAfterRelabel(int nIndex, size_t nLength) const
{
    return std::max<int64_t>(m_nWidth, GetLabelsWidth()) + static_cast<int64_t>(nLength) -
           static_cast<int64_t>(m_aMemberLabels[nIndex].size());
}

int64_t QNCComposite::WidthAfterRemove(int nIndex) const
{
    return std::max<int64_t>(m_nWidth, GetLabelsWidth()) - static_cast<int64_t>(m_aMemberLabels[nIndex].size()) - 2;
}

int64_t QNCComposite::WidthAfterAppend(size_t nLength) const
{
    return std::max<int64_t>(m_nWidth, GetLabelsWidth()) + static_cast<int64_t>(nLength) + 2;
}

// An index that names no member, including the default -1, appends a new one, and the return value
// tells the caller where the text went.
int QNCComposite::SetLabel(const std::string& text, int nIndex)
{
    if (nIndex >= 0 && nIndex < GetMemberCount()) {
        // Must come before the assignment, because the calculation subtracts the old label's
        // length.
        m_nWidth = ToWidth(WidthAfterRelabel(nIndex, text.size()));
        m_aMemberLabels[nIndex] = text;
        return nIndex;
    }
    m_nWidth = ToWidth(WidthAfterAppend(text.size()));
    m_aMemberLabels.push_back(text);
    m_aMemberComments.emplace_back();
    return GetMemberCount() - 1;
}

std::string QNCComposite::GetComment(int nIndex) const
{
    if (nIndex < 0)
        return Join(m_aMemberComments, "=");
    // Checked against the comments' own size, as the file stores labels and comments as two
    // separately counted arrays.
    return nIndex < static_cast<int>(m_aMemberComments.size()) ? m_aMemberComments[nIndex] : std::string();
}

void QNCComposite::SetComment(const std::string& text, int nIndex)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_aMemberComments.size()))
        m_aMemberComments[nIndex] = text;
}

std::string QNCComposite::GetExportLabel(int nMaxLength, int nIndex) const
{
    // The length limit applies to each member's name, not to the joined list.
    auto one = [&](int i) {
        uint32_t n = static_cast<size_t>(i) < m_aScratch.size() ? m_aScratch[i] : 0;
        return MakeExportLabel(m_aMemberLabels[i], n, nMaxLength);
    };
    if (nIndex == -1) {
        std::string out;
        for (int i = 0; i < GetMemberCount(); ++i) {
            // Tests the text so far rather than the index, so empty names at the front add no
            // separator.
            if (!out.empty())
                out += ", ";
            out += one(i);
        }
        return out;
    }
    return nIndex >= 0 && nIndex < GetMemberCount() ? one(nIndex) : std::string();
}

bool QNCComposite::RemoveMember(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetMemberCount())
        return false;
    // Computed before the erase, while the label being removed can still be measured.
    m_nWidth = ToWidth(WidthAfterRemove(nIndex));
    m_aMemberLabels.erase(m_aMemberLabels.begin() + nIndex);
    if (nIndex < static_cast<int>(m_aMemberComments.size()))
        m_aMemberComments.erase(m_aMemberComments.begin() + nIndex);
    return true;
}

// ----- QNCSubRelation -----

bool QNCSubRelation::GetEndPoints(QN_LevelPoint& upper, QN_LevelPoint& lower) const
{
    // Ends are taken at the middle of the box, rounded down: position 10 and width 7 give 13. A
    // bend node has width 0 and yields its own position. Both ends must be set.
    auto point = [](const QNCObject* p) {
        return QN_LevelPoint{p->m_nLevel, p->m_nPosition + p->GetWidth() / 2};
    };
    QN_LevelPoint a = point(m_pEndA);
    QN_LevelPoint b = point(m_pEndB);
    // The smaller level number is the upper one; on equal levels end A counts as upper.
    if (b.level < a.level) {
        upper = b;
        lower = a;
    } else {
        upper = a;
        lower = b;
    }
    return true;
}
