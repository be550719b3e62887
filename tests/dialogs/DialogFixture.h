// A document for the element dialogs under the offscreen platform: a new diagram, a recording
// user interface, and a recorder of the hints the document sends to its views.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/DialogControls.h"
#include "model/CQuarnelDoc.h"
#include "support/FakeUserInterface.h"

// Qt needs a QApplication before the first widget is built, so SetUp calls this ahead of
// everything else.
QApplication& TestApp();

// The hints of UpdateAllViews, copied.
struct HintRecorder : CDocumentViews
{
    struct Entry
    {
        bool hasHint = false;
        int32_t flags = 0;
        // Pointers only, not copies of the nodes: compare them, but do not count on a node still
        // being in the diagram.
        std::vector<QNCObject*> nodes;
        size_t relations = 0;
    };
    std::vector<Entry> entries;
    void UpdateAllViews(CView*, long, CObject* pHint) override
    {
        Entry e;
        // A call with no hint, or with one of another class, still leaves an entry, with hasHint
        // false.
        if (auto* h = DynamicDowncast<QN_Hint>(pHint)) {
            e.hasHint = true;
            e.flags = h->m_nFlags;
            e.nodes.assign(h->m_lstNodes.begin(), h->m_lstNodes.end());
            e.relations = h->m_lstRelations.size();
        }
        entries.push_back(e);
    }
};

struct DialogFixture : ::testing::Test
{
    FakeUserInterface ui;
    CQuarnelDoc doc;
    HintRecorder views;

    void SetUp() override
    {
        TestApp();
        doc.InitNewDiagram();
        doc.SetViews(&views);
    }
    // Members are destroyed in reverse order, so the recorder goes before the document, which must
    // not keep a pointer to it.
    void TearDown() override { doc.SetViews(nullptr); }

    QNCStratum* Stratum(int level, int position, const std::string& label, const std::string& comment = {})
    {
        return doc.CreateStratum(QN_Place{level, position}, QN_TEXT_LABEL | QN_TEXT_COMMENT, label, comment, false);
    }
    size_t UndoCount() const { return doc.m_lstUndo.size(); }

    // Gives null when the control is not a W, so asking for the wrong class shows up as a null
    // pointer and not as a bad cast.
    template <class W = QWidget>
    static W* Item(QWidget* dialog, unsigned id)
    {
        return qobject_cast<W*>(GetDlgItem(dialog, id));
    }
    static std::vector<std::string> Texts(QListWidget* list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
};
