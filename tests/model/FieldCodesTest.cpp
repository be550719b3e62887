// Field codes: the shared expander, the fixed date and time forms, and the texts of a new
// stratum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CDiagramProperties.h"
#include "model/CDocument.h"
#include "model/QN_FieldCodes.h"

namespace {

// Installs a fixed clock for the lifetime of the object.
class FixedClock
{
public:
    // QN_SetClock hands back the clock it replaces, and the destructor reinstalls that one. Nested
    // objects must therefore end in the reverse order of their creation, as scopes do.
    explicit FixedClock(QN_DateTime t) : m_previous(QN_SetClock([t] { return t; })) {}
    ~FixedClock() { QN_SetClock(std::move(m_previous)); }

private:
    QN_Clock m_previous;
};

const QN_DateTime SomeTime = {2026, 3, 7, 9, 5, 4};

}  // namespace

TEST(FieldCodes, DateAndTimeHaveFixedForms)
{
    // The year keeps its last two digits, so 2105 gives "05", and a second of 60 is printed as it
    // stands.
    struct Case
    {
        QN_DateTime t;
        const char* date;
        const char* time;
    } cases[] = {
        {{2026, 3, 7, 9, 5, 4}, "03/07/26", "09:05:04"},
        {{1999, 12, 31, 23, 59, 59}, "12/31/99", "23:59:59"},
        {{2000, 1, 1, 0, 0, 0}, "01/01/00", "00:00:00"},
        {{2105, 10, 10, 12, 0, 60}, "10/10/05", "12:00:60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QN_FormatDate(c.t), c.date);
        EXPECT_EQ(QN_FormatTime(c.t), c.time);
    }
}

TEST(FieldCodes, TheInstalledClockIsUsedAndCanBeRemoved)
{
    {
        FixedClock clock(SomeTime);
        EXPECT_EQ(QN_FormatDate(QN_Now()), "03/07/26");
    }
    QN_DateTime now = QN_Now();  // the system's clock again
    // The real time is unknown here, so only its plausibility is checked; a machine whose clock is
    // set before 2024 fails this.
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
}

TEST(FieldCodes, ExpanderMatchesCodesInTableOrderWithoutRegardToCase)
{
    const std::vector<std::string> codes = {"&F", "&A", "&ID", "&N", "&D", "&T"};
    const std::vector<std::string> values = {"file", "app", "7", "5", "date", "time"};
    // A code takes just its own characters, so "&Date" is "&D" followed by a plain "ate". An
    // ampersand that starts no code is copied and the scan goes on behind it, which is why "&&N"
    // gives "&5". In the last row the expected literal is split because a hex escape would
    // otherwise take the 5 as a further digit.
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"&n", "5"},
        {"&N&n", "55"},
        {"&id", "7"},
        {"&Id", "7"},
        {"&I", "&I"},          // an ampersand and an I followed by nothing is no code
        {"&Ix", "&Ix"},
        {"&&N", "&5"},         // no escape
        {"&", "&"},
        {"&X", "&X"},
        {"L&N", "L5"},
        {"&Date", "dateate"},
        {"&f&a&t", "fileapptime"},
        {"", ""},
        {"plain text", "plain text"},
        {"&\xE9&N", "&\xE9" "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QN_ExpandFieldCodes(c.text, codes, values), c.expected) << c.text;
}

TEST(FieldCodes, ExpanderReportsWhichCodesOccurred)
{
    const std::vector<std::string> codes = {"&P", "&N"};
    // Starts empty: the expander sizes it to the code list, and the second call adds its flag
    // without clearing the first one.
    std::vector<bool> used;
    QN_ExpandFieldCodes("x&p", codes, {"1", "2"}, &used);
    EXPECT_EQ(used, (std::vector<bool>{true, false}));
    QN_ExpandFieldCodes("&n", codes, {"1", "2"}, &used);  // accumulates over calls
    EXPECT_EQ(used, (std::vector<bool>{true, true}));
}

TEST(FieldCodes, EmptyCodesAndMissingValuesAreHarmless)
{
    // A code list with an empty line never matches (and never stalls the scan); a code without
    // a value expands to nothing.
    const std::vector<std::string> codes = {"", "&P", "&N"};
    // Values belong to codes by index: "&P" is at 1 and gets "1", while "&N" is at 2, past the end
    // of the two values, and vanishes.
    EXPECT_EQ(QN_ExpandFieldCodes("a&Pb&Nc", codes, {"", "1"}), "a1bc");
}

TEST(NewStratumTexts, TemplatesExpandAndTheNumberAdvancesOncePerCall)
{
    FixedClock clock(SomeTime);
    CDocument doc;
    doc.SetTitle("Quarn1");
    // One call uses one number for both texts: "L&N" with "&N" gives "L5" and "5", and the next
    // number is 6, not 7. Without "&N" in either text the number stays at 5. Without a document
    // "&F" is empty, but "&A" still has its value.
    struct Case
    {
        const char* label;
        const char* comment;
        bool withDoc;
        const char* expectedLabel;
        const char* expectedComment;
        int expectedNext;  // m_nNewValue starts at 5, step 1
    } cases[] = {
        {"&n", "", false, "5", "", 6},
        {"&id", "", true, "7", "", 5},
        {"L&N", "&N", false, "L5", "5", 6},
        {"&N&N", "&n", false, "55", "5", 6},
        {"&Date", "&T", false, "03/07/26ate", "09:05:04", 5},
        {"&X", "&", false, "&X", "&", 5},
        {"", "", false, "", "", 5},
        {"&F", "&f:&A", false, "", ":Varnix", 5},
        {"&F", "&f:&A", true, "Quarn1", "Quarn1:Varnix", 5},
    };
    for (const Case& c : cases) {
        CDiagramProperties props;
        props.m_strNewLabel = c.label;
        props.m_strNewComment = c.comment;
        props.m_nNewValue = 5;
        // Filled beforehand so that the rows expecting empty texts prove that the old contents are
        // replaced.
        std::string label = "old", comment = "old";
        props.ExpandNewStratumTexts(label, comment, true, c.withDoc ? &doc : nullptr, 7);
        EXPECT_EQ(label, c.expectedLabel) << c.label;
        EXPECT_EQ(comment, c.expectedComment) << c.comment;
        EXPECT_EQ(props.m_nNewValue, c.expectedNext) << c.label << " / " << c.comment;
    }
}

TEST(NewStratumTexts, StepAndRawTemplates)
{
    CDiagramProperties props;
    props.m_strNewLabel = "S&n";
    props.m_strNewComment = "&id";
    props.m_nNewValue = 10;
    props.m_nNewValueStep = -3;
    std::string label, comment;
    props.ExpandNewStratumTexts(label, comment, true, nullptr, 0);
    // The first call uses 10 and steps to 7; this one overwrites its texts with "S7" and "1" and
    // leaves 4.
    props.ExpandNewStratumTexts(label, comment, true, nullptr, 1);
    EXPECT_EQ(label, "S7");
    EXPECT_EQ(comment, "1");
    EXPECT_EQ(props.m_nNewValue, 4);

    // Without expansion the templates come back raw and the number stays.
    props.ExpandNewStratumTexts(label, comment, false, nullptr, 1);
    EXPECT_EQ(label, "S&n");
    EXPECT_EQ(comment, "&id");
    EXPECT_EQ(props.m_nNewValue, 4);

    // The number wraps instead of overflowing.
    props.m_nNewValue = 2147483647;
    props.m_nNewValueStep = 1;
    // The label takes the number before the step, so it still shows the largest int.
    props.ExpandNewStratumTexts(label, comment, true, nullptr, 1);
    EXPECT_EQ(label, "S2147483647");
    // Written as a subtraction because 2147483648 doesn't fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(props.m_nNewValue, -2147483647 - 1);
}
