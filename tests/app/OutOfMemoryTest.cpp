// Out of memory never ends the program: a command that runs out of memory shows the message,
// its diagram goes back to where it stood, the other diagrams are left alone and a failed
// import or open makes no window. First with the failure thrown where a command would meet it,
// then with a real one in a limited address space.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>

#include "AppFixture.h"
#include "FailingAllocation.h"
#include "framework/CDialog.h"
#include "framework/DialogControls.h"
#include "view/CQuarnelView.h"
#include "generators/SiteShapes.h"
#include "framework/CWinApp.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "support/DocumentChecks.h"
#include "support/FakeImportExportUI.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// What an edit had made when an allocation failed is not always freed (a new stratum or path
// segment the failed edit made, and the toolkit's own objects): the leak checker leaves alone
// what is allocated while this lives. The address checks still apply.
#if defined(__SANITIZE_ADDRESS__)
using LeaksOfFailedEditsIgnored = __lsan::ScopedDisabler;
#else
struct LeaksOfFailedEditsIgnored
{
};
#endif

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
    // Closes the diagram's window, when there is one, and opens a new diagram in its place.
    void RenewDiagram(CQuarnelDoc*& doc)
    {
        if (doc)
            Template()->FindHost(doc)->OnCloseDocument();
        doc = NewDiagram();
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
    // A new diagram in its window, the view large enough for what the tests click.
    CQuarnelView* NewDiagramInView(CQuarnelDoc*& doc)
    {
        doc = NewDiagram();
        auto* view = static_cast<CQuarnelView*>(m_pApp->GetActiveDiagramView());
        if (view)
            view->resize(800, 600);
        return view;
    }
    static void SendMouse(QWidget* w, QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Prepares, then runs the step with its nth allocation failing, for n = 1, 2, ... until it runs
    // without meeting the failure; after each failed run, check(n) says what is wrong (empty:
    // nothing). Answers how many runs failed.
    template <class Prepare, class Step, class Check>
    int FailEachAllocation(Prepare prepare, Step step, Check check)
    {
        int failed = 0;
        for (uint64_t n = 1; n < 100000; ++n) {
            prepare();
            m_ui.m_boxes.clear();
            FailAllocationAt(n);
            step();
            const bool hit = AllocationFailed();
            FailAllocationAt(0);
            if (!hit)
                return failed;
            ++failed;
            const std::string wrong = check(n);
            if (!wrong.empty()) {
                ADD_FAILURE() << "allocation " << n << ": " << wrong;
                return failed;
            }
        }
        ADD_FAILURE() << "the step never ran through";
        return failed;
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
        // 20,000 strata of an excavation: about 640,000 bend nodes and some 200 MB for the
        // layout, far above the limit of 64 MB more than the program has mapped.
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
            AddressSpaceLimit limit(64u << 20);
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
            AddressSpaceLimit limit(64u << 20);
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

// When even the diagram as it was no longer fits, its bytes go to a file of the user's own that
// opens as that diagram; the window keeps an empty diagram that cannot be saved over the file.
TEST_F(OutOfMemory, ADiagramThatCannotBeReadBackGoesToARecoveryFile)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QByteArray previousState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    ASSERT_TRUE(Start());
    CQuarnelDoc* doc = NewDiagram();
    QNCStratum* a = Stratum(doc, 1, 30, "A");
    QNCStratum* b = Stratum(doc, 4, 1, "B");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    const std::string file = state.filePath(QStringLiteral("site.qn")).toStdString();
    ASSERT_TRUE(doc->OnSaveDocument(file));
    doc->SetPathName(file);
    std::vector<uint8_t> onDisk = SavedBytes(*doc);
    // Unsaved work, only in memory.
    ASSERT_NE(Stratum(doc, 2, 60, "unsaved"), nullptr);
    const std::vector<uint8_t> before = SavedBytes(*doc);
    m_ui.m_boxes.clear();

    EXPECT_FALSE(AfxRunCommand([&] {
        doc->KeepImageForCommand();
        doc->Generate();
        // The failure, and then the next allocation fails too: going back cannot read the
        // image back.
        FailAllocationAt(1);
        throw std::bad_alloc();
    }));
    EXPECT_TRUE(AllocationFailed());
    FailAllocationAt(0);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    const std::string& text = m_ui.m_boxes[0].text;
    EXPECT_EQ(text.rfind(m_strMessage + "\n", 0), 0u) << text;
    const std::string folder = state.filePath(QStringLiteral("Varnix/recovered-")).toStdString();
    const size_t at = text.find(folder);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t end = text.find(':', at);
    ASSERT_NE(end, std::string::npos);
    const std::string kept = text.substr(at, end - at);
    EXPECT_EQ(kept.substr(kept.size() - 8), "-site.qn");
    {
        std::ifstream in(kept, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, before);
    }
    // An empty diagram with no file: saving asks for a name, the file on disk is as saved.
    EXPECT_TRUE(doc->m_lstNodes.empty());
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->GetTitle(), "site.qn");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(CheckInvariants(*doc), "");
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, onDisk);
    }
    // The file opens as the diagram with the unsaved work.
    auto* reopened = static_cast<CQuarnelDoc*>(m_pApp->OpenDocumentFile(kept));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SavedBytes(*reopened), before);
    if (previousState.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", previousState);
}

// Undo and redo that run out of memory at any allocation leave a whole diagram whose lists
// match it: either the step did not run (its list emptied, as after any failed undo or redo,
// when it had begun) or it ran; a box says so.
TEST_F(OutOfMemory, UndoAndRedoThatRunOutLeaveTheDiagramAsItWas)
{
    ASSERT_TRUE(Start());
    CQuarnelDoc* doc = nullptr;
    // Relations with bend nodes, an equal set, then a stratum deleted with its relations: the
    // step undone and redone. Each time in a new window (group labels are not drawn again).
    auto build = [&] {
        RenewDiagram(doc);
        QNCStratum* a = Stratum(doc, 1, 1, "A");
        QNCStratum* b = Stratum(doc, 4, 20, "B");
        QNCStratum* c = Stratum(doc, 7, 5, "C");
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, b, c));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, c));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_CONTEMPORARY, a, Stratum(doc, 1, 40, "D")));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_EQUAL, c, Stratum(doc, 7, 30, "E")));
        ASSERT_TRUE(doc->DeleteStratum(b, true));
    };
    build();
    const std::string applied = DumpDocument(*doc);
    const size_t steps = doc->m_lstUndo.size();
    ASSERT_GE(steps, 2u);
    ASSERT_TRUE(doc->Undo());
    const std::string undone = DumpDocument(*doc);
    ASSERT_NE(undone, applied);

    // The step from `from` (with nFrom steps in its list and nOther in the other) towards `to`.
    auto check = [&](bool undo, const std::string& from, const std::string& to, size_t nFrom, size_t nOther) {
        const std::string failed = QN_LoadString(undo ? IDS_UNDO_FAILED : IDS_REDO_FAILED) + "\n" + m_strMessage;
        const auto& source = undo ? doc->m_lstUndo : doc->m_lstRedo;
        const auto& target = undo ? doc->m_lstRedo : doc->m_lstUndo;
        std::string wrong;
        if (std::string bad = CheckInvariants(*doc); !bad.empty())
            wrong += bad + "; ";
        const std::string dump = DumpDocument(*doc);
        const std::string box = m_ui.m_boxes.size() == 1 ? m_ui.m_boxes[0].text : std::string();
        if (dump == from) {
            const bool began = box == failed && source.empty() && target.size() == nOther;
            // Not begun, or run and then taken back by the command's roll-back (which drops it).
            const bool notRun =
                box == m_strMessage && (source.size() == nFrom || source.empty()) && target.size() == nOther;
            if (!began && !notRun)
                wrong += "not run, but the lists or the box do not say so; ";
        } else if (dump == to) {
            if (source.size() != nFrom - 1 || target.size() != nOther + 1 || m_ui.m_boxes.size() > 1)
                wrong += "run, but the lists do not match; ";
        } else {
            wrong += "neither before nor after the step; ";
        }
        return wrong;
    };
    const int undoRuns = FailEachAllocation(
        build, [&] { Frame()->ExecuteCommand(ID_LAYOUT_UNDO); },
        [&](uint64_t) { return check(true, applied, undone, steps, 0); });
    EXPECT_GT(undoRuns, 10);
    EXPECT_EQ(DumpDocument(*doc), undone);

    const int redoRuns = FailEachAllocation(
        [&] {
            build();
            ASSERT_TRUE(doc->Undo());
        },
        [&] { Frame()->ExecuteCommand(ID_LAYOUT_REDO); },
        [&](uint64_t) { return check(false, undone, applied, 1, steps - 1); });
    EXPECT_GT(redoRuns, 10);
    EXPECT_EQ(DumpDocument(*doc), applied);
    // With the memory back, the history still works.
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(DumpDocument(*doc), undone);
}

// Deleting a stratum whose relations run long and share a bend node with another one runs out
// of memory at any allocation: the command's roll-back leaves the diagram as before it, or the
// deletion is done whole.
TEST_F(OutOfMemory, ADeletionOfLongPathsThatRunsOutLeavesTheDiagramAsItWas)
{
    ASSERT_TRUE(Start());
    CQuarnelDoc* doc = nullptr;
    QNCStratum* b = nullptr;
    auto build = [&] {
        RenewDiagram(doc);
        QNCStratum* a = Stratum(doc, 1, 1, "A");
        b = Stratum(doc, 2, 30, "B");
        QNCStratum* c = Stratum(doc, 8, 5, "C");
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, c));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, b, c));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, b, Stratum(doc, 6, 40, "D")));
        ASSERT_TRUE(doc->CreateRelation(QN_REL_EQUAL, c, Stratum(doc, 8, 30, "E")));
    };
    build();
    const std::string before = DumpDocument(*doc);
    ASSERT_TRUE(doc->DeleteStratum(b, true));
    const std::string after = DumpDocument(*doc);
    const int runs = FailEachAllocation(
        build, [&] { AfxRunCommand([&] { doc->DeleteStratum(b, true); }); },
        [&](uint64_t) {
            std::string wrong = CheckInvariants(*doc);
            const std::string dump = DumpDocument(*doc);
            if (dump != before && dump != after)
                wrong += "neither before nor after the deletion; ";
            return wrong;
        });
    EXPECT_GT(runs, 10);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(DumpDocument(*doc), before);
}

// Editing with the mouse runs out of memory at any allocation: a new stratum, a new relation,
// a stratum dropped at another place. The program goes on, the diagram is as before the event.
TEST_F(OutOfMemory, MouseEditingThatRunsOutLeavesTheDiagramAsItWas)
{
    ASSERT_TRUE(Start());
    const LeaksOfFailedEditsIgnored ignored;
    CQuarnelDoc* doc = nullptr;
    CQuarnelView* view = NewDiagramInView(doc);
    ASSERT_NE(view, nullptr);
    QNCStratum* a = Stratum(doc, 1, 1, "A");
    QNCStratum* b = Stratum(doc, 5, 1, "B");
    ASSERT_TRUE(a && b);
    const QN_ElementRef refA(a), refB(b);
    auto centre = [&](const QN_ElementRef& ref) {
        CRect r = view->GetElementRect(doc->Resolve<QNCStratum>(ref));
        CPoint p = view->LogicalToClient(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        return QPoint(p.x, p.y);
    };
    bool toolkit = false;
    // The diagram without its track lanes: the edits recompute them, which the roll-back of a
    // failed one may do for more gaps than the edit did.
    auto dumped = [&] { return DumpDocument(*doc, false); };
    auto unchanged = [&](std::string& dump) {
        return [&](uint64_t) {
            std::string wrong;
            if (dumped() != dump && m_ui.m_boxes.empty() && !toolkit) {
                // Met where the program could make do (its memory reserve): the edit was made.
                // Undone, the diagram is the next one to edit (its tracks as a recompute gives).
                if (!doc->Undo())
                    wrong += "the edit cannot be undone; ";
                dump = dumped();
                return wrong;
            }
            if (dumped() != dump)
                wrong += "the diagram changed; ";
            if (std::string bad = CheckInvariants(*doc); !bad.empty())
                wrong += bad + "; ";
            if (toolkit ? !m_ui.m_boxes.empty() : Boxes(m_strMessage) != 1)
                wrong += "no out-of-memory message; ";
            return wrong;
        };
    };
    // The events of each case, made before the failure is set (making one asks for memory).
    std::vector<std::unique_ptr<QMouseEvent>> events;
    auto event = [&](QEvent::Type type, QPoint at) {
        events.push_back(std::make_unique<QMouseEvent>(type, at, view->mapToGlobal(at), Qt::LeftButton,
                                                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                                       Qt::NoModifier));
    };
    // The toolkit makes what it keeps for a widget at the widget's first mouse event: made now,
    // what runs out below is the view's editing, not the toolkit on its way there.
    SendMouse(view, QEvent::MouseMove, QPoint(1, 1));
    // Each case readies the view with events that do not fail, then makes the one event that
    // edits: the failure is met in that event.
    struct Case
    {
        const char* name;
        int mode;
        std::function<void()> ready;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"new stratum", 1, [] {}, [&] { event(QEvent::MouseButtonPress, centre(refB) + QPoint(300, 0)); }},
        {"new relation", 2,
         [&] {
             SendMouse(view, QEvent::MouseButtonPress, centre(refA));
             SendMouse(view, QEvent::MouseButtonRelease, centre(refA));
         },
         [&] { event(QEvent::MouseButtonPress, centre(refB)); }},
        {"drag", 0,
         [&] {
             SendMouse(view, QEvent::MouseButtonPress, centre(refA));
             SendMouse(view, QEvent::MouseMove, centre(refA) + QPoint(200, 0));
         },
         [&] { event(QEvent::MouseButtonRelease, centre(refA) + QPoint(200, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = dumped();
        auto prepare = [&] {
            // A drag the failure left going ends without a drop.
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(view, &deactivate);
            view->SetEditMode(c.mode);
            c.ready();
            events.clear();
            c.edit();
        };
        auto send = [&] {
            toolkit = false;
            for (const auto& e : events) {
                try {
                    QApplication::sendEvent(view, e.get());
                } catch (const std::bad_alloc&) {
                    // The toolkit's own delivery ran out before the view had the event.
                    toolkit = true;
                    return;
                }
            }
        };
        const int runs = FailEachAllocation(prepare, send, unchanged(before));
        EXPECT_GT(runs, 0);
        EXPECT_NE(dumped(), before);
        EXPECT_EQ(CheckInvariants(*doc), "");
    }
}

// OK of an element dialog runs out of memory at any allocation: the dialog closes as with
// Cancel and the diagram is as before the dialog.
TEST_F(OutOfMemory, ADialogsOkThatRunsOutClosesItAsCancel)
{
    ASSERT_TRUE(Start());
    const LeaksOfFailedEditsIgnored ignored;
    CQuarnelDoc* doc = nullptr;
    CQuarnelView* view = NewDiagramInView(doc);
    ASSERT_NE(view, nullptr);
    QNCStratum* a = Stratum(doc, 1, 1, "A");
    ASSERT_NE(a, nullptr);
    const QN_ElementRef ref(a);
    view->SetSelection(a);
    CRect r = view->GetElementRect(a);
    const CPoint p = view->LogicalToClient(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    const QPoint at(p.x, p.y);

    uint64_t failAt = 0;
    int shown = 0, result = 0;
    bool hit = false;
    CDialog::SetModalRunner([&](CDialog& dialog) -> int {
        ++shown;
        auto* label = dialog.findChild<QLineEdit*>();
        auto* ok = qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK));
        if (!label || !ok)
            return IDCANCEL;
        label->setText(QStringLiteral("renamed"));
        // The button box's own guard of itself, made before the failure is set: what runs out
        // is the dialog's OK, not the toolkit on its way there.
        QPointer<QDialogButtonBox> buttons(dialog.findChild<QDialogButtonBox*>());
        FailAllocationAt(failAt);
        ok->click();
        hit = AllocationFailed();
        FailAllocationAt(0);
        result = dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        return result;
    });
    const std::string before = DumpDocument(*doc);
    int failures = 0;
    for (failAt = 1; failAt < 100000; ++failAt) {
        m_ui.m_boxes.clear();
        shown = 0;
        result = 0;
        view->SetEditMode(0);
        view->SetSelection(doc->Resolve<QNCStratum>(ref));
        SendMouse(view, QEvent::MouseButtonDblClick, at);
        ASSERT_EQ(shown, 1);
        if (!hit)
            break;
        ++failures;
        if (result == IDOK) {
            // Met where the program could make do (its memory reserve): the dialog did its work.
            ASSERT_TRUE(m_ui.m_boxes.empty()) << failAt;
            ASSERT_EQ(doc->Resolve<QNCStratum>(ref)->GetLabel(-1), "renamed") << failAt;
            ASSERT_TRUE(doc->Undo());
        } else {
            ASSERT_EQ(result, IDCANCEL) << failAt;
            ASSERT_EQ(Boxes(m_strMessage), 1u) << failAt;
        }
        ASSERT_EQ(DumpDocument(*doc), before) << failAt;
        ASSERT_EQ(CheckInvariants(*doc), "") << failAt;
    }
    CDialog::SetModalRunner(nullptr);
    EXPECT_GT(failures, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(doc->Resolve<QNCStratum>(ref)->GetLabel(-1), "renamed");
}
