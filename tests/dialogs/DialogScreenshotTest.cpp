// The element dialogs as the user sees them: every label readable (mnemonics underlined, with a
// buddy, nothing cut off) at the normal and at a doubled font, and their pictures for a person
// to judge when QUARNEL_SCREENSHOT_DIR names a folder (`make screenshots`).
#include <QLabel>
#include <functional>
#include <memory>
#include <type_traits>

#include "DialogFixture.h"
#include "dialogs/CConRelationDialog.h"
#include "dialogs/CCreateRelationDialog.h"
#include "dialogs/CEqualStrataDialog.h"
#include "dialogs/CErrorInfoDialog.h"
#include "dialogs/CFindDialog.h"
#include "app/CFindMiniFrame.h"
#include "dialogs/CSplitStratumDialog.h"
#include "dialogs/CStratumInfoDialog.h"
#include "support/WidgetLooks.h"

using namespace widget_looks;

namespace {

// A few strata, an equal set with relations on both sides, a contemporary group, and a cycle
// error pending: enough to fill every element dialog.
struct DialogScreenshots : DialogFixture
{
    QNCStratum* plain = nullptr;
    QNCComposite* set = nullptr;
    QNCConRelation* group = nullptr;
    std::vector<std::unique_ptr<QWidget>> made;

    void SetUp() override
    {
        DialogFixture::SetUp();
        plain = Stratum(1, 1, "Context 101", "Fill of the posthole, dark loam");
        QNCStratum* p = Stratum(2, 1, "Context 204", "Wall foundation");
        QNCStratum* q = Stratum(2, 20, "Context 205", "Robber trench");
        QNCStratum* lower = Stratum(3, 1, "Context 310");
        QNCStratum* g1 = Stratum(2, 40, "Context 207");
        QNCStratum* g2 = Stratum(2, 60, "Context 208");
        set = DynamicDowncast<QNCComposite>(doc.CreateRelation(QN_REL_EQUAL, p, q));
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, plain, set));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_EARLIER, lower, set));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_CONTEMPORARY, g1, g2));
        group = g1->m_pConGroup;
        ASSERT_NE(group, nullptr);
    }
    void TearDown() override
    {
        made.clear();
        doc.DeleteError();
        DialogFixture::TearDown();
    }
    template <class D>
    D* Keep(D* dialog)
    {
        made.emplace_back(dialog);
        if constexpr (std::is_base_of_v<CDialog, D>)
            dialog->EnsureInitialized();
        return dialog;
    }
    // Checks the window at both font sizes and writes its picture.
    void Check(const char* name, const std::function<QWidget*()>& make)
    {
        QWidget* w = make();
        ExpectReadable(w, name);
        SaveScreenshot(w, QString::fromLatin1(name));
        w->hide();
        ScopedLargeFont large;
        QWidget* big = make();
        ExpectReadable(big, (std::string(name) + " (large font)").c_str());
        big->hide();
    }
};

}  // namespace

TEST_F(DialogScreenshots, ElementDialogsAreReadable)
{
    Check("create-relation", [&] { return Keep(new CCreateRelationDialog(doc)); });
    Check("contemporary-relation", [&] { return Keep(new CConRelationDialog(doc, group)); });
    Check("stratum-info", [&] { return Keep(new CStratumInfoDialog(doc, plain)); });
    Check("equal-strata-info", [&] { return Keep(new CEqualStrataDialog(doc, set)); });
    Check("split-stratum", [&] { return Keep(new CSplitStratumDialog(doc, set, 0)); });
}

TEST_F(DialogScreenshots, InfoDialogIsReadable)
{
    QNCStratum* a = Stratum(5, 1, "A");
    QNCStratum* b = Stratum(6, 1, "B");
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, a, b));
    // The dialog takes the pending error when it starts: each one gets a refusal of its own.
    Check("info", [&] {
        doc.DeleteError();
        EXPECT_EQ(doc.CreateRelation(QN_REL_EARLIER, a, b), nullptr);
        EXPECT_NE(doc.PeekError(), nullptr);
        return Keep(new CErrorInfoDialog(doc));
    });
}

TEST_F(DialogScreenshots, FindWindowIsReadable)
{
    Check("find", [&] {
        auto* frame = Keep(new CFindMiniFrame);
        EXPECT_EQ(frame->OnCreate(), 0);
        return frame;
    });
}
