/*
 * Runs the same node placements in two documents, one that uses the level search and one with it
 * disabled, and expects no visible difference. One test applies random edits step by step; the
 * other imports text datasets whole. In both, the searching document is also set to compare its
 * answers with the walk, and the number of differences must be zero. Equal results alone would
 * prove little if the search never answered, so the answers are counted too and must pass a lower
 * bound.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generators/SiteShapes.h"
#include "editing/Cmd_Commands.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "model/QN_Testing.h"
#include "support/DocumentChecks.h"

namespace {

// The node list as it stands: each node's label (or "~"), level, position and flags.
std::string Dump(const CQuarnelDoc& doc)
{
    std::ostringstream out;
    for (const QNCObject* p : doc.m_lstNodes) {
        const auto* s = DynamicDowncast<QNCStratum>(p);
        out << (s ? s->GetLabel() : "~") << '@' << p->m_nLevel << ':' << p->m_nPosition << ' ';
    }
    // The level index is printed after the nodes, so two documents with equal lists but different
    // ranges still compare unequal. A missing end prints as -1, so an empty level reads "|-1,-1".
    for (const QN_LevelRange& r : doc.m_aLevelIndex)
        out << '|' << (r.first ? (**r.first)->m_nPosition : -1) << ',' << (r.last ? (**r.last)->m_nPosition : -1);
    return out.str();
}

std::string ErrorText(const CQuarnelDoc& doc)
{
    const QN_Error* e = doc.PeekError();
    return e ? std::to_string(e->m_nKind) + " " + e->m_strMessage + " " + std::to_string(e->m_nLevel) + "," +
                   std::to_string(e->m_nPosition)
             : "-";
}

QNCObject* NodeAt(CQuarnelDoc& doc, size_t i)
{
    // Steps through the list from its front, so i must be below the node count; callers insert
    // instead when the list is empty.
    auto it = doc.m_lstNodes.begin();
    std::advance(it, std::ptrdiff_t(i));
    return *it;
}

// The same random start in both documents: a few levels as a file may bring them, some with
// positions out of order or overlapping, some nodes chained or not pushable.
void Seed(CQuarnelDoc& doc, std::mt19937& r)
{
    doc.InitNewDiagram();
    doc.SetExtent(2000, 6);
    int n = 0;
    for (int level = 0; level < 6; ++level) {
        // About one level in three is damaged: after its first node, positions are drawn from 0 to
        // 199 in no order.
        const bool damaged = r() % 3 == 0;
        int x = 1;
        for (int i = int(r() % 30); i > 0; --i) {
            QNCObject* p;
            if (r() % 3) {
                auto* s = new QNCStratum(level, x);
                s->SetLabel("S" + std::to_string(n++));
                p = s;
            } else {
                p = new QNCDummy(level, x);
            }
            if (r() % 12 == 0)
                p->m_nFlags = r() % 2 ? (p->m_nFlags | QN_NODE_CHAINED) : (p->m_nFlags & ~QN_NODE_PUSH_RIGHT);
            // Nodes are appended directly instead of going through InsertNode, so the drawn
            // positions stay as they are. Levels are filled in ascending order, which keeps each
            // level's nodes together in the list.
            doc.NodeListInsert(doc.m_lstNodes.end(), p);
            // On an undamaged level at least one cell stays free: after a node 5 wide at 1, the
            // next starts between 7 and 10.
            x = damaged ? int(r() % 200) : x + p->GetWidth() + 1 + int(r() % 4);
        }
    }
    doc.RebuildLevelIndex();
}

}  // namespace

// Random insertions, shifts, removals and moves in a document that asks the level search and
// in one that walks: the same results, errors, lists and files, and every answer of the search
// equal to the walk's.
TEST(LevelSearch, RandomPlacementsGiveWhatTheWalkGives)
{
    uint64_t nAnswered = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        CQuarnelDoc fast, walk;
        for (CQuarnelDoc* doc : {&fast, &walk}) {
            // Each document gets a fresh generator with the same seed, so both hold equal nodes
            // but own separate objects.
            std::mt19937 r(seed);
            Seed(*doc, r);
        }
        for (CQuarnelDoc* doc : {&fast, &walk}) {
            doc->m_bRecordUndo = false;
            doc->m_bAutoRecalcTracks = false;
        }
        QN_Testing::CompareLevelSearchWithWalk(fast.LevelSearch(), true);
        fast.LevelSearch().Start();
        QN_Testing::SetLevelSearchEnabled(walk.LevelSearch(), false);
        walk.LevelSearch().Start();
        std::mt19937 r(seed * 7919);
        int nNew = 0;
        for (int step = 0; step < 400; ++step) {
            // All draws for a step happen before the loop over the two documents, so both get the
            // same operation. Of ten values, five insert, two shift, one removes and two move.
            const unsigned what = r() % 10;
            const size_t count = fast.m_lstNodes.size();
            // The index is taken from one document but used in both; this holds because the
            // previous step asserted equal lists. With no nodes the index stays 0 and the step
            // inserts, which also avoids a modulo by zero.
            const size_t index = count ? r() % count : 0;
            const int level = int(r() % 6);
            // Ranges from -2 to 297, so positions below the first cell are tried as well.
            const int position = int(r() % 300) - 2;
            const int distance = int(r() % 21) - 10;
            const int width = int(r() % 3);
            std::string results[2];
            for (int k = 0; k < 2; ++k) {
                CQuarnelDoc& doc = k ? walk : fast;
                // Clears the error of the previous step, which would otherwise show up in this
                // step's result.
                doc.DeleteError();
                std::string& result = results[k];
                QNCObject* pOut = nullptr;  // a node that ends up outside the diagram
                if (what < 5 || count == 0) {
                    QNCObject* p;
                    if (width) {
                        auto* s = new QNCStratum(level, position);
                        s->SetLabel("N" + std::to_string(nNew) + std::string(size_t(width), 'w'));
                        p = s;
                    } else {
                        p = new QNCDummy(level, position);
                    }
                    const bool in = doc.InsertNode(p);
                    result = in ? "in" : "refused";
                    pOut = in ? nullptr : p;
                } else if (what < 7) {
                    // The returned distance is part of the result, so a refused shift must report
                    // the same reachable distance in both documents.
                    result = std::to_string(doc.ShiftNode(*NodeAt(doc, index)->m_posNode, distance));
                } else if (what < 8) {
                    pOut = NodeAt(doc, index);
                    doc.RemoveNode(pOut);
                    result = "out";
                } else {
                    QNCObject* p = NodeAt(doc, index);
                    const bool moved = doc.MoveNode(p, level, position);
                    result = moved ? "moved" : "refused";
                    // A refused move leaves the node out of the diagram, so it falls to the test
                    // to delete it, as with a refused insertion or a removed node.
                    pOut = moved ? nullptr : p;
                }
                result += " " + ErrorText(doc);
                delete pOut;
            }
            ++nNew;
            // Stops at the first mismatch, since later steps would start from documents that
            // already differ.
            ASSERT_EQ(results[0], results[1]) << "seed " << seed << " step " << step;
            ASSERT_EQ(Dump(fast), Dump(walk)) << "seed " << seed << " step " << step;
        }
        EXPECT_EQ(QN_Testing::LevelSearchDifferences(fast.LevelSearch()), 0u) << "seed " << seed;
        nAnswered += QN_Testing::LevelSearchAnswers(fast.LevelSearch());
        EXPECT_EQ(SavedBytes(fast), SavedBytes(walk)) << "seed " << seed;
    }
    // The search must have answered most insertions, or this compared the walk with itself.
    EXPECT_GT(nAnswered, 2000u);
}

// Random excavation datasets, and small ones with cycles, groups and equal sets, imported with
// the search and with the walk: byte-identical files and the same messages.
TEST(LevelSearch, AnImportGivesTheSameFileAsTheWalk)
{
    QN_AppDefaults& defaults = QN_Defaults();
    // The old value is put back at the end of the test. The checks in between use EXPECT, because
    // a failed ASSERT would return before that.
    const bool bImport = defaults.m_bImport;
    defaults.m_bImport = true;
    std::vector<std::string> datasets;
    for (int seed = 1; seed <= 6; ++seed) {
        CQuarnelDoc site;
        // Sizes run from 200 to 1200, and the last two settings go through all four combinations:
        // seed 1 gives -1 and -1, seed 2 gives 30 and -1, seed 3 gives -1 and 10, seed 6 gives 30
        // and 10.
        BuildShapedDiagram(site, SiteShape::Excavation, 200 * seed, uint64_t(seed), false,
                           {seed % 2 ? -1 : 30, seed % 3 ? -1 : 10});
        std::ostringstream out;
        site.WriteTextDataset(out);
        datasets.push_back(out.str());
    }
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 r(seed);
        const int n = 60;
        std::string text = "               Stratigraphic Dataset T\r\n\r\n  Name\r\n";
        for (int i = 0; i < n; ++i) {
            text += "S" + std::to_string(i) + "\r\n            contemporary with: ";
            if (r() % 6 == 0)
                text += "S" + std::to_string(r() % n);
            text += "\r\n            equal to: ";
            if (r() % 6 == 0)
                text += "S" + std::to_string(r() % n);
            text += "\r\n            below: ";
            // Zero to two names, drawn from all 60, so a unit can name itself, a later unit or the
            // same one twice; this is how cycles arise.
            for (int j = int(r() % 3); j > 0; --j)
                text += "S" + std::to_string(r() % n) + ", ";
            text += "\r\n";
        }
        datasets.push_back(text);
    }
    uint64_t nAnswered = 0;
    for (size_t i = 0; i < datasets.size(); ++i) {
        CQuarnelDoc fast, walk;
        // Both switches are set before the import, and Start is not called here: the answers
        // counted below show that the import itself turns the search on.
        QN_Testing::CompareLevelSearchWithWalk(fast.LevelSearch(), true);
        QN_Testing::SetLevelSearchEnabled(walk.LevelSearch(), false);
        for (CQuarnelDoc* doc : {&fast, &walk}) {
            doc->InitNewDiagram();
            doc->m_bAutoRecalcTracks = false;
            std::istringstream in(datasets[i], std::ios::binary);
            doc->ReadTextDataset(in);
            doc->m_bAutoRecalcTracks = true;
        }
        EXPECT_EQ(ErrorText(fast), ErrorText(walk)) << "dataset " << i;
        const QN_Error* e = fast.PeekError();
        const QN_Error* w = walk.PeekError();
        // Each document has its own message list, so the contents are compared, not the pointers.
        if (e && w && e->m_pMessages && w->m_pMessages)
            EXPECT_EQ(*e->m_pMessages, *w->m_pMessages) << "dataset " << i;
        EXPECT_EQ(QN_Testing::LevelSearchDifferences(fast.LevelSearch()), 0u) << "dataset " << i;
        // The search must be off again once the import is done.
        EXPECT_FALSE(fast.LevelSearch().IsOn());
        nAnswered += QN_Testing::LevelSearchAnswers(fast.LevelSearch());
        EXPECT_EQ(SavedBytes(fast), SavedBytes(walk)) << "dataset " << i;
    }
    // The bound applies to the sum over all 14 datasets, so no single one has to reach it.
    EXPECT_GT(nAnswered, 1000u);
    defaults.m_bImport = bImport;
}
