/*
 * Drives the document's commands and transactions directly with random changes, then walks the
 * history back to its start and forward again. Each call of Step either commits one transaction or
 * reports false, and the test saves a text dump after each success, so that states[i] is the
 * diagram with i undo steps. The extent is fitted before each dump is saved, because the dumps
 * taken after undo and redo are compared without a further fit. The group counter is cut from the
 * dumps, as it runs on through undo.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/DocFixture.h"
#include "support/DocumentChecks.h"
#include "support/FakeUserInterface.h"

namespace {

// Hundreds of random recorded elementary changes, each one transaction: then undo them all
// and redo them all, comparing the canonical dump and checking every invariant at each step.
class RandomHistory : public DocFixture
{
public:
    explicit RandomHistory(unsigned seed) : m_rng(seed) {}

    // True means exactly one new undo step, which the test asserts; on false the test saves no
    // state. Placing has two of the eight chances, so that the diagram grows faster than strata
    // are removed.
    bool Step()
    {
        switch (Pick(8)) {
        case 0:
        case 1:
            return PlaceStratum();
        case 2:
            return RemoveStratum();
        case 3:
            return Shift();
        case 4:
            return Relabel();
        case 5:
            return Link();
        case 6:
            return Unlink();
        default:
            return Group();
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    std::vector<QNCStratum*> Strata()
    {
        std::vector<QNCStratum*> v;
        for (QNCObject* p : doc.m_lstNodes)
            if (auto* s = DynamicDowncast<QNCStratum>(p))
                v.push_back(s);
        return v;
    }
    QNCStratum* AnyStratum()
    {
        auto v = Strata();
        return v.empty() ? nullptr : v[Pick(static_cast<int>(v.size()))];
    }
    // Executes first and records afterwards, so a command that fails is not recorded. It returns
    // void because ASSERT_TRUE can only be used in such a function.
    void Apply(Cmd_BaseCommand* cmd)
    {
        ASSERT_TRUE(cmd->Execute(&doc, QN_EXEC_REDO));
        doc.RecordCommand(cmd, QN_EXEC_NEW);
    }

    bool PlaceStratum()
    {
        // The document must have the level before a stratum is put there: level 12 in a document
        // of 8 levels first grows it to 13.
        const int level = Pick(20);
        if (level >= doc.m_nLevels)
            doc.SetExtent(doc.m_nWidth, level + 1);
        return Stratum(level, Pick(60), std::string(1 + Pick(5), static_cast<char>('a' + Pick(26)))) != nullptr;
    }
    bool RemoveStratum()
    {
        QNCStratum* s = AnyStratum();
        // Only a stratum free of relations and group is taken, as nothing here would detach it
        // from them first.
        if (!s || !s->m_aInRelations.empty() || !s->m_aOutRelations.empty() || s->m_pConGroup)
            return false;
        Remove(s);
        return true;
    }
    bool Shift()
    {
        QNCStratum* s = AnyStratum();
        if (!s)
            return false;
        doc.BeginTransaction("shift");
        const int d = Pick(11) - 5;
        // ShiftNode returns the distance it managed. A shorter shift than asked is rolled back,
        // and so is a shift by zero, which must not count as a step.
        if (doc.ShiftNode(*s->m_posNode, d) != d || d == 0) {
            doc.AbortTransaction();
            return false;
        }
        doc.EndTransaction();
        return true;
    }
    bool Relabel()
    {
        QNCStratum* s = AnyStratum();
        if (!s)
            return false;
        // A longer label may need room: push the right neighbour first, as the operations do.
        const std::string label = s->GetLabel() + "x";
        doc.BeginTransaction("relabel");
        auto next = std::next(*s->m_posNode);
        if (next != doc.m_lstNodes.end() && (*next)->m_nLevel == s->m_nLevel) {
            // The label needs its length plus 4 columns, and one more stays free before the
            // neighbour. At position 10 with a new label of 3 letters and the neighbour at 16,
            // need is 10 + 3 + 4 + 1 - 16 = 2.
            const int need = s->m_nPosition + static_cast<int>(label.size()) + 4 + 1 - (*next)->m_nPosition;
            if (need > 0 && doc.ShiftNode(next, need) != need) {
                doc.AbortTransaction();
                return false;
            }
        }
        // The command takes the old values before the stratum changes. Unlike in Apply, the change
        // is then made by hand and the command only recorded; push and relabelling share a
        // transaction, so one undo reverts both.
        auto* cmd = new Cmd_ModifyStratum(s);
        cmd->m_nCmdFlags = Cmd_ModifyStratum::Label | Cmd_ModifyStratum::Roundness;
        cmd->m_strLabel = s->GetLabel();
        cmd->m_nRoundX = s->m_nRoundX;
        cmd->m_nRoundY = s->m_nRoundY;
        s->SetLabel(label);
        s->m_nRoundX = Pick(101);
        doc.RecordCommand(cmd, QN_EXEC_NEW);
        doc.EndTransaction();
        return true;
    }
    bool Link()
    {
        QNCStratum* a = AnyStratum();
        QNCStratum* b = AnyStratum();
        // Testing a is enough: both come from the same list, so they are null together.
        if (!a || a == b)
            return false;
        doc.BeginTransaction("link");
        Apply(new Cmd_Relation(new QNCRelation(a, b), Cmd_Relation::Created));
        doc.EndTransaction();
        return true;
    }
    bool Unlink()
    {
        if (doc.m_lstRelations.empty())
            return false;
        auto it = doc.m_lstRelations.begin();
        std::advance(it, Pick(static_cast<int>(doc.m_lstRelations.size())));
        doc.BeginTransaction("unlink");
        Apply(new Cmd_Relation(*it, Cmd_Relation::Deleted));
        doc.EndTransaction();
        return true;
    }
    bool Group()
    {
        QNCStratum* s = AnyStratum();
        if (!s)
            return false;
        doc.BeginTransaction("group");
        // Toggles the membership. A group made here gets a single member, so leaving empties it
        // and the group is deleted in the same transaction.
        if (QNCConRelation* g = s->m_pConGroup) {
            Apply(new Cmd_ModifyConRelation(g, Cmd_ModifyConRelation::Left, s));
            if (g->m_lstMembers.empty())
                Apply(new Cmd_ConRelation(g, Cmd_ConRelation::Deleted));
        } else {
            auto* group = new QNCConRelation;
            // The counter is raised outside any command, so undo does not lower it again.
            group->m_strLabel = std::to_string(doc.m_nNextConGroup++);
            Apply(new Cmd_ConRelation(group, Cmd_ConRelation::Created));
            Apply(new Cmd_ModifyConRelation(group, Cmd_ModifyConRelation::Joined, s));
        }
        doc.EndTransaction();
        return true;
    }

    std::mt19937 m_rng;
};

}  // namespace

// The dump without the group counter, which undo does not turn back.
std::string State(const CQuarnelDoc& doc)
{
    std::string text = DumpDocument(doc, false);
    // Removes the counter's line with its newline. The dump must contain that line, since erase
    // throws when given npos.
    const size_t at = text.find("next group");
    return text.erase(at, text.find('\n', at) - at + 1);
}

TEST(RandomUndo, UndoAllThenRedoAllRestoresEveryState)
{
    FakeUserInterface ui;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomHistory h(seed);
        CQuarnelDoc& doc = h.doc;
        doc.FitExtent();
        std::vector<std::string> states{State(doc)};
        for (int i = 0; i < 400; ++i) {
            const size_t steps = doc.m_lstUndo.size();
            if (!h.Step())
                continue;
            ASSERT_EQ(doc.m_lstUndo.size(), steps + 1);
            doc.FitExtent();
            ASSERT_EQ(CheckInvariants(doc), "") << "after step " << i;
            states.push_back(State(doc));
        }
        // Guards against a run in which most of the 400 attempts did nothing.
        ASSERT_GT(states.size(), 200u);
        for (size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(doc.Undo()) << i;
            ASSERT_EQ(CheckInvariants(doc), "") << "after undo to " << i - 1;
            ASSERT_EQ(State(doc), states[i - 1])
                << "undo to state " << i - 1;
        }
        EXPECT_FALSE(doc.Undo());
        for (size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(doc.Redo()) << i;
            ASSERT_EQ(CheckInvariants(doc), "") << "after redo to " << i;
            ASSERT_EQ(State(doc), states[i])
                << "redo to state " << i;
        }
        EXPECT_FALSE(doc.Redo());
        // Neither the changes nor their undo and redo may have raised a message box.
        EXPECT_TRUE(ui.m_boxes.empty());
    }
}
