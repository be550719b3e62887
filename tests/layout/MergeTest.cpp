// Merging and splitting relation bundles, on paths built by the editing operations.
#include <gtest/gtest.h>

#include <map>

#include "LayoutFixture.h"
#include "layout/Alg_MergeRelations.h"

namespace {

// A new diagram whose strata are found by label, so that a test can write its relations as pairs
// of names.
class MergeDoc
{
public:
    CQuarnelDoc doc;
    std::map<std::string, QNCStratum*> s;

    MergeDoc() { doc.InitNewDiagram(); }
    QNCStratum* S(const std::string& label, int level, int position)
    {
        QNCStratum* p = doc.CreateStratum({level, position}, QN_TEXT_LABEL | QN_TEXT_COMMENT, label, label, false);
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that has a result. A failed creation is stored as null.
        EXPECT_NE(p, nullptr) << label;
        return s[label] = p;
    }
    QNCRelation* R(const std::string& a, const std::string& b)
    {
        // at() throws on a label that S() has not added yet, so strata come before their
        // relations.
        auto* r = DynamicDowncast<QNCRelation>(doc.CreateRelation(QN_REL_LATER, s.at(a), s.at(b)));
        EXPECT_NE(r, nullptr) << a << ">" << b;
        return r;
    }
    // The number of bend nodes on a level.
    int Dummies(int level) const
    {
        int n = 0;
        for (const QNCObject* p : doc.m_lstNodes)
            n += p->m_nLevel == level && DynamicDowncast<QNCDummy>(p) != nullptr;
        return n;
    }
    std::string Dump()
    {
        // Fitted first, so that two dumps do not differ merely by spare room in the extent.
        doc.FitExtent();
        return DumpDocument(doc, false);
    }
};

}  // namespace

// X and Y lie on level 3 and Z on level 5, so the paths have bend nodes on levels 1 and 2, or 1 to
// 4 for Z. Sharing ends with the two shorter paths, and Z runs on alone.
TEST(MergeLater, BundleSharesBendNodesWhileTwoRelationsRunOn)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("S", 0, 1);
    m.S("X", 3, 1);
    m.S("Y", 3, 20);
    m.S("Z", 5, 1);
    QNCRelation* x = m.R("S", "X");
    QNCRelation* y = m.R("S", "Y");
    QNCRelation* z = m.R("S", "Z");
    ASSERT_EQ(m.Dummies(1), 3);
    // A path has one sub-relation more than it has bend nodes: 3 + 3 + 5 = 11.
    ASSERT_EQ(m.doc.m_lstSubRelations.size(), 11u);
    const std::string before = m.Dump();

    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_EQ(m.Dummies(1), 1);
    EXPECT_EQ(m.Dummies(2), 1);
    EXPECT_EQ(m.Dummies(3), 1);
    EXPECT_EQ(m.Dummies(4), 1);
    EXPECT_EQ(y->m_aDummies, x->m_aDummies);
    EXPECT_EQ(z->m_aDummies[0], x->m_aDummies[0]);
    EXPECT_EQ(z->m_aDummies[1], x->m_aDummies[1]);
    EXPECT_EQ(x->m_aSubRelations[0]->m_aRelations.size(), 3u);
    EXPECT_EQ(x->m_aSubRelations[1]->m_aRelations.size(), 3u);
    EXPECT_EQ(x->m_aSubRelations[2]->m_aRelations.size(), 1u);
    // Two shared pieces down to level 2, one last piece each for X and Y, and three more for Z: 2
    // + 2 + 3 = 7.
    EXPECT_EQ(m.doc.m_lstSubRelations.size(), 7u);
    EXPECT_EQ(m.doc.GetUndoName(), "Merge later relations");
    const std::string merged = m.Dump();

    // Merging again changes nothing visible.
    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    EXPECT_EQ(m.Dump(), merged);

    // The second merge left an undo step of its own although the dump stayed the same, hence two
    // undos.
    ASSERT_TRUE(m.doc.Undo());
    ASSERT_TRUE(m.doc.Undo());
    EXPECT_EQ(m.Dump(), before);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    ASSERT_TRUE(m.doc.Redo());
    EXPECT_EQ(m.Dump(), merged);
}

// The paths are matched from X's end here. A's path has bend nodes on levels 1 to 4, those of B
// and C only on 3 and 4, so A's indices 2 and 3 line up with 0 and 1 of the others.
TEST(MergeEarlier, BundleMergesFromTheEarlierStratumUp)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("A", 0, 1);
    m.S("B", 2, 1);
    m.S("C", 2, 20);
    m.S("X", 5, 1);
    QNCRelation* a = m.R("A", "X");
    QNCRelation* b = m.R("B", "X");
    QNCRelation* c = m.R("C", "X");
    Alg_MergeRelations::MergeEarlier(&m.doc, m.s["X"]);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_EQ(m.Dummies(4), 1);
    EXPECT_EQ(m.Dummies(3), 1);
    // This one belongs to A's path alone; B and C are themselves strata on level 2.
    EXPECT_EQ(m.Dummies(2), 1);
    EXPECT_EQ(b->m_aDummies, c->m_aDummies);
    EXPECT_EQ(a->m_aDummies[2], b->m_aDummies[0]);
    EXPECT_EQ(a->m_aDummies[3], b->m_aDummies[1]);
    EXPECT_EQ(a->m_aSubRelations.back()->m_aRelations.size(), 3u);
}

TEST(MergeLater, RelationsWithoutBendNodesOrThroughOtherStrataStayOut)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("S", 0, 1);
    m.S("T", 0, 10);
    m.S("N", 1, 30);   // the next level: no bend node
    m.S("X", 3, 1);
    m.S("Y", 3, 20);
    m.S("Z", 3, 40);
    QNCRelation* n = m.R("S", "N");
    QNCRelation* x = m.R("S", "X");
    QNCRelation* y = m.R("S", "Y");
    QNCRelation* z = m.R("S", "Z");
    QNCRelation* tx = m.R("T", "X");
    // Ties the path of S>X to that of T>X, so that the merge on S below meets a bend node that
    // another stratum's relation uses too.
    Alg_MergeRelations::MergeEarlier(&m.doc, m.s["X"]);
    ASSERT_EQ(x->m_aDummies, tx->m_aDummies);
    // A copy, since the member itself would change along with an unwanted merge.
    const auto xPath = x->m_aDummies;
    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_TRUE(n->m_aDummies.empty());
    EXPECT_EQ(x->m_aDummies, xPath) << "its first bend node carries T's relation";
    EXPECT_EQ(y->m_aDummies, z->m_aDummies);
    // Y and Z share a path with each other, but not with X.
    EXPECT_NE(y->m_aDummies[0], x->m_aDummies[0]);
}

// Merge earlier on X, merge later on S, split earlier on X, merge later on S: in the last
// merge Y and Z already share their bend nodes and sub-relations when they are merged onto
// X's, which must relink and delete each only once.
TEST(MergeLater, MergingAnAlreadyMergedPairOntoAThirdRelation)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("S", 0, 1);
    m.S("T", 0, 10);
    m.S("X", 3, 1);
    m.S("Y", 3, 20);
    m.S("Z", 3, 40);
    QNCRelation* x = m.R("S", "X");
    QNCRelation* y = m.R("S", "Y");
    QNCRelation* z = m.R("S", "Z");
    QNCRelation* tx = m.R("T", "X");
    const std::string before = m.Dump();

    Alg_MergeRelations::MergeEarlier(&m.doc, m.s["X"]);
    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    Alg_MergeRelations::SplitEarlier(&m.doc, m.s["X"]);
    ASSERT_EQ(CheckInvariants(m.doc), "");
    // The split must have taken effect, or the last merge would leave x out, as in the test above,
    // and miss the case.
    ASSERT_NE(x->m_aDummies[0], tx->m_aDummies[0]);
    ASSERT_EQ(y->m_aDummies, z->m_aDummies);
    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_EQ(y->m_aDummies, x->m_aDummies);
    EXPECT_EQ(z->m_aDummies, x->m_aDummies);
    EXPECT_EQ(x->m_aSubRelations[1]->m_aRelations.size(), 3u);
    // The last pieces must start at the bend node that survived, not at the one Y and Z shared
    // before.
    EXPECT_EQ(y->m_aSubRelations[2]->m_pEndA, x->m_aDummies[1]);
    EXPECT_EQ(z->m_aSubRelations[2]->m_pEndA, x->m_aDummies[1]);
    // One node for the three relations from S and one for T>X.
    EXPECT_EQ(m.Dummies(1), 2);
    EXPECT_EQ(m.Dummies(2), 2);

    // One undo step for each of the three merges and the split.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m.doc.Undo());
    EXPECT_EQ(m.Dump(), before);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m.doc.Redo());
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_EQ(z->m_aDummies, x->m_aDummies);
}

// A later stratum dragged below its earlier ones: those relations run up from it, their paths
// counted from the other end; only the relations that run down from it are merged.
TEST(MergeLater, RelationsRunningUpFromTheStratumAreLeftAlone)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("X", 0, 1);
    m.S("Z", 0, 20);
    m.S("S", 4, 1);
    m.S("Y", 7, 1);
    m.S("W", 7, 20);
    QNCRelation* x = m.R("S", "X");
    QNCRelation* zr = m.R("S", "Z");
    QNCRelation* y = m.R("S", "Y");
    QNCRelation* w = m.R("S", "W");
    // Both upward relations have a bend node on level 3, right next to S, so they would qualify if
    // direction were ignored. The sub-relations are copied as well, to catch a relink that leaves
    // the bend nodes alone.
    const auto xPath = x->m_aDummies, zPath = zr->m_aDummies;
    const auto xSubs = x->m_aSubRelations, zSubs = zr->m_aSubRelations;
    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_EQ(x->m_aDummies, xPath);
    EXPECT_EQ(zr->m_aDummies, zPath);
    EXPECT_EQ(x->m_aSubRelations, xSubs);
    EXPECT_EQ(zr->m_aSubRelations, zSubs);
    EXPECT_EQ(y->m_aDummies, w->m_aDummies);

    // With only one relation running down there is nothing to merge: no undo step.
    MergeDoc one;
    one.S("X", 0, 1);
    one.S("Z", 0, 20);
    one.S("S", 4, 1);
    one.S("Y", 7, 1);
    one.R("S", "X");
    one.R("S", "Z");
    one.R("S", "Y");
    // Still names the last creation; a recorded merge would replace it.
    const std::string undo = one.doc.GetUndoName();
    Alg_MergeRelations::MergeLater(&one.doc, one.s["S"]);
    EXPECT_EQ(one.doc.GetUndoName(), undo);
}

TEST(SplitLater, MergedRelationsGetPathsOfTheirOwn)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("S", 0, 1);
    m.S("X", 3, 1);
    m.S("Y", 3, 20);
    QNCRelation* x = m.R("S", "X");
    QNCRelation* y = m.R("S", "Y");
    Alg_MergeRelations::MergeLater(&m.doc, m.s["S"]);
    ASSERT_EQ(x->m_aDummies, y->m_aDummies);
    const std::string merged = m.Dump();
    Alg_MergeRelations::SplitLater(&m.doc, m.s["S"]);
    EXPECT_EQ(CheckInvariants(m.doc), "");
    EXPECT_EQ(m.doc.GetUndoName(), "Split later relations");
    EXPECT_NE(x->m_aDummies[0], y->m_aDummies[0]);
    EXPECT_NE(x->m_aDummies[1], y->m_aDummies[1]);
    EXPECT_EQ(x->m_aSubRelations[0]->m_aRelations.size(), 1u);
    EXPECT_EQ(m.Dummies(1), 2);
    // Takes back the split. The next undo takes back the merge too, which leaves separate paths
    // with nothing to split.
    ASSERT_TRUE(m.doc.Undo());
    EXPECT_EQ(m.Dump(), merged);

    // Nothing shared, or a single out-relation: no undo step.
    ASSERT_TRUE(m.doc.Undo());
    const std::string undo = m.doc.GetUndoName();
    Alg_MergeRelations::SplitLater(&m.doc, m.s["S"]);
    EXPECT_EQ(m.doc.GetUndoName(), undo);
    // X has no out-relations at all, so this covers the empty case.
    Alg_MergeRelations::SplitLater(&m.doc, m.s["X"]);
    EXPECT_EQ(m.doc.GetUndoName(), undo);
}

TEST(MergeRelations, WholeDiagramAsOneUndoStep)
{
    DefaultsGuard defaults;
    MergeDoc m;
    m.S("S", 0, 1);
    m.S("X", 3, 1);
    m.S("Y", 3, 20);
    m.S("T", 0, 30);
    m.S("U", 2, 40);
    m.R("S", "X");
    m.R("S", "Y");
    m.R("T", "U");
    const std::string before = m.Dump();
    // Cleared so that the check below shows that the merge itself sets the flag.
    m.doc.SetModifiedFlag(false);
    EXPECT_TRUE(m.doc.MergeRelations());
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_EQ(m.doc.GetUndoName(), "Merge all relations");
    // One node for the bundle from S and one for T>U, where there were three before.
    EXPECT_EQ(m.Dummies(1), 2);
    ASSERT_TRUE(m.doc.Undo());
    EXPECT_EQ(m.Dump(), before);

    // Nothing to merge: marked modified, no undo step.
    MergeDoc none;
    none.S("S", 0, 1);
    none.S("X", 3, 1);
    none.R("S", "X");
    const std::string undo = none.doc.GetUndoName();
    none.doc.SetModifiedFlag(false);
    // The result is true even with nothing merged, so only the undo name shows that no step was
    // recorded.
    EXPECT_TRUE(none.doc.MergeRelations());
    EXPECT_TRUE(none.doc.IsModified());
    EXPECT_EQ(none.doc.GetUndoName(), undo);
}
