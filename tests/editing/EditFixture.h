// A document for the editing-operation tests: strata made through the document's own
// operations and named by label, the views' notices recorded, and snapshots that compare a
// diagram before and after undo and redo.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "support/DocFixture.h"
#include "support/DocumentChecks.h"

// Records every view notice of a document.
class RecordingViews : public CDocumentViews
{
public:
    struct Notice
    {
        int32_t flags;
        int32_t width;
        int32_t levels;
    };
    void UpdateAllViews(CView*, long, CObject* pHint) override
    {
        const auto* h = DynamicDowncast<QN_Hint>(pHint);
        m_notices.push_back(h ? Notice{h->m_nFlags, h->m_nWidth, h->m_nLevels} : Notice{-1, 0, 0});
    }
    std::vector<Notice> m_notices;
};

class EditFixture : public DocFixture
{
public:
    EditFixture() { doc.SetViews(&views); }
    ~EditFixture() { doc.SetViews(nullptr); }

    // A stratum through CreateStratum, its comment the label in lower case.
    QNCStratum* S(int level, int position, const std::string& label)
    {
        QNCStratum* s = doc.CreateStratum({level, position}, QN_TEXT_LABEL | QN_TEXT_COMMENT, label, "c-" + label, false);
        if (s)
            names[label] = s;
        return s;
    }
    QNCStratum* operator[](const std::string& label) { return names.at(label); }

    CObject* Later(QNCStratum* a, QNCStratum* b) { return doc.CreateRelation(QN_REL_LATER, a, b); }
    CObject* Contemporary(QNCStratum* a, QNCStratum* b) { return doc.CreateRelation(QN_REL_CONTEMPORARY, a, b); }
    CObject* Equal(QNCStratum* a, QNCStratum* b) { return doc.CreateRelation(QN_REL_EQUAL, a, b); }

    // The canonical dump of the diagram as undo and redo must restore it: the extent fitted
    // (undo and redo fit it), and without the group counter (a number once given out stays
    // consumed) and, unless asked, without track numbers (undo re-adds segments at the end of
    // the list, which may resolve ties of the track sweep differently).
    std::string Snapshot(bool bWithTracks = false)
    {
        doc.FitExtent();
        std::istringstream in(DumpDocument(doc, bWithTracks));
        std::string line, out;
        while (std::getline(in, line))
            if (line.rfind("next group", 0) != 0)
                out += line + "\n";
        return out;
    }

    // The orders undo must restore besides the diagram: the sub-relation list (with the
    // track of each slanted segment, which the sweep derives from that order; a vertical
    // segment keeps whatever track it had) and every group's members, groups by label.
    std::string Orders()
    {
        std::map<const CObject*, int> index;
        for (const QNCObject* p : doc.m_lstNodes)
            index.emplace(p, static_cast<int>(index.size()));
        std::string out = "segments";
        for (const QNCSubRelation* s : doc.m_lstSubRelations) {
            out += " " + std::to_string(index[s->m_pEndA]) + "-" + std::to_string(index[s->m_pEndB]);
            if (s->m_pEndA->m_nPosition + s->m_pEndA->GetWidth() / 2 != s->m_pEndB->m_nPosition + s->m_pEndB->GetWidth() / 2)
                out += " T" + std::to_string(s->m_nTrack);
        }
        std::map<std::string, std::string> groups;
        for (const QNCConRelation* g : doc.m_lstConGroups)
            for (const QNCStratum* m : g->m_lstMembers)
                groups[g->m_strLabel] += " " + std::to_string(index[m]);
        for (const auto& [label, members] : groups)
            out += "\ngroup " + label + ":" + members;
        return out + "\n";
    }

    // Whether every gap's track count and every segment's track is what a full recompute
    // gives in the present state.
    std::string StaleTracks()
    {
        std::vector<uint32_t> counts = doc.m_aTrackCount;
        std::vector<int32_t> tracks;
        for (const QNCSubRelation* s : doc.m_lstSubRelations)
            tracks.push_back(s->m_nTrack);
        doc.RecalcLevelTracks(-1);
        std::string result;
        for (size_t g = 0; g < counts.size() && g < doc.m_aTrackCount.size(); ++g)
            if (counts[g] != doc.m_aTrackCount[g])
                result += "gap " + std::to_string(g) + " count " + std::to_string(counts[g]) + " instead of " +
                          std::to_string(doc.m_aTrackCount[g]) + "\n";
        size_t i = 0;
        for (const QNCSubRelation* s : doc.m_lstSubRelations)
            if (tracks[i++] != s->m_nTrack)
                result += "a segment has a stale track\n";
        return result;
    }

    // Runs a successful operation, then checks that undo gives back the diagram before it and
    // redo the diagram after it, with the invariants kept at every step.
    template <class Op>
    void ExpectUndoRedo(Op op, bool bWithTracks = false)
    {
        const std::string before = Snapshot(bWithTracks);
        const size_t nUndo = doc.m_lstUndo.size();
        ASSERT_TRUE(op());
        ASSERT_EQ(CheckInvariants(doc), "");
        ASSERT_EQ(doc.m_lstUndo.size(), nUndo + 1) << "one undo step";
        const std::string after = Snapshot(bWithTracks);
        ASSERT_TRUE(doc.Undo());
        ASSERT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(Snapshot(bWithTracks), before);
        ASSERT_TRUE(doc.Redo());
        ASSERT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(Snapshot(bWithTracks), after);
    }

    // Expects a refusal that changed nothing: same diagram, same undo and redo lists.
    template <class Op>
    void ExpectRefusedUnchanged(Op op)
    {
        const std::string before = Snapshot(true);
        const size_t nUndo = doc.m_lstUndo.size(), nRedo = doc.m_lstRedo.size();
        const Cmd_Composite* pHead = doc.m_lstUndo.empty() ? nullptr : doc.m_lstUndo.front();
        const Cmd_Composite* pRedoHead = doc.m_lstRedo.empty() ? nullptr : doc.m_lstRedo.front();
        EXPECT_FALSE(op());
        EXPECT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(Snapshot(true), before);
        EXPECT_EQ(doc.m_lstUndo.size(), nUndo);
        EXPECT_EQ(doc.m_lstUndo.empty() ? nullptr : doc.m_lstUndo.front(), pHead);
        EXPECT_EQ(doc.m_lstRedo.size(), nRedo);
        EXPECT_EQ(doc.m_lstRedo.empty() ? nullptr : doc.m_lstRedo.front(), pRedoHead);
        EXPECT_EQ(doc.m_nTransactionDepth, 0);
    }

    // The cycle report of the pending error as "A l B c C" (labels and link kinds in turn).
    std::string CycleReport()
    {
        QN_Error* e = doc.PeekError();
        if (!e || !e->m_pCycleLabels || !e->m_pLinkKinds)
            return "(none)";
        std::string text;
        auto k = e->m_pLinkKinds->begin();
        for (const std::string& label : *e->m_pCycleLabels) {
            text += label;
            if (k != e->m_pLinkKinds->end())
                text += std::string(" ") + *k++ + " ";
        }
        return text;
    }

    RecordingViews views;
    std::map<std::string, QNCStratum*> names;
};

// The segment of a relation's path between two nodes, top end first.
inline bool IsSegment(const QNCSubRelation* s, const QNCObject* a, const QNCObject* b)
{
    return s->m_pEndA == a && s->m_pEndB == b;
}
