// File > Import and File > Export through the running application's menu commands.
#include <fstream>

#include "ExportFixture.h"
#include "app/AppFixture.h"
#include "resources/QN_ResourceIds.h"

namespace {

// Runs the export and import menu commands through the application's frame. The fake file dialog
// in files answers with the path and type a test has set, so these must be set before
// ExecuteCommand; message boxes collect in m_ui. Each test calls Start() before it uses the frame.
struct CommandWiringTest : AppFixture
{
    FakeImportExportUI files;
    QTemporaryDir out;

    void SetUp() override
    {
        // Qt needs its QApplication before a widget is made, so it is obtained before the base
        // set-up runs.
        TestApp();
        AppFixture::SetUp();
        ASSERT_TRUE(out.isValid());
    }
    std::string Path(const std::string& name) const { return out.filePath(QString::fromStdString(name)).toStdString(); }
    CQuarnelDoc* ActiveDoc() const { return dynamic_cast<CQuarnelDoc*>(m_pApp->GetActiveDiagramDocument()); }
};

TEST_F(CommandWiringTest, ExportWritesTheActiveDiagram)
{
    ASSERT_TRUE(Start());
    Frame()->ExecuteCommand(ID_FILE_NEW);
    CQuarnelDoc* doc = ActiveDoc();
    ASSERT_TRUE(doc);
    doc->CreateStratum(QN_Place{1, 2}, QN_TEXT_LABEL, "Wall", std::string(), true);
    doc->UpdateAllViews(nullptr);
    files.m_strPath = Path("wall");
    // Type 2 is the enhanced metafile. The chosen path has no extension, so the result is looked
    // for as wall.emf.
    files.m_nFilterIndex = 2;
    Frame()->ExecuteCommand(ID_FILE_EXPORT);
    ASSERT_EQ(files.m_dialogs.size(), 1u);
    EXPECT_FALSE(files.m_dialogs[0].bImport);
    EXPECT_TRUE(m_ui.m_boxes.empty());
    std::ifstream emf(Path("wall.emf"), std::ios::binary);
    char head[44] = {};
    ASSERT_TRUE(emf.read(head, sizeof head));
    EXPECT_EQ(std::string(head + 40, 4), " EMF");
    EXPECT_FALSE(m_pApp->m_bExport);
}

TEST_F(CommandWiringTest, ImportOpensTheDatasetLaidOutInANewWindow)
{
    ASSERT_TRUE(Start());
    const size_t windows = Frame()->GetChildFrames().size();
    // A names B below it and B names A above it: one relation told from both ends, hence two nodes
    // but one relation. The temporary stream closes at the end of the statement, so the file is
    // complete before the import.
    std::ofstream(Path("site.lst"), std::ios::binary)
        << "               Stratigraphic Dataset Trench 4\r\n\r\n  Name\r\n"
           "A\r\n            above: \r\n            contemporary with: \r\n            equal to: \r\n"
           "            below: B\r\n"
           "B\r\n            above: A\r\n            contemporary with: \r\n            equal to: \r\n"
           "            below: \r\n";
    files.m_strPath = Path("site.lst");
    Frame()->ExecuteCommand(ID_FILE_IMPORT);
    ASSERT_EQ(files.m_dialogs.size(), 1u);
    EXPECT_TRUE(files.m_dialogs[0].bImport);
    EXPECT_FALSE(m_pApp->m_bImport);
    ASSERT_EQ(Frame()->GetChildFrames().size(), windows + 1);
    CQuarnelDoc* doc = ActiveDoc();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetTitle(), "Trench 4");
    EXPECT_EQ(doc->m_lstNodes.size(), 2u);
    EXPECT_EQ(doc->m_lstRelations.size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(m_ui.m_boxes.empty());

    // A refused file leaves no window behind.
    std::ofstream(Path("notes.txt")) << "text";
    // The count stays at windows + 1, the one window being that of the first import.
    files.m_strPath = Path("notes.txt");
    Frame()->ExecuteCommand(ID_FILE_IMPORT);
    EXPECT_EQ(Frame()->GetChildFrames().size(), windows + 1);
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_NE(m_ui.m_boxes[0].text.find("Unidentified file format."), std::string::npos);
}

}  // namespace
