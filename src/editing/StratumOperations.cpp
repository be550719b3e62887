// The document's operations on nodes: creating, deleting, changing and moving strata and
// equal-set members, and creating, deleting and moving bend nodes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "editing/Cmd_Commands.h"
#include "editing/OperationHelpers.h"
#include "model/CQuarnelDoc.h"

using namespace qn_ops;

namespace {

// Deletes a node that an aborted creation left outside the diagram. With recording on, the
// creation's command owns it and the roll-back deletes it; with recording off that command
// was released at once and nobody else would.
void DropUnrecordedNode(CQuarnelDoc& doc, QNCObject* pNode)
{
    if (!doc.m_bRecordUndo && !doc.IsInDiagram(QN_ElementRef(pNode)))
        delete pNode;
}

}  // namespace

QNCStratum* CQuarnelDoc::CreateStratum(QN_Place place, int nTextFlags, const std::string& strLabel,
                                       const std::string& strComment, bool bUpdate)
{
    Transaction t(*this, IDS_UNDO_CREATE_STRATUM);
    auto* pStratum = new QNCStratum(place.level, place.position);

    // The templates are expanded for every new stratum, so the generated number advances even
    // when the caller gives both texts.
    std::string label, comment;
    m_Properties.ExpandNewStratumTexts(label, comment, true, this, static_cast<int>(m_lstNodes.size()));
    if (nTextFlags & QN_TEXT_LABEL)
        label = strLabel;
    if (nTextFlags & QN_TEXT_COMMENT)
        comment = strComment;
    pStratum->SetLabel(label, 0);
    pStratum->SetComment(comment, 0);

    RecordCommand(new Cmd_Object(pStratum, Cmd_Object::Created), QN_EXEC_NEW);
    if (!InsertNode(pStratum)) {
        t.Abort();
        DropUnrecordedNode(*this, pStratum);
        return nullptr;
    }
    RecalcTracksOfLevel(*this, pStratum->m_nLevel);
    if (bUpdate)
        FitExtentAndNotify(*this);
    t.Commit();
    return pStratum;
}

bool CQuarnelDoc::DeleteStratum(QNCStratum* pStratum, bool bUpdate)
{
    Transaction t(*this, IDS_UNDO_DELETE_STRATUM);
    if (!DeleteAllRelations(pStratum))
        return t.Abort(), false;
    // The level is read now: with recording off the command below frees the stratum at once.
    const int nLevel = pStratum->m_nLevel;
    if (!RemoveNode(pStratum))
        return t.Abort(), false;
    RecordCommand(new Cmd_Object(pStratum, Cmd_Object::Removed), QN_EXEC_NEW);
    RecalcTracksOfLevel(*this, nLevel);
    if (bUpdate)
        FitExtentAndNotify(*this);
    t.Commit();
    return true;
}

bool CQuarnelDoc::ModifyStratum(QNCStratum* pStratum, const std::string& strLabel, const std::string& strComment,
                                int nRoundX, int nRoundY)
{
    const bool bLabel = pStratum->GetLabel(-1) != strLabel;
    const bool bComment = pStratum->GetComment(0) != strComment;
    const bool bRound = nRoundX != pStratum->m_nRoundX || nRoundY != pStratum->m_nRoundY;
    if (!bLabel && !bComment && !bRound)
        return true;

    Transaction t(*this, IDS_UNDO_MODIFY_STRATUM);
    if (bLabel && !MakeRoom(*this, pStratum, static_cast<int>(strLabel.size()) + 4))
        return t.Abort(), false;

    auto* pCmd = new Cmd_ModifyStratum(pStratum);
    if (bLabel) {
        pCmd->m_nCmdFlags |= Cmd_ModifyStratum::Label;
        pCmd->m_strLabel = pStratum->GetLabel(-1);
    }
    if (bComment) {
        pCmd->m_nCmdFlags |= Cmd_ModifyStratum::Comment;
        pCmd->m_strComment = pStratum->GetComment(0);
    }
    if (bRound) {
        pCmd->m_nCmdFlags |= Cmd_ModifyStratum::Roundness;
        pCmd->m_nRoundX = pStratum->m_nRoundX;
        pCmd->m_nRoundY = pStratum->m_nRoundY;
    }
    if (bLabel)
        pStratum->SetLabel(strLabel, 0);
    if (bComment)
        pStratum->SetComment(strComment, 0);
    if (bRound) {
        pStratum->m_nRoundX = std::clamp(nRoundX, 0, 100);
        pStratum->m_nRoundY = std::clamp(nRoundY, 0, 100);
    }
    RecordCommand(pCmd, QN_EXEC_NEW);

    if (bLabel) {
        RecalcTracksOfLevel(*this, pStratum->m_nLevel);
        FitExtentAndNotify(*this);
    } else if (bRound) {
        FitExtentAndNotify(*this);
    }
    t.Commit();
    return true;
}

bool CQuarnelDoc::MoveStratum(QNCStratum* pStratum, QN_Place place, bool bUpdate)
{
    Transaction t(*this, IDS_UNDO_MOVE_STRATUM);
    TrackFlagOff flag(*this);

    const int nOldLevel = pStratum->m_nLevel;
    const bool bLevelChanged = place.level != nOldLevel;
    int lo = 0, hi = 0;
    if (!bLevelChanged) {
        lo = nOldLevel > 0 ? nOldLevel - 1 : 0;
        hi = nOldLevel < m_nLevels - 2 ? nOldLevel + 1 : nOldLevel;
    } else {
        if (!ClearAllRelations(pStratum))
            return flag.Restore(), t.Abort(), false;
        if (flag.WasOn()) {
            for (const QNCRelation* r : pStratum->m_aInRelations)
                hi = std::max(hi, r->m_pFrom->m_nLevel);
            for (const QNCRelation* r : pStratum->m_aOutRelations)
                hi = std::max(hi, r->m_pTo->m_nLevel);
            if (place.level > hi)
                hi = place.level < m_nLevels - 2 ? place.level + 1 : place.level;
            // The gaps next to the level the stratum leaves lost its paths too.
            hi = std::max(hi, nOldLevel + 1);
        }
    }

    if (!RemoveNode(pStratum))
        return flag.Restore(), t.Abort(), false;
    auto* pCmd = new Cmd_ModifyStratum(pStratum);
    pCmd->m_nCmdFlags = Cmd_ModifyStratum::Place;
    pCmd->m_nLevel = pStratum->m_nLevel;
    pCmd->m_nPosition = pStratum->m_nPosition;
    pStratum->m_nLevel = place.level;
    pStratum->m_nPosition = place.position;
    RecordCommand(pCmd, QN_EXEC_NEW);
    if (!InsertNode(pStratum))
        return flag.Restore(), t.Abort(), false;
    if (bLevelChanged && !FillAllRelations(pStratum))
        return flag.Restore(), t.Abort(), false;

    flag.Restore();
    RecalcGaps(*this, lo, hi);
    if (bUpdate)
        FitExtentAndNotify(*this);
    t.Commit();
    return true;
}

bool CQuarnelDoc::SetMemberLabel(QNCComposite* pSet, int nIndex, const std::string& strLabel)
{
    // Only an existing member can be renamed: any other index would make the equal set append
    // a member that the recorded change does not know of.
    if (nIndex < 0 || nIndex >= pSet->GetMemberCount())
        return false;
    const std::string strOld = pSet->GetLabel(nIndex);
    if (strOld == strLabel)
        return true;

    Transaction t(*this, IDS_UNDO_MODIFY_STRATUM);
    if (!PrepareMemberChange(pSet, pSet->WidthAfterRelabel(nIndex, strLabel.size())))
        return t.Abort(), false;
    auto* pCmd = new Cmd_ModifyComposite(pSet);
    pCmd->m_nCmdFlags = Cmd_ModifyComposite::LabelChanged;
    pCmd->m_nLabelIndex = nIndex;
    pCmd->m_strLabel = strOld;
    pSet->SetLabel(strLabel, nIndex);
    RecordCommand(pCmd, QN_EXEC_NEW);
    RecalcTracksOfLevel(*this, pSet->m_nLevel);
    FitExtentAndNotify(*this);
    t.Commit();
    return true;
}

bool CQuarnelDoc::PrepareMemberChange(QNCComposite* pSet, int64_t nNewWidth)
{
    if (nNewWidth > INT32_MAX || !MakeRoom(*this, pSet, static_cast<int>(nNewWidth)))
        return false;
    if (pSet->GetWidth() < pSet->GetLabelsWidth()) {
        // Recorded before the operation's own commands, so that it is undone after them.
        auto* pCmd = new Cmd_ModifyComposite(pSet);
        pCmd->m_nCmdFlags = Cmd_ModifyComposite::Width;
        pCmd->m_nWidth = pSet->GetWidth();
        RecordCommand(pCmd, QN_EXEC_NEW);
    }
    return true;
}

QNCDummy* CQuarnelDoc::CreateDummy(QN_Place place)
{
    Transaction t(*this, IDS_UNDO_CREATE_DUMMY);
    auto* pDummy = new QNCDummy(place.level, place.position);
    RecordCommand(new Cmd_Object(pDummy, Cmd_Object::Created), QN_EXEC_NEW);

    // An error pending from before is set aside, so that a refusal of this insertion can be
    // told apart from it; it comes back unless this operation leaves an error of its own.
    std::unique_ptr<QN_Error> pEarlier = std::move(m_pError);
    const bool bEarlierFetched = m_bErrorFetched;
    bool bInserted = InsertNode(pDummy);
    // A refusal by a chained run suggests the place after it; the retry goes there as long as
    // the suggestions move right, which ends after at most one retry per node of the level.
    while (!bInserted && m_pError && m_pError->m_nKind == QN_ERR_PLACEMENT &&
           m_pError->m_nPosition > pDummy->m_nPosition) {
        pDummy->m_nPosition = m_pError->m_nPosition;
        m_pError.reset();
        bInserted = InsertNode(pDummy);
    }
    if (bInserted || !m_pError) {
        // A successful retry consumed the refusal: nothing of it stays pending.
        m_pError = std::move(pEarlier);
        m_bErrorFetched = bEarlierFetched;
    }
    if (!bInserted) {
        t.Abort();
        DropUnrecordedNode(*this, pDummy);
        return nullptr;
    }
    if (m_nWidth < pDummy->m_nPosition + 50)
        m_nWidth = pDummy->m_nPosition + 50;
    t.Commit();
    return pDummy;
}

bool CQuarnelDoc::DeleteDummy(QNCDummy* pDummy)
{
    Transaction t(*this, IDS_UNDO_DELETE_DUMMY);
    if (!pDummy->m_aSubRelations.empty())
        return t.Abort(), false;
    if (!RemoveNode(pDummy))
        return t.Abort(), false;
    RecordCommand(new Cmd_Object(pDummy, Cmd_Object::Removed), QN_EXEC_NEW);
    t.Commit();
    return true;
}

bool CQuarnelDoc::MoveDummy(QNCDummy* pDummy, int32_t nPosition, bool bUpdate)
{
    Transaction t(*this, IDS_UNDO_MOVE_DUMMY);
    if (!RemoveNode(pDummy))
        return t.Abort(), false;
    auto* pCmd = new Cmd_ModifyDummy(pDummy, Cmd_ModifyDummy::Place, nullptr);
    pCmd->m_nLevel = pDummy->m_nLevel;
    pCmd->m_nPosition = pDummy->m_nPosition;
    RecordCommand(pCmd, QN_EXEC_NEW);
    pDummy->m_nPosition = nPosition;
    if (!InsertNode(pDummy))
        return t.Abort(), false;
    RecalcTracksOfLevel(*this, pDummy->m_nLevel);
    if (bUpdate)
        FitExtentAndNotify(*this);
    t.Commit();
    return true;
}

void CQuarnelDoc::DescribeDummy(const QNCDummy* pDummy, std::string& strUpper, std::string& strLower)
{
    // Each stratum once, in the order the dummy's segments first name it.
    std::vector<const QNCStratum*> upper, lower;
    for (const QNCSubRelation* pSub : pDummy->m_aSubRelations)
        for (const QNCRelation* r : pSub->m_aRelations) {
            if (std::find(upper.begin(), upper.end(), r->m_pFrom) == upper.end())
                upper.push_back(r->m_pFrom);
            if (std::find(lower.begin(), lower.end(), r->m_pTo) == lower.end())
                lower.push_back(r->m_pTo);
        }
    auto describe = [](const std::vector<const QNCStratum*>& strata, std::string& text) {
        text.clear();
        for (const QNCStratum* s : strata) {
            if (!text.empty())
                text += ", ";
            text += '"';
            text += s->GetLabel(-1);
            text += '"';
        }
    };
    describe(upper, strUpper);
    describe(lower, strLower);
}
