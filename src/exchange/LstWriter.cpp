// Writing a diagram as a text dataset (.lst): a title line, an empty line, the column header
// "  Name", then five lines for every stratum and for every member of an equal set, in
// node-list order. Every line ends with CR LF.
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "exchange/QN_Progress.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "resources/QN_ResourceIds.h"

namespace {

constexpr int kLabelColumns = 12;    // export labels are at most this long; comments start after
constexpr size_t kCommentLength = 40;

constexpr std::string_view kTitlePrefix = "               Stratigraphic Dataset ";
constexpr std::string_view kColumnHeader = "  Name";
constexpr std::string_view kAbove = "            above: ";
constexpr std::string_view kContemporary = "            contemporary with: ";
constexpr std::string_view kEqual = "            equal to: ";
constexpr std::string_view kBelow = "            below: ";
constexpr std::string_view kLineEnd = "\r\n";

// A list line: the prefix, then the items joined by ", ".
class ListLine
{
public:
    ListLine(std::string& line, std::string_view prefix) : m_line(line) { m_line.assign(prefix); }

    void Add(const std::string& item)
    {
        if (m_nItems++ > 0)
            m_line += ", ";
        m_line += item;
    }
    // The export labels of a stratum named in a list: an equal set gives one item per member
    // (none when it has no members).
    void AddStratum(const QNCStratum* pStratum)
    {
        const QNCComposite* pSet = DynamicDowncast<QNCComposite>(pStratum);
        if (!pSet || pSet->GetMemberCount() > 0)
            Add(pStratum->GetExportLabel(kLabelColumns, -1));
    }

private:
    std::string& m_line;
    int m_nItems = 0;
};

// The stratum or equal set of a node, or nullptr for a bend node.
QNCStratum* AsStratum(QNCObject* pNode) { return DynamicDowncast<QNCStratum>(pNode); }

// The number of entries a node writes: one for a stratum, one per member for an equal set.
int EntryCount(const QNCStratum* pStratum)
{
    const QNCComposite* pSet = DynamicDowncast<QNCComposite>(pStratum);
    return pSet ? pSet->GetMemberCount() : 1;
}

class LstWriter
{
public:
    LstWriter(std::ostream& out) : m_out(out) {}

    void Line(std::string_view text)
    {
        m_buffer.append(text);
        m_buffer.append(kLineEnd);
    }

    // Hands the buffered lines to the stream; a failing stream is a file error.
    void Flush()
    {
        if (!m_buffer.empty()) {
            m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
            m_buffer.clear();
        }
        if (!m_out)
            throw CFileException(CFileException::genericException, 0, std::string());
    }

private:
    std::ostream& m_out;
    std::string m_buffer;
};

}  // namespace

void CQuarnelDoc::WriteTextDataset(std::ostream& out, QN_Progress* pProgress)
{
    QN_Progress::Scope progress(pProgress, IDS_PROGRESS_EXPORT);  // "Exporting strata and relations:"
    LstWriter writer(out);

    std::string line(kTitlePrefix);
    line += GetTitle();
    writer.Line(line);
    writer.Line("");
    writer.Line(kColumnHeader);

    // Duplicate numbers: equal raw labels are numbered 0, 1, 2 ... in node-list order; the
    // number of each entry is left in its node's scratch array, where the export label
    // finds it.
    std::unordered_map<std::string, uint32_t> seen;
    auto number = [&seen](const std::string& label) -> uint32_t {
        auto [it, bNew] = seen.try_emplace(label, 1);
        return bNew ? 0 : it->second++;
    };
    uint64_t nTotal = 0;
    for (QNCObject* pNode : m_lstNodes) {
        QNCStratum* pStratum = AsStratum(pNode);
        if (!pStratum)
            continue;
        if (QNCComposite* pSet = DynamicDowncast<QNCComposite>(pStratum)) {
            pSet->m_aScratch.assign(pSet->m_aMemberLabels.size(), 0);
            for (size_t i = 0; i < pSet->m_aMemberLabels.size(); ++i)
                pSet->m_aScratch[i] = number(pSet->m_aMemberLabels[i]);
        } else {
            if (pStratum->m_aScratch.empty())
                pStratum->m_aScratch.resize(1);
            pStratum->m_aScratch[0] = number(pStratum->m_strLabel);
        }
        nTotal += EntryCount(pStratum);
    }

    uint64_t nWritten = 0;
    for (QNCObject* pNode : m_lstNodes) {
        QNCStratum* pStratum = AsStratum(pNode);
        if (!pStratum)
            continue;
        const bool bSet = DynamicDowncast<QNCComposite>(pStratum) != nullptr;
        const int nEntries = EntryCount(pStratum);
        for (int i = 0; i < nEntries; ++i) {
            // The label line: the export label, and the comment from column 13 when there is one.
            line = pStratum->GetExportLabel(kLabelColumns, i);
            std::string comment = pStratum->GetComment(i);
            if (!comment.empty()) {
                if (line.size() < static_cast<size_t>(kLabelColumns))
                    line.append(kLabelColumns - line.size(), ' ');
                comment.resize(std::min(comment.size(), kCommentLength));
                for (char& c : comment)
                    if (c == '\r' || c == '\n')
                        c = ' ';
                line += comment;
            }
            writer.Line(line);

            {
                ListLine above(line, kAbove);
                for (QNCRelation* pRelation : pStratum->m_aInRelations)
                    above.AddStratum(pRelation->m_pFrom);
            }
            writer.Line(line);
            {
                ListLine contemporary(line, kContemporary);
                if (pStratum->m_pConGroup)
                    for (QNCStratum* pMember : pStratum->m_pConGroup->m_lstMembers)
                        if (pMember != pStratum)
                            contemporary.AddStratum(pMember);
            }
            writer.Line(line);
            {
                ListLine equal(line, kEqual);
                if (bSet)
                    for (int j = 0; j < nEntries; ++j)
                        if (j != i)
                            equal.Add(pStratum->GetExportLabel(kLabelColumns, j));
            }
            writer.Line(line);
            {
                ListLine below(line, kBelow);
                for (QNCRelation* pRelation : pStratum->m_aOutRelations)
                    below.AddStratum(pRelation->m_pTo);
            }
            writer.Line(line);

            writer.Flush();
            progress.Set(++nWritten, nTotal);
        }
    }
    writer.Flush();

    for (QNCObject* pNode : m_lstNodes)
        if (QNCStratum* pStratum = AsStratum(pNode); pStratum && pStratum->m_aScratch.size() > 2)
            pStratum->m_aScratch.resize(2);
}
