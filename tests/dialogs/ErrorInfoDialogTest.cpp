/*
 * Checks how an error becomes the heading and detail text of the error dialog. Cycle text is
 * formatted from a hand-built error first, then from one that a refused merge left in the
 * document. The dialog reads the document's pending error, so the tests leave one there before
 * building it.
 */
#include <QLabel>
#include <QPlainTextEdit>

#include "DialogFixture.h"
#include "dialogs/CErrorInfoDialog.h"
#include "resources/QN_ResourceIds.h"

namespace {

// The first label is repeated at the end, so n links need n + 1 labels and n kinds: A, B, C, A
// goes with "lcl". The caller owns the result.
QN_Error* CycleError(std::vector<std::string> labels, std::string kinds)
{
    auto* e = new QN_Error(QN_ERR_CYCLE, IDS_ERR_CYCLE);
    e->m_pCycleLabels = std::make_unique<std::list<std::string>>(labels.begin(), labels.end());
    // Null strata make sure the sentences come from the labels alone.
    e->m_pCycleStrata = std::make_unique<std::list<QNCStratum*>>(labels.size(), nullptr);
    for (char k : kinds)
        e->AddLinkKind(k);
    return e;
}

}  // namespace

using ErrorInfoDialog = DialogFixture;

TEST_F(ErrorInfoDialog, CycleSentencesPerLinkKind)
{
    struct Case
    {
        std::vector<std::string> labels;
        std::string kinds;
        // Link i joins labels i and i + 1. In "l?e" the unknown '?' drops the sentence for B to C,
        // while C to A keeps its own labels.
        std::string details;
    } cases[] = {
        {{"A", "B", "C", "A"}, "lcl",
         "Stratum 'A' is later than stratum 'B'\r\nStratum 'B' is contemporary with stratum 'C'\r\n"
         "Stratum 'C' is later than stratum 'A'\r\n"},
        {{"A", "B", "C", "A"}, "l?e",
         "Stratum 'A' is later than stratum 'B'\r\nStratum 'C' is equal with stratum 'A'\r\n"},
        {{"A=B", "C", "A=B"}, "ll", "Stratum 'A=B' is later than stratum 'C'\r\nStratum 'C' is later than stratum 'A=B'\r\n"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QN_Error> e(CycleError(c.labels, c.kinds));
        EXPECT_EQ(CErrorInfoDialog::FormatDetails(*e), c.details) << c.kinds;
    }
}

TEST_F(ErrorInfoDialog, ImportReportLinesInOrderWithoutEmptyOnes)
{
    auto* e = new QN_Error(QN_ERR_IMPORT, IDS_ERR_IMPORT_ERRORS);
    e->m_pMessages = std::make_unique<std::list<std::string>>(std::list<std::string>{"first", "", "second", "third"});
    doc.SetError(e);
    CErrorInfoDialog dlg(doc);
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.GetHeading().toStdString(), "There were import errors");
    EXPECT_EQ(dlg.GetDetails().toStdString(), "first\nsecond\nthird");
    // Filling the dialog empties the message list, though the error itself is still there to read.
    EXPECT_TRUE(e->m_pMessages->empty());
    // Only Cancel closes it.
    EXPECT_EQ(Item(&dlg, IDOK), nullptr);
    auto* cancel = Item<QPushButton>(&dlg, IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isDefault());
}

// An equal merge whose nested relation closes a longer cycle reports a cycle through the new
// equal set, which the roll-back then frees: the dialog must show it from the recorded labels.
TEST_F(ErrorInfoDialog, CycleThroughARolledBackEqualSetShowsItsLabels)
{
    QNCStratum* a = Stratum(0, 1, "A");
    QNCStratum* c = Stratum(1, 1, "C");
    QNCStratum* d = Stratum(2, 1, "D");
    QNCStratum* b = Stratum(3, 1, "B");
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, a, c));
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, c, d));
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, d, b));
    doc.DeleteError();
    // With A and B in one set, A later than C, C than D and D than B closes the ring A=B, C, D,
    // A=B, so the merge is refused.
    EXPECT_EQ(doc.CreateRelation(QN_REL_EQUAL, a, b), nullptr);
    QN_Error* e = doc.PeekError();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_nKind, QN_ERR_CYCLE);
    CErrorInfoDialog dlg(doc);
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.GetHeading().toStdString(), "The following relations form a cycle");
    const std::string details = dlg.GetDetails().toStdString();
    EXPECT_NE(details.find("is later than stratum"), std::string::npos) << details;
    EXPECT_NE(details.find("A=B"), std::string::npos) << details;
}
