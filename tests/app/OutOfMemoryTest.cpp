// Out of memory never ends the program: a command that runs out of memory shows the message,
// its diagram goes back to where it stood, the other diagrams are left alone and a failed
// import or open makes no window. First with the failure thrown where a command would meet it,
// then with a real one in a limited address space.
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <new>

#include "AppFixture.h"
#include "generators/SiteShapes.h"
#include "framework/CWinApp.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "support/DocumentChecks.h"
#include "support/FakeImportExportUI.h"

namespace {

// The file dialog of the import runs out of memory.
class FailingFileDialog : public FakeImportExportUI
{
public:
    bool RunFileDialog(bool, const std::vector<QN_FileFilter>&, unsigned, std::string&, int&) override
    {
        throw std::bad_alloc();
    }
};

// The address space the process has mapped now (VmSize), in bytes.
uint64_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Limits the address space to what is mapped now and nExtra bytes more, for its lifetime.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(uint64_t nExtra)
    {
        ::getrlimit(RLIMIT_AS, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = MappedBytes() + nExtra;
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_previous); }

private:
    rlimit m_previous{};
};

class OutOfMemory : public AppFixture
{
protected:
    CQuarnelDoc* NewDiagram()
    {
        m_pApp->OnFileNew();
        return static_cast<CQuarnelDoc*>(Docs().back()->GetDocument());
    }
    static QNCStratum* Stratum(CQuarnelDoc* doc, int level, int position, const std::string& label)
    {
        return doc->CreateStratum({level, position}, QN_TEXT_LABEL, label, "", true);
    }
    size_t Boxes(const std::string& text) const
    {
        size_t n = 0;
        for (const auto& box : m_ui.m_boxes)
            n += box.text.find(text) != std::string::npos;
        return n;
    }
    const std::string m_strMessage = QN_LoadString(IDS_FAILED_MEMORY_ALLOC);
};

}  // namespace

TEST_F(OutOfMemory, ACommandThatRunsOutRollsItsDiagramBackAndLeavesTheOthers)
{
    ASSERT_TRUE(Start());
    CQuarnelDoc* other = NewDiagram();
    ASSERT_NE(Stratum(other, 1, 1, "kept"), nullptr);
    CQuarnelDoc* doc = NewDiagram();
    QNCStratum* a = Stratum(doc, 1, 1, "A");
    QNCStratum* b = Stratum(doc, 2, 1, "B");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    doc->SetModifiedFlag(false);
    // As after an undo, the number the new stratum drew stays drawn: the rest is as before.
    const std::string before = DumpDocument(*doc);
    const std::vector<uint8_t> otherBefore = SavedBytes(*other);
    const size_t undo = doc->m_lstUndo.size();
    m_ui.m_boxes.clear();

    // An operation inside another one, each with its transaction open, when memory runs out.
    const bool ok = AfxRunCommand([&] {
        doc->BeginTransaction("outer");
        QNCStratum* c = Stratum(doc, 3, 5, "C");
        doc->BeginTransaction("nested");
        doc->CreateRelation(QN_REL_LATER, b, c);
        throw std::bad_alloc();
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, m_strMessage);
    EXPECT_EQ(doc->m_nTransactionDepth, 0);
    EXPECT_EQ(DumpDocument(*doc), before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_lstUndo.size(), undo);
    EXPECT_TRUE(doc->m_lstRedo.empty());
    EXPECT_EQ(CheckInvariants(*doc), "");
    EXPECT_EQ(SavedBytes(*other), otherBefore);
    EXPECT_TRUE(other->IsModified());
    // The history from before the command still undoes and redoes.
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(DumpDocument(*doc), before);
}

TEST_F(OutOfMemory, ALayoutThatRunsOutGivesBackTheDiagramAndItsFlags)
{
    ASSERT_TRUE(Start());
    CQuarnelDoc* doc = NewDiagram();
    QNCStratum* a = Stratum(doc, 1, 30, "A");
    QNCStratum* b = Stratum(doc, 4, 1, "B");
    QNCStratum* c = Stratum(doc, 2, 60, "C");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, c, b));
    const std::vector<uint8_t> before = SavedBytes(*doc);
    m_ui.m_boxes.clear();

    // The layout records nothing: it has changed the diagram when memory runs out.
    EXPECT_FALSE(AfxRunCommand([&] {
        doc->KeepImageForCommand();
        doc->m_bRecordUndo = false;
        doc->m_bAutoRecalcTracks = false;
        doc->Generate();
        ASSERT_NE(SavedBytes(*doc), before);
        throw std::bad_alloc();
    }));
    EXPECT_EQ(Boxes(m_strMessage), 1u);
    EXPECT_EQ(SavedBytes(*doc), before);
    EXPECT_TRUE(doc->m_bRecordUndo);
    EXPECT_TRUE(doc->m_bAutoRecalcTracks);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(CheckInvariants(*doc), "");
    // The diagram read back is a whole one: it lays out and saves.
    doc->Generate();
    EXPECT_EQ(CheckInvariants(*doc), "");
}

TEST_F(OutOfMemory, AnImportThatRunsOutMakesNoWindow)
{
    ASSERT_TRUE(Start());
    CQuarnelDoc* other = NewDiagram();
    ASSERT_NE(Stratum(other, 1, 1, "kept"), nullptr);
    const std::vector<uint8_t> otherBefore = SavedBytes(*other);
    const size_t windows = Docs().size();
    FailingFileDialog files;
    m_ui.m_boxes.clear();
    Frame()->ExecuteCommand(ID_FILE_IMPORT);
    EXPECT_EQ(Docs().size(), windows);
    EXPECT_FALSE(QN_Defaults().m_bImport);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].text, m_strMessage);
    EXPECT_EQ(SavedBytes(*other), otherBefore);
}

// The real thing: a limited address space, an excavation whose layout needs far more, and the
// program still running afterwards with every diagram as it was. Runs in a child process of
// its own (the limit must not reach the other tests).
TEST_F(OutOfMemory, ImportAndLayoutInALimitedAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: RLIMIT_AS cannot be used";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto scenario = [this]() -> std::string {
        if (!Start())
            return "the program did not start";
        QTemporaryDir dir;
        // 20,000 strata of an excavation: about 570,000 bend nodes and 390 MB for the layout.
        const std::string lst = dir.filePath(QStringLiteral("site.lst")).toStdString();
        const std::string qn = dir.filePath(QStringLiteral("site.qn")).toStdString();
        {
            CQuarnelDoc site;
            BuildShapedDiagram(site, SiteShape::Excavation, 20000, 7, false);
            site.RecalcLevelTracks(-1);
            std::ofstream out(lst, std::ios::binary);
            site.WriteTextDataset(out);
            if (!site.OnSaveDocument(qn))
                return "the site could not be saved";
        }
        CQuarnelDoc* other = NewDiagram();
        Stratum(other, 1, 1, "kept");
        const std::vector<uint8_t> otherBefore = SavedBytes(*other);
        const size_t windows = Docs().size();
        std::string failures;
        auto check = [&](bool ok, const char* what) {
            if (!ok)
                failures += std::string(what) + "\n";
        };

        FakeImportExportUI files;
        files.m_strPath = lst;
        m_ui.m_boxes.clear();
        {
            AddressSpaceLimit limit(150u << 20);
            Frame()->ExecuteCommand(ID_FILE_IMPORT);
        }
        check(Docs().size() == windows, "the failed import left a window");
        check(Boxes(m_strMessage) == 1, "the import did not report the out-of-memory message once");

        // The same site not laid out, opened and laid out in its window.
        auto* doc = static_cast<CQuarnelDoc*>(m_pApp->OpenDocumentFile(qn));
        if (!doc)
            return "the site did not open";
        const std::vector<uint8_t> before = SavedBytes(*doc);
        m_ui.m_boxes.clear();
        {
            AddressSpaceLimit limit(150u << 20);
            Frame()->ExecuteCommand(ID_LAYOUT_GENERATE);
        }
        check(Boxes(m_strMessage) == 1, "the layout did not report the out-of-memory message once");
        check(SavedBytes(*doc) == before, "the diagram is not as before the layout");

        check(CheckInvariants(*doc).empty(), "the diagram is damaged");
        check(SavedBytes(*other) == otherBefore, "another diagram changed");
        // With the memory back, the layout runs.
        m_ui.m_boxes.clear();
        Frame()->ExecuteCommand(ID_LAYOUT_GENERATE);
        check(m_ui.m_boxes.empty(), "the layout failed with enough memory");
        check(SavedBytes(*doc) != before, "the layout changed nothing");
        return failures;
    };
    EXPECT_EXIT(
        {
            const std::string failures = scenario();
            std::fputs(failures.c_str(), stderr);
            std::fflush(stderr);
            ::_exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}
