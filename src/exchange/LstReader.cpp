// Reading a text dataset (.lst) into an empty document.
//
// Phase 1 reads the lines: every stratum line makes a stratum, placed side by side with the
// others on level 1; the list lines under it collect pending later-than relations (from
// "below:") and contemporary groups and equal sets (from "contemporary with:" and
// "equal to:"). Phase 2 makes the relations, then the contemporary groups, then the equal
// sets through CreateRelation. The reader never stops at a bad line: every problem becomes a
// line of one import-error report, in the order met.
#include <algorithm>
#include <istream>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/LstLineReader.h"
#include "exchange/QN_Progress.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Bounds.h"
#include "model/QN_Error.h"
#include "model/QN_FlagScope.h"
#include "model/QN_Trim.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

constexpr size_t kLabelColumns = 12;  // a stratum line's label is its first 12 characters
constexpr int32_t kImportLevel = 1;   // every stratum read stands on level 1
constexpr int32_t kFirstPosition = 2;

constexpr std::string_view kTitle = "Stratigraphic Dataset";
constexpr std::string_view kName = "Name";
constexpr std::string_view kAbove = "above:";
constexpr std::string_view kContemporary = "contemporary with:";
constexpr std::string_view kEqual = "equal to:";
constexpr std::string_view kBelow = "below:";

// The bytes from the stream's read position to its end, or 0 when the stream cannot tell.
uint64_t RemainingLength(std::istream& in)
{
    std::streambuf* pBuffer = in.rdbuf();
    if (!pBuffer)
        return 0;
    const auto here = pBuffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == std::streampos(-1))
        return 0;
    const auto end = pBuffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    pBuffer->pubseekpos(here, std::ios_base::in);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

// Contemporary groups or equal sets as the list lines declare them: groups of labels in order
// of creation, and the group each label was entered into.
struct LabelGroups
{
    std::vector<std::vector<std::string>> groups;
    std::unordered_map<std::string, size_t> index;
    uint64_t nLabels = 0;

    // The item joins the current stratum's group, or a new group of the two; an item already
    // entered anywhere is left where it is.
    void Add(const std::string& strCurrent, std::string_view item)
    {
        std::string strItem(item);
        if (index.count(strItem))
            return;
        size_t nGroup;
        auto it = index.find(strCurrent);
        if (it != index.end()) {
            nGroup = it->second;
        } else {
            nGroup = groups.size();
            groups.push_back({strCurrent});
            index.emplace(strCurrent, nGroup);
            ++nLabels;
        }
        groups[nGroup].push_back(strItem);
        index.emplace(std::move(strItem), nGroup);
        ++nLabels;
    }
};

struct PendingRelation
{
    std::string upper;
    std::string lower;
};

// Calls fn on every item of a list: the text split at commas, each piece trimmed, empty
// pieces left out.
template <class Fn>
void ForEachItem(std::string_view list, Fn fn)
{
    for (;;) {
        const size_t nComma = list.find(',');
        std::string_view item = QN_Trim(list.substr(0, nComma));
        if (!item.empty())
            fn(item);
        if (nComma == std::string_view::npos)
            return;
        list.remove_prefix(nComma + 1);
    }
}

}  // namespace

void CQuarnelDoc::ReadTextDataset(std::istream& in, QN_Progress* pProgress)
{
    QN_Progress::Scope progress(pProgress, IDS_PROGRESS_IMPORT_STRATA);  // "Importing strata:"
    QN_FlagScope recordingOff(m_bRecordUndo, false);

    std::list<std::string> messages;
    std::unordered_map<std::string, QNCStratum*> labelMap;
    QNCStratum* pCurrent = nullptr;
    std::vector<PendingRelation> pending;
    LabelGroups contemporaryGroups;
    LabelGroups equalGroups;
    int64_t nNextPosition = kFirstPosition;

    // ----- phase 1: the lines -----
    const uint64_t nLength = RemainingLength(in);
    uint64_t nRead = 0;
    LstLineReader reader(in);
    std::string line;
    while (reader.ReadLine(line)) {
        nRead += line.size();
        progress.Set(nRead, nLength);
        if (line.empty())
            continue;

        const std::string_view text(line);
        size_t nAt;
        if ((nAt = text.find(kTitle)) != std::string_view::npos) {
            std::string_view title = QN_Trim(text.substr(nAt + kTitle.size()));
            if (!title.empty())
                SetTitle(std::string(title));
            continue;
        }
        if (text.find(kName) != std::string_view::npos || text.find(kAbove) != std::string_view::npos)
            continue;

        LabelGroups* pGroups = nullptr;
        std::string_view list;
        if ((nAt = text.find(kContemporary)) != std::string_view::npos) {
            pGroups = &contemporaryGroups;
            list = text.substr(nAt + kContemporary.size());
        } else if ((nAt = text.find(kEqual)) != std::string_view::npos) {
            pGroups = &equalGroups;
            list = text.substr(nAt + kEqual.size());
        } else if ((nAt = text.find(kBelow)) != std::string_view::npos) {
            list = text.substr(nAt + kBelow.size());
        } else {
            // A stratum line: the label in the first 12 characters, the comment after them.
            const std::string label(QN_Trim(text.substr(0, kLabelColumns)));
            const std::string comment(text.size() > kLabelColumns ? QN_Trim(text.substr(kLabelColumns)) : "");
            auto* pStratum = new QNCStratum(kImportLevel, static_cast<int32_t>(
                                                              std::min<int64_t>(nNextPosition, kQN_MaxNodeEnd)));
            pStratum->SetLabel(label, 0);
            pStratum->SetComment(comment, 0);
            // Strata stand side by side from kFirstPosition, so the bound of positions also
            // keeps their packed width within its bound.
            const bool bRoom = QN_NodeWithinBounds(nNextPosition, pStratum->GetWidth());
            nNextPosition += pStratum->GetWidth() + 1;
            if (bRoom && InsertNode(pStratum)) {
                labelMap[label] = pStratum;
                pCurrent = pStratum;
            } else {
                delete pStratum;
                messages.push_back(QN_FormatString(45005, {label}));
                pCurrent = nullptr;
            }
            continue;
        }

        if (!pCurrent)
            continue;
        const std::string& strCurrent = pCurrent->m_strLabel;
        ForEachItem(list, [&](std::string_view item) {
            if (pGroups)
                pGroups->Add(strCurrent, item);
            else
                pending.push_back({strCurrent, std::string(item)});
        });
    }

    // ----- phase 2: the relations, the contemporary groups, the equal sets -----
    progress.Begin(IDS_PROGRESS_IMPORT_RELATIONS);  // "Importing relations:"
    const uint64_t nSteps = pending.size() + contemporaryGroups.nLabels + equalGroups.nLabels;
    uint64_t nDone = 0;

    // One CreateRelation with undo recording on for the call alone, so that a refused change
    // is rolled back by the operation itself; the import keeps no undo history. Only an error
    // this call left is reported: a refusal without a message of its own must not repeat the
    // one before.
    auto create = [&](int nType, QNCStratum* pA, QNCStratum* pB) -> CObject* {
        DeleteError();
        QN_FlagScope recording(m_bRecordUndo, true);
        CObject* pResult = CreateRelation(nType, pA, pB);
        if (!pResult && PeekError()) {
            // A cycle names its strata, as the Info dialog of an interactive refusal does.
            std::string message = PeekError()->m_strMessage;
            if (PeekError()->m_nKind == QN_ERR_CYCLE)
                for (const std::string& sentence : PeekError()->CycleSentences())
                    message += "\r\n" + sentence;
            messages.push_back(std::move(message));
        }
        ClearUndo();
        return pResult;
    };
    auto find = [&labelMap](const std::string& label) -> QNCStratum* {
        auto it = labelMap.find(label);
        return it == labelMap.end() ? nullptr : it->second;
    };

    // Every relation's bend node, and every equal set, goes somewhere into the middle of a
    // long level: the level search finds its neighbours without walking the level.
    LevelSearchBatch batch(LevelSearch());
    for (const PendingRelation& relation : pending) {
        QNCStratum* pUpper = find(relation.upper);
        QNCStratum* pLower = find(relation.lower);
        if (pUpper && pLower)
            create(QN_REL_LATER, pUpper, pLower);
        else
            messages.push_back(QN_FormatString(40012, {relation.upper, relation.lower}));
        progress.Set(++nDone, nSteps);
    }

    auto joinGroups = [&](const LabelGroups& collection, int nType) {
        for (const std::vector<std::string>& group : collection.groups) {
            QNCStratum* pAnchor = nullptr;
            const std::string* pAnchorLabel = nullptr;
            for (const std::string& label : group) {
                QNCStratum* pStratum = find(label);
                if (!pAnchor) {
                    if (pStratum) {
                        pAnchor = pStratum;
                        pAnchorLabel = &label;
                    } else {
                        messages.push_back(QN_FormatString(40015, {label}));
                    }
                    continue;
                }
                if (!pStratum) {
                    messages.push_back(QN_FormatString(40015, {label}));
                } else if (CObject* pResult = create(nType, pAnchor, pStratum); pResult && nType == QN_REL_EQUAL) {
                    // The merge took both strata into the set (a new one, or the anchor set
                    // itself) and freed those it replaced: their labels name the set now.
                    auto* pSet = static_cast<QNCStratum*>(DynamicDowncast<QNCComposite>(pResult));
                    if (pSet) {
                        labelMap[*pAnchorLabel] = pSet;
                        labelMap[label] = pSet;
                        pAnchor = pSet;
                    }
                }
                progress.Set(++nDone, nSteps);
            }
        }
    };
    joinGroups(contemporaryGroups, QN_REL_CONTEMPORARY);
    joinGroups(equalGroups, QN_REL_EQUAL);

    if (!messages.empty()) {
        auto* pError = new QN_Error(QN_ERR_IMPORT, 40013u);  // "There were import errors"
        pError->m_pMessages = std::make_unique<std::list<std::string>>(std::move(messages));
        SetError(pError);
    } else {
        DeleteError();
    }
}
