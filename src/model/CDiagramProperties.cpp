/*
 * Holds a diagram's layout and numbering settings and moves them between the object's fields, a
 * binary record in the diagram file and named values in a settings store. The constructor fills in
 * a complete set of defaults. Serialize corrects four fields after reading, while LoadFromRegistry
 * checks more of them, so the two load paths can give different results for the same numbers.
 * ExpandNewStratumTexts turns the two text templates into finished texts and may advance the
 * counter, which both save paths then write out.
 */
#include "model/CDiagramProperties.h"

#include "model/CArchive.h"
#include "model/CDocument.h"
#include "model/QN_FieldCodes.h"
#include "model/QN_Profile.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

IMPLEMENT_SERIAL(CDiagramProperties, CObject, 1)

namespace {

// "crossings reduction_0" to "crossings reduction_49".
std::string HeuristicName(int pass)
{
    // Save and load both build the names here, so a changed format would make heuristics stored
    // earlier read back as the default 1.
    return QN_LoadString(IDS_VALUE_CROSSINGS_REDUCTION) + "_" + std::to_string(pass);
}

// Stores the low byte first whatever the host's byte order. Going through unsigned keeps the
// shifts well defined for negative values: -2 becomes 0xFFFFFFFE, stored as FE FF FF FF.
void PutInt32(uint8_t* p, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// Inverse of PutInt32. Each byte is widened to uint32_t before its shift, because a plain uint8_t
// would be promoted to int, and a top byte of 0x80 or more shifted by 24 would run into the sign
// bit.
int32_t GetInt32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

// The label template starts as "&id" here, whereas LoadFromRegistry falls back to "&n", so a fresh
// object differs from one loaded from an empty section. m_strNewComment is not listed and starts
// empty.
CDiagramProperties::CDiagramProperties()
    : m_bReduceRelations(false),
      m_nCrossingPasses(4),
      m_nHorzPlacement(1),
      m_bMergeRelations(false),
      m_nLevelIncrement(0),
      m_nMinLevelHeight(2),
      m_nMaxLevelHeight(4),
      m_nMinStrataInLevel(5),
      m_nMaxStrataInLevel(100),
      m_nConcentrate(1),
      m_bInsertLevel(true),
      m_nTopLevelCard(2),
      m_nBottomLevelCard(2),
      m_nConcentrateCard(2),
      m_strNewLabel("&id"),
      m_nNewValue(1),
      m_nNewValueStep(1)
{
    // A plain array member gets no values of its own, so without this loop the heuristics would be
    // indeterminate.
    for (int32_t& h : m_nHeuristic)
        h = 1;
}

bool CDiagramProperties::EditSettings() { return QN_UI().EditDiagramProperties(*this); }

// ---------------------------------------------------------------------------------------------
// The settings record of the diagram file

void CDiagramProperties::Serialize(CArchive& ar)
{
    // The 50 heuristics and the pass count travel as one block of 51 int32 values.
    uint8_t block[(MaxPasses + 1) * 4];
    // The record carries no field names or tags, so the order of these calls is the file format.
    // Any change here has to be mirrored in the reading half below.
    if (ar.IsStoring()) {
        ar.WriteBool(m_bReduceRelations);
        for (int i = 0; i < MaxPasses; ++i)
            PutInt32(block + 4 * i, m_nHeuristic[i]);
        // The pass count follows the heuristics at byte offset 200, which makes the block 204
        // bytes long.
        PutInt32(block + 4 * MaxPasses, m_nCrossingPasses);
        ar.Write(block, sizeof block);
        ar.WriteInt32(m_nHorzPlacement);
        ar.WriteBool(m_bMergeRelations);
        ar.WriteInt32(m_nLevelIncrement);
        ar.WriteInt32(m_nMinLevelHeight);
        ar.WriteInt32(m_nMaxLevelHeight);
        ar.WriteInt32(m_nMinStrataInLevel);
        ar.WriteInt32(m_nMaxStrataInLevel);
        ar.WriteInt32(m_nConcentrate);
        ar.WriteBool(m_bInsertLevel);
        ar.WriteInt32(m_nTopLevelCard);
        ar.WriteInt32(m_nBottomLevelCard);
        ar.WriteInt32(m_nConcentrateCard);
        ar.WriteString(m_strNewLabel);
        ar.WriteString(m_strNewComment);
        ar.WriteInt32(m_nNewValue);
        ar.WriteInt32(m_nNewValueStep);
        return;
    }

    m_bReduceRelations = ar.ReadBool();
    ar.Read(block, sizeof block);
    for (int i = 0; i < MaxPasses; ++i)
        m_nHeuristic[i] = GetInt32(block + 4 * i);
    m_nCrossingPasses = GetInt32(block + 4 * MaxPasses);
    m_nHorzPlacement = ar.ReadInt32();
    m_bMergeRelations = ar.ReadBool();
    m_nLevelIncrement = ar.ReadInt32();
    m_nMinLevelHeight = ar.ReadInt32();
    m_nMaxLevelHeight = ar.ReadInt32();
    m_nMinStrataInLevel = ar.ReadInt32();
    m_nMaxStrataInLevel = ar.ReadInt32();
    m_nConcentrate = ar.ReadInt32();
    m_bInsertLevel = ar.ReadBool();
    m_nTopLevelCard = ar.ReadInt32();
    m_nBottomLevelCard = ar.ReadInt32();
    m_nConcentrateCard = ar.ReadInt32();
    m_strNewLabel = ar.ReadString();
    m_strNewComment = ar.ReadString();
    m_nNewValue = ar.ReadInt32();
    m_nNewValueStep = ar.ReadInt32();

    // Values are kept as stored (a heuristic of 7 stays 7), except those no writer produces
    // that would stall or break the layout: a level needs at least one stratum, the level step
    // must not go backwards, and levels are at least two rows high. These get the same
    // corrections as settings read from the settings store.
    if (m_nMinStrataInLevel < 1)
        m_nMinStrataInLevel = 5;
    if (m_nLevelIncrement < 0)
        m_nLevelIncrement = 0;
    // The minimum is corrected before the maximum is compared with it: a stored pair of 0 and 1
    // ends up as 2 and 2.
    if (m_nMinLevelHeight < 2)
        m_nMinLevelHeight = 2;
    if (m_nMaxLevelHeight < m_nMinLevelHeight)
        m_nMaxLevelHeight = m_nMinLevelHeight;
}

// ---------------------------------------------------------------------------------------------
// The settings store

void CDiagramProperties::SaveToRegistry(QN_Profile& profile, const std::string& section) const
{
    // Value names come from string resources, and LoadFromRegistry must use the same ids to find
    // them again. Flags are stored as 0 or 1.
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_REDUCE_RELATIONS), m_bReduceRelations ? 1 : 0);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_CROSSINGS_PASSES), m_nCrossingPasses);
    for (int i = 0; i < MaxPasses; ++i)
        profile.WriteProfileInt(section, HeuristicName(i), m_nHeuristic[i]);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_HORZ_PLACEMENT), m_nHorzPlacement);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_MERGE_RELATIONS), m_bMergeRelations ? 1 : 0);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_LEVEL_INCREMENT), m_nLevelIncrement);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_MIN_LEVEL_HEIGHT), m_nMinLevelHeight);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_MAX_LEVEL_HEIGHT), m_nMaxLevelHeight);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_MIN_STRATA_IN_LEVEL), m_nMinStrataInLevel);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_MAX_STRATA_IN_LEVEL), m_nMaxStrataInLevel);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_CONCENTRATE), m_nConcentrate);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_INSERT_LEVEL), m_bInsertLevel ? 1 : 0);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_TOP_LEVEL_CARD), m_nTopLevelCard);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_BOTTOM_LEVEL_CARD), m_nBottomLevelCard);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_CONCENTRATE_CARD), m_nConcentrateCard);
    profile.WriteProfileString(section, QN_LoadString(IDS_VALUE_NEW_LABEL), m_strNewLabel);
    profile.WriteProfileString(section, QN_LoadString(IDS_VALUE_NEW_COMMENT), m_strNewComment);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_NEW_VALUE), m_nNewValue);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_NEW_VALUE_STEP), m_nNewValueStep);
}

bool CDiagramProperties::LoadFromRegistry(QN_Profile& profile, const std::string& section)
{
    // Looks up an integer by the resource id of its name. The heuristics bypass it because
    // HeuristicName builds their names.
    auto get = [&](unsigned id, int nDefault) { return profile.GetProfileInt(section, QN_LoadString(id), nDefault); };

    m_bReduceRelations = get(IDS_VALUE_REDUCE_RELATIONS, 0) != 0;

    m_nCrossingPasses = get(IDS_VALUE_CROSSINGS_PASSES, 4);
    // Zero passes are accepted; a negative count returns to the default instead of being raised to
    // zero.
    if (m_nCrossingPasses < 0)
        m_nCrossingPasses = 4;

    for (int i = 0; i < MaxPasses; ++i) {
        int h = profile.GetProfileInt(section, HeuristicName(i), 1);
        // An out-of-range heuristic falls back to 1, not to the nearest limit, so 5 becomes 1 and
        // not 4.
        m_nHeuristic[i] = h >= 1 && h <= 4 ? h : 1;
    }

    m_nHorzPlacement = get(IDS_VALUE_HORZ_PLACEMENT, 1);
    if (m_nHorzPlacement < 0)
        m_nHorzPlacement = 1;

    m_bMergeRelations = get(IDS_VALUE_MERGE_RELATIONS, 0) != 0;

    m_nLevelIncrement = get(IDS_VALUE_LEVEL_INCREMENT, 0);
    if (m_nLevelIncrement < 0)
        m_nLevelIncrement = 0;

    m_nMinLevelHeight = get(IDS_VALUE_MIN_LEVEL_HEIGHT, 2);
    if (m_nMinLevelHeight < 2)
        m_nMinLevelHeight = 2;
    m_nMaxLevelHeight = get(IDS_VALUE_MAX_LEVEL_HEIGHT, 4);
    // This also applies to the default: with a stored minimum of 6 and no stored maximum, the
    // default of 4 is raised to 6.
    if (m_nMaxLevelHeight < m_nMinLevelHeight)
        m_nMaxLevelHeight = m_nMinLevelHeight;

    m_nMinStrataInLevel = get(IDS_VALUE_MIN_STRATA_IN_LEVEL, 5);
    if (m_nMinStrataInLevel < 1)
        m_nMinStrataInLevel = 5;
    // Reset to 100 even when that is still below the minimum, as the settings always were.
    m_nMaxStrataInLevel = get(IDS_VALUE_MAX_STRATA_IN_LEVEL, 100);
    if (m_nMaxStrataInLevel < m_nMinStrataInLevel)
        m_nMaxStrataInLevel = 100;

    m_nConcentrate = get(IDS_VALUE_CONCENTRATE, 1);
    // 0, 1 and 2 are kept; any other value becomes 1.
    if (m_nConcentrate < 0 || m_nConcentrate > 2)
        m_nConcentrate = 1;

    m_bInsertLevel = get(IDS_VALUE_INSERT_LEVEL, 1) != 0;

    m_nTopLevelCard = get(IDS_VALUE_TOP_LEVEL_CARD, 2);
    if (m_nTopLevelCard < 2)
        m_nTopLevelCard = 2;
    m_nBottomLevelCard = get(IDS_VALUE_BOTTOM_LEVEL_CARD, 2);
    if (m_nBottomLevelCard < 2)
        m_nBottomLevelCard = 2;
    m_nConcentrateCard = get(IDS_VALUE_CONCENTRATE_CARD, 2);
    if (m_nConcentrateCard < 2)
        m_nConcentrateCard = 2;

    m_strNewLabel = profile.GetProfileString(section, QN_LoadString(IDS_VALUE_NEW_LABEL), "&n");
    m_strNewComment = profile.GetProfileString(section, QN_LoadString(IDS_VALUE_NEW_COMMENT), "");
    // Number and step are taken unchecked, so a step of zero repeats the same number and a
    // negative one counts down.
    m_nNewValue = get(IDS_VALUE_NEW_VALUE, 1);
    m_nNewValueStep = get(IDS_VALUE_NEW_VALUE_STEP, 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Texts of a new stratum

void CDiagramProperties::ExpandNewStratumTexts(std::string& strLabel, std::string& strComment, bool bExpand,
                                               const CDocument* pDoc, int nId)
{
    // Returning here leaves m_nNewValue alone, so fetching the raw templates uses up no number.
    if (!bExpand) {
        strLabel = m_strNewLabel;
        strComment = m_strNewComment;
        return;
    }

    // Every value is taken once, so that label and comment agree.
    enum { CodeN = 3 };
    // Codes and values are matched by position, so a new code needs its value at the same index
    // below, and CodeN must stay the index of "&N".
    static const std::vector<std::string> codes = {"&F", "&A", "&ID", "&N", "&D", "&T"};
    // Date and time come from one clock reading; with two, a call around midnight could pair the
    // old date with the new time.
    const QN_DateTime now = QN_Now();
    const std::vector<std::string> values = {
        pDoc ? pDoc->GetTitle() : std::string(),
        QN_LoadString(IDS_APP_TITLE),
        std::to_string(nId),
        std::to_string(m_nNewValue),
        QN_FormatDate(now),
        QN_FormatTime(now),
    };
    std::vector<bool> used(codes.size(), false);
    strLabel = QN_ExpandFieldCodes(m_strNewLabel, codes, values, &used);
    strComment = QN_ExpandFieldCodes(m_strNewComment, codes, values, &used);
    // Tested once after both expansions: with number 10 and step 5, label and comment both show 10
    // and the next call starts at 15. The unsigned sum avoids signed overflow, so 2147483647 with
    // step 1 wraps to -2147483648.
    if (used[CodeN])
        m_nNewValue = static_cast<int32_t>(static_cast<uint32_t>(m_nNewValue) + static_cast<uint32_t>(m_nNewValueStep));
}
