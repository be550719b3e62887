// Documents and their windows: New Window and the split give views of one document that all
// hear of its changes; Save As and Open; the question before a modified document closes;
// dropped files; the import's flag.
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CPlaceholderView.h"
#include "framework/CRecentFileList.h"
#include "framework/CSplitterWnd.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Hint.h"
#include "resources/QN_ResourceIds.h"
#include "support/DocumentChecks.h"
#include "app/CQtImportExportUI.h"
#include "support/FakeImportExportUI.h"

namespace {

CQuarnelDoc* DocOf(CDocumentHost* host) { return DynamicDowncast<CQuarnelDoc>(host->GetDocument()); }

// Counts the paint events of a widget.

}  // namespace

TEST_F(AppFixture, NewWindowAndTheSplitGiveViewsOfOneDocumentThatAllHearOfItsChanges)
{
    ASSERT_TRUE(Start());
    Frame()->resize(900, 700);
    CDocumentHost* host = Docs().front();
    Frame()->ExecuteCommand(ID_WINDOW_NEW);
    std::vector<CMDIChildWnd*> frames = host->GetFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle(), QStringLiteral("Quarn1:1"));
    EXPECT_EQ(frames[1]->windowTitle(), QStringLiteral("Quarn1:2"));
    EXPECT_EQ(Docs().size(), 1u);

    auto* child = qobject_cast<CChildFrame*>(frames[1]);
    ASSERT_NE(child, nullptr);
    child->resize(400, 300);
    QCoreApplication::processEvents();
    CSplitterWnd* splitter = child->GetSplitter();
    EXPECT_FALSE(splitter->SplitRow(5));  // closer to the edge than the smallest pane
    ASSERT_TRUE(splitter->SplitRow(splitter->height() / 2));
    ASSERT_TRUE(splitter->SplitColumn(splitter->width() / 2));
    EXPECT_EQ(splitter->GetPaneCount(), 4);
    EXPECT_FALSE(splitter->SplitRow(100));  // two rows at most
    ASSERT_EQ(host->GetViews().size(), 5u);  // one in the first window, four panes in the second
    for (CView* v : host->GetViews())
        EXPECT_EQ(v->GetDocument(), host->GetDocument());

    // F6 moves to the next pane and is enabled now.
    child->SetActiveView(splitter->GetPane(0, 0));
    Frame()->GetMdiArea()->setActiveSubWindow(child);
    CCmdUI next(ID_NEXT_PANE);
    Frame()->UpdateCommandUI(next);
    EXPECT_TRUE(next.m_bEnabled);
    Frame()->ExecuteCommand(ID_NEXT_PANE);
    EXPECT_EQ(child->GetActiveView(), splitter->GetPane(0, 1));

    // Every view but the sender hears of a change, and repaints.
    QCoreApplication::processEvents();
    std::vector<CView*> views = host->GetViews();
    std::vector<PaintCounter*> counters;
    for (CView* v : views)
        counters.push_back(new PaintCounter(v));
    auto* spy = new CPlaceholderView;  // a view of the document that records what reaches it
    host->AddView(spy);
    QN_Hint hint;
    hint.m_nFlags = QN_HINT_REPAINT;
    host->GetDocument()->UpdateAllViews(views[0], 0, &hint);
    QCoreApplication::processEvents();
    for (size_t i = 1; i < views.size(); ++i)
        EXPECT_GT(counters[i]->paints, 0) << "view " << i << " did not repaint";
    EXPECT_EQ(spy->m_nUpdateCount, 1);
    EXPECT_EQ(spy->m_nLastHintFlags, QN_HINT_REPAINT);
    host->GetDocument()->UpdateAllViews(spy, 0, nullptr);  // the sender itself hears nothing
    EXPECT_EQ(spy->m_nUpdateCount, 1);
    delete spy;
    EXPECT_EQ(host->GetViews().size(), 5u);

    // Closing a row destroys its views; closing the second window leaves the document open.
    ASSERT_TRUE(splitter->DeleteRow(0));
    EXPECT_EQ(host->GetViews().size(), 3u);
    EXPECT_EQ(splitter->GetRowCount(), 1);
    frames[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(host->GetViews().size(), 1u);
    EXPECT_EQ(host->GetFrames().front()->windowTitle(), QStringLiteral("Quarn1"));
}

TEST_F(AppFixture, SaveAsThenOpenGivesTheSameDocument)
{
    ASSERT_TRUE(Start());
    CQuarnelDoc* doc = DocOf(Docs().front());
    QNCStratum* a = doc->CreateStratum({1, 2}, QN_TEXT_LABEL | QN_TEXT_COMMENT, "A", "first", false);
    QNCStratum* b = doc->CreateStratum({3, 2}, QN_TEXT_LABEL | QN_TEXT_COMMENT, "B", "second", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(doc->CreateRelation(QN_REL_LATER, a, b), nullptr);
    ASSERT_TRUE(doc->IsModified());
    const std::string before = DumpDocument(*doc);

    QTemporaryDir dir;
    const std::string path = dir.filePath("site.qn").toStdString();
    bool asked = false;
    CDocManager::SetFilePrompt([&](std::string& name, bool bOpen, const QString& filter) {
        asked = true;
        EXPECT_FALSE(bOpen);
        EXPECT_EQ(name, "Quarn1.qn");  // the title with the extension, proposed
        EXPECT_TRUE(filter.startsWith(QStringLiteral("Quarn Files (*.qn)")));
        EXPECT_TRUE(filter.contains(QStringLiteral("All Files (*)")));
        name = path;
        return true;
    });
    Frame()->ExecuteCommand(ID_FILE_SAVE_AS);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(m_ui.m_boxes.empty()) << m_ui.m_boxes.front().text;
    EXPECT_EQ(doc->GetTitle(), "site.qn");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarnel - site.qn"));
    ASSERT_NE(m_pApp->GetRecentFileList(), nullptr);
    EXPECT_EQ((*m_pApp->GetRecentFileList())[0], path);
    // The File menu lists it when it opens.
    QMenu* file = Frame()->GetMenuBarMenu(IDR_QUARNTYPE, 0);
    ASSERT_NE(file, nullptr);
    QMetaObject::invokeMethod(file, "aboutToShow");
    QStringList texts;
    for (QAction* a : file->actions())
        texts << a->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&1 ") + QString::fromStdString(path))) << texts.join('|').toStdString();

    Frame()->ExecuteCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(Docs().empty());
    CDocManager::SetFilePrompt([&](std::string& name, bool bOpen, const QString&) {
        EXPECT_TRUE(bOpen);
        name = path;
        return true;
    });
    Frame()->ExecuteCommand(ID_FILE_OPEN);
    ASSERT_EQ(Docs().size(), 1u);
    CQuarnelDoc* opened = DocOf(Docs().front());
    EXPECT_EQ(DumpDocument(*opened), before);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->GetTitle(), "site.qn");
    // Opening it again only brings its window forward.
    EXPECT_EQ(m_pApp->OpenDocumentFile(path), opened);
    EXPECT_EQ(Docs().size(), 1u);
}

TEST_F(AppFixture, ClosingAModifiedDocumentAsksToSaveIt)
{
    ASSERT_TRUE(Start());
    CDocumentHost* host = Docs().front();
    host->GetDocument()->SetModifiedFlag(true);

    m_ui.m_nBoxResult = IDCANCEL;
    Frame()->ExecuteCommand(ID_FILE_CLOSE);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, "Save changes to Quarn1?");
    EXPECT_EQ(m_ui.m_boxes[0].style, unsigned(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(m_ui.m_boxes[0].helpId, unsigned(IDS_ASK_TO_SAVE));
    EXPECT_EQ(Docs().size(), 1u);  // Cancel keeps it

    // The window's close box asks too.
    host->GetFrames().front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_ui.m_boxes.size(), 2u);
    EXPECT_EQ(Docs().size(), 1u);

    // Yes saves under a name first; a cancelled name keeps the document.
    m_ui.m_nBoxResult = IDYES;
    CDocManager::SetFilePrompt([](std::string&, bool, const QString&) { return false; });
    Frame()->ExecuteCommand(ID_FILE_CLOSE);
    EXPECT_EQ(Docs().size(), 1u);
    QTemporaryDir dir;
    const std::string path = dir.filePath("kept.qn").toStdString();
    CDocManager::SetFilePrompt([&](std::string& name, bool, const QString&) {
        name = path;
        return true;
    });
    Frame()->ExecuteCommand(ID_FILE_CLOSE);
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));

    // No closes without saving; leaving the program asks the same.
    Frame()->ExecuteCommand(ID_FILE_NEW);
    Docs().front()->GetDocument()->SetModifiedFlag(true);
    m_ui.m_nBoxResult = IDCANCEL;
    EXPECT_FALSE(m_pApp->CloseMainWindow());
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_EQ(m_ui.m_boxes.back().text, "Save changes to Quarn2?");
    m_ui.m_nBoxResult = IDNO;
    EXPECT_TRUE(m_pApp->CloseMainWindow());
    EXPECT_TRUE(Docs().empty());
}

TEST_F(AppFixture, DroppedFilesOpenAsDiagrams)
{
    ASSERT_TRUE(Start());
    QTemporaryDir dir;
    QString path = dir.filePath("dropped.qn");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.org/x.qn"))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    ASSERT_EQ(Docs().size(), 2u);
    EXPECT_EQ(Docs().back()->GetDocument()->GetTitle(), "dropped.qn");
}

TEST_F(AppFixture, ImportRaisesItsFlagOnlyForTheNewDocument)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_pApp->m_bImport);
    // The import's file dialog answers Cancel: the new window goes again.
    FakeImportExportUI files;
    files.m_bOk = false;
    Frame()->ExecuteCommand(ID_FILE_IMPORT);
    EXPECT_EQ(files.m_dialogs.size(), 1u);
    EXPECT_FALSE(m_pApp->m_bImport);
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Frame()->GetChildFrames().size(), 1u);
}

TEST_F(AppFixture, TheImportAndExportServicesComeWithTheStartAndGoWithTheProgram)
{
    auto program = [] { return dynamic_cast<CQtImportExportUI*>(&QN_GetImportExportUI()); };
    EXPECT_EQ(program(), nullptr);  // nothing in place before the start
    ASSERT_TRUE(Start());
    EXPECT_NE(program(), nullptr);
    Exit();
    m_pApp.reset();
    EXPECT_EQ(program(), nullptr);

    // Services a test put in place first stay in place.
    FakeImportExportUI files;
    m_pApp = std::make_unique<CQuarnelApp>();
    m_pApp->m_bRegisterShellTypes = false;
    ASSERT_TRUE(Start());
    EXPECT_EQ(&QN_GetImportExportUI(), &files);
    Exit();
    m_pApp.reset();
    EXPECT_EQ(&QN_GetImportExportUI(), &files);
}
