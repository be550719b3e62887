/*
 * Checks the text dataset writer against exact bytes and for its side effects on the progress
 * display and the strata. Each test builds a document, writes it to a string stream and compares
 * the text; a recording progress object keeps the calls for checking afterwards. The writer
 * numbers duplicate labels in the strata's scratch arrays, so these are inspected only after
 * writing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "LstTestDiagrams.h"
#include "RecordingProgress.h"
#include "model/CArchive.h"
#include "support/DocumentChecks.h"

namespace {

TEST(LstWriter, WritesTheGoldenBytes)
{
    CQuarnelDoc doc;
    BuildWriterDiagram(doc);
    ASSERT_EQ(CheckInvariants(doc), "");
    // The diagram holds a bend node, which is not written.
    bool bDummy = false;
    for (QNCObject* p : doc.m_lstNodes)
        bDummy = bDummy || DynamicDowncast<QNCDummy>(p);
    // Without a bend node in the list, the byte comparison could not show that such nodes are
    // skipped.
    ASSERT_TRUE(bDummy);

    RecordingProgress progress;
    std::ostringstream out(std::ios::binary);
    doc.WriteTextDataset(out, &progress);
    EXPECT_EQ(out.str(), ReadDataFile("writer_golden.lst"));

    // Ten entries: the bar moves 5, 10, ... 50 once each, under caption 156, then ends.
    EXPECT_EQ(progress.Captions(), std::vector<unsigned>{156});
    EXPECT_EQ(progress.PositionsAfter(156), (std::vector<unsigned>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(progress.EndCount(), 1);
    EXPECT_EQ(progress.m_events.back().kind, 'e');

    // The duplicate numbers stay in the scratch arrays, cut back to two entries.
    for (QNCObject* p : doc.m_lstNodes) {
        if (const QNCStratum* s = DynamicDowncast<QNCStratum>(p)) {
            EXPECT_LE(s->m_aScratch.size(), 2u);
        }
    }
}

TEST(LstWriter, EmptyDiagramGivesTheThreeHeaderLines)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    doc.SetTitle("Empty");
    RecordingProgress progress;
    std::ostringstream out(std::ios::binary);
    doc.WriteTextDataset(out, &progress);
    EXPECT_EQ(out.str(), "               Stratigraphic Dataset Empty\r\n\r\n  Name\r\n");
    // With no entries there is no step to report, yet the end must still be signalled once.
    EXPECT_EQ(progress.PositionsAfter(156), std::vector<unsigned>{});
    EXPECT_EQ(progress.EndCount(), 1);
}

TEST(LstWriter, ScratchLeftByOtherAlgorithmsDoesNotChangeTheNumbers)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    QNCStratum* a = doc.CreateStratum({0, 2}, QN_TEXT_LABEL | QN_TEXT_COMMENT, "A", "", false);
    QNCStratum* b = doc.CreateStratum({0, 10}, QN_TEXT_LABEL | QN_TEXT_COMMENT, "A", "", false);
    ASSERT_TRUE(a && b);
    a->m_aScratch = {7, 8, 9, 10};
    b->m_aScratch = {3, 3, 3};
    const std::string text = WriteToString(doc);
    // The line breaks on both sides make the match a whole line, so A_1 cannot pass for A.
    EXPECT_NE(text.find("\r\nA\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nA_1\r\n"), std::string::npos);
    // Element 0 now holds the duplicate number, 0 for the plain A and 1 for A_1; element 1 keeps
    // its old 8 or 3.
    EXPECT_EQ(a->m_aScratch, (std::vector<uint32_t>{0, 8}));
    EXPECT_EQ(b->m_aScratch, (std::vector<uint32_t>{1, 3}));
}

TEST(LstWriter, AFailingStreamIsAFileError)
{
    CQuarnelDoc doc;
    BuildWriterDiagram(doc);
    RecordingProgress progress;
    std::ostringstream out;
    // A stream with the default exception mask stays silent on failure, so the exception must come
    // from the writer's side.
    out.setstate(std::ios::badbit);
    EXPECT_THROW(doc.WriteTextDataset(out, &progress), CFileException);
    // The progress is hidden also when the writer leaves by the exception.
    EXPECT_EQ(progress.EndCount(), 1);
}

}  // namespace
