// Page setup lengths: reading and writing length texts, rounding to hundredths, and the one
// order of factors that turns entered lengths into twips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/CPrintPageInfo.h"
#include "model/QN_Measure.h"

TEST(Measure, LengthTextsParse)
{
    struct Case
    {
        const char* text;
        bool ok;
        int unit;
        uint32_t twips;
    } cases[] = {
        {"2.5 cm", true, MEASURE_CM, 1417},
        {"2.5CM", true, MEASURE_CM, 1417},
        {"2.5", true, MEASURE_CM, 1417},
        {"   2.5cm", true, MEASURE_CM, 1417},
        {"\t2.5 \t cm", true, MEASURE_CM, 1417},
        {"2.5 ", true, MEASURE_CM, 1417},
        {"2 cm", true, MEASURE_CM, 1134},
        {"1.5 cm", true, MEASURE_CM, 850},
        {"1 in", true, MEASURE_INCH, 1440},
        {"1 IN", true, MEASURE_INCH, 1440},
        {"25.4 mm", true, MEASURE_MM, 1440},   // 1439.99... rounds up
        {"2.54 cm", true, MEASURE_CM, 1440},   // rounding, unlike the sheet's truncation
        {".5in", true, MEASURE_INCH, 720},
        {"2. cm", true, MEASURE_CM, 1134},
        {"0.0003 in", true, MEASURE_INCH, 0},
        {"0.00035 in", true, MEASURE_INCH, 1},  // 0.504 rounds half up
        {"", true, MEASURE_CM, 0},
        {"cm", true, MEASURE_CM, 0},
        {"mm", true, MEASURE_MM, 0},
        {"2.5 cm ", false, 0, 0},
        {"2,5 cm", false, 0, 0},
        {"-1 cm", false, 0, 0},
        {"+1 cm", false, 0, 0},
        {"1e2 cm", false, 0, 0},
        {"2.5 pt", false, 0, 0},
        {"2.5.1 cm", false, 0, 0},
        {"1,000 mm", false, 0, 0},
        {".", false, 0, 0},
        {"   ", false, 0, 0},
        {"  cm", false, 0, 0},
        {"2.5 c m", false, 0, 0},
        {"2.5 cmx", false, 0, 0},
        {"inch", false, 0, 0},
        {"nan", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t m = 0xDEADBEEF;
        EXPECT_EQ(ParseMeasure(c.text, &m), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(MeasureUnit(m), c.unit) << c.text;
            EXPECT_EQ(MeasureTwips(m), c.twips) << c.text;
        } else {
            EXPECT_EQ(m, 0xDEADBEEF) << c.text;  // left unchanged
        }
    }
}

TEST(Measure, LongAndLargeTexts)
{
    uint32_t m = 0;
    // 49 characters are read, 50 are refused even when they are a valid number.
    EXPECT_TRUE(ParseMeasure(std::string(46, '0') + "1in", &m));
    EXPECT_EQ(MeasureTwips(m), 1440u);
    m = 7;
    EXPECT_FALSE(ParseMeasure(std::string(47, '0') + "1in", &m));
    EXPECT_EQ(m, 7u);

    // Beyond 2,147,483,647 twips is refused; below it only the low 24 bits are kept.
    EXPECT_FALSE(ParseMeasure("1491309 in", &m));  // 2,147,484,960 twips
    ASSERT_TRUE(ParseMeasure("1491308 in", &m));   // 2,147,483,520 twips
    EXPECT_EQ(MeasureTwips(m), 2147483520u & 0xFFFFFF);
    ASSERT_TRUE(ParseMeasure("11650.844 in", &m));  // 16,777,215.36 twips
    EXPECT_EQ(MeasureTwips(m), 16777215u);
    ASSERT_TRUE(ParseMeasure("30000 cm", &m));  // 17,007,874 twips
    EXPECT_EQ(MeasureTwips(m), 17007874u - 16777216u);
    EXPECT_EQ(MeasureUnit(m), MEASURE_CM);
}

TEST(Measure, FormatAndRoundToHundredths)
{
    struct Case
    {
        uint32_t measure;
        const char* text;
        int unit;         // for MeasureToUnits
        double hundredths;
    } cases[] = {
        {MakeMeasure(1417, MEASURE_CM), "2.499 cm", MEASURE_CM, 2.50},
        {MakeMeasure(1134, MEASURE_CM), "2.000 cm", MEASURE_CM, 2.00},
        {MakeMeasure(850, MEASURE_CM), "1.499 cm", MEASURE_CM, 1.50},
        {MakeMeasure(1440, MEASURE_INCH), "1.000 in", MEASURE_CM, 2.54},
        {MakeMeasure(1440, MEASURE_INCH), "1.000 in", MEASURE_INCH, 1.00},
        {MakeMeasure(1440, MEASURE_MM), "25.400 mm", MEASURE_MM, 25.40},
        {MakeMeasure(0, MEASURE_MM), "0.000 mm", MEASURE_MM, 0.00},
        {MakeMeasure(16777215, MEASURE_INCH), "11650.844 in", MEASURE_INCH, 11650.84},
        {MakeMeasure(1417, 0), "", MEASURE_CM, 2.50},
        {MakeMeasure(1417, 4), "", MEASURE_CM, 2.50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMeasure(c.measure), c.text) << c.measure;
        double v = -1;
        EXPECT_TRUE(MeasureToUnits(c.measure, &v, c.unit));
        EXPECT_NEAR(v, c.hundredths, 1e-9) << c.measure;
    }
    double v = 5;
    EXPECT_FALSE(MeasureToUnits(MakeMeasure(1417, MEASURE_CM), &v, 0));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(MeasureToUnits(MakeMeasure(1417, MEASURE_CM), &v, 4));

    // What FormatMeasure writes reads back to the same measure.
    for (uint32_t m : {MakeMeasure(1417, MEASURE_CM), MakeMeasure(1439, MEASURE_CM), MakeMeasure(1, MEASURE_INCH),
                       MakeMeasure(12345, MEASURE_MM)}) {
        uint32_t back = 0;
        ASSERT_TRUE(ParseMeasure(FormatMeasure(m), &back));
        EXPECT_EQ(back, m) << FormatMeasure(m);
    }
}

// Every path from an entered length to twips applies the factors in the same order, the one
// in which 2.54 cm comes out just below 1440 twips: truncating paths store 1439.
TEST(Measure, CentimetresConvertInOneOrderEverywhere)
{
    EXPECT_LT(MeasureLengthToTwips(2.54, MEASURE_CM), 1440.0);
    EXPECT_EQ(std::trunc(MeasureLengthToTwips(2.54, MEASURE_CM)), 1439.0);

    struct Case
    {
        double length;
        int unit;
        uint32_t twips;
        int storedUnit;
    } cases[] = {
        {2.54, MEASURE_CM, 1439, MEASURE_CM},
        {2.5, MEASURE_CM, 1417, MEASURE_CM},
        {2.0, MEASURE_CM, 1133, MEASURE_CM},
        {1.5, MEASURE_CM, 850, MEASURE_CM},
        {0.0, MEASURE_CM, 0, MEASURE_CM},
        {2.54, 7, 1439, MEASURE_CM},  // any other unit counts as centimetres
        {1.0, MEASURE_INCH, 1440, MEASURE_INCH},
        {25.4, MEASURE_MM, 1439, MEASURE_MM},
        {300.0, MEASURE_CM, 170078, MEASURE_CM},
    };
    for (const Case& c : cases) {
        CPrintPageInfo info;
        info.SetMargins(c.length, c.length, c.length, c.length, 0x0F, c.unit);
        info.SetIndents(c.length, c.length, 0x30, c.unit);
        for (uint32_t m : {info.m_dwTopMargin, info.m_dwLeftMargin, info.m_dwBottomMargin, info.m_dwRightMargin,
                           info.m_dwHeaderIndent, info.m_dwFooterIndent}) {
            EXPECT_EQ(MeasureTwips(m), c.twips) << c.length << " unit " << c.unit;
            EXPECT_EQ(MeasureUnit(m), c.storedUnit);
        }
    }

    // The sheet's path: a margin entered as 1 in shows as 2.54 cm and is stored as 1439 twips.
    uint32_t inch = 0;
    ASSERT_TRUE(ParseMeasure("1 in", &inch));
    double shown = 0;
    ASSERT_TRUE(MeasureToUnits(inch, &shown, MEASURE_CM));
    EXPECT_DOUBLE_EQ(shown, 2.54);
    CPrintPageInfo info;
    info.SetMargins(shown, 0, 0, 0, CPrintPageInfo::MaskTop, MEASURE_CM);
    EXPECT_EQ(info.m_dwTopMargin, MakeMeasure(1439, MEASURE_CM));
    // The registry default 2 cm (1134) shows as 2.00 and is stored as 1133, still shown as 2.00.
    info.SetMargins(2.00, 0, 0, 0, CPrintPageInfo::MaskTop, MEASURE_CM);
    EXPECT_EQ(MeasureTwips(info.m_dwTopMargin), 1133u);
    ASSERT_TRUE(MeasureToUnits(info.m_dwTopMargin, &shown, MEASURE_CM));
    EXPECT_DOUBLE_EQ(shown, 2.00);
}

TEST(Measure, MasksSelectTheLengthsSet)
{
    CPrintPageInfo info;
    info.SetMargins(1, 2, 3, 4, 0, MEASURE_INCH);
    info.SetIndents(5, 6, 0x0F, MEASURE_INCH);  // margin bits do not set indents
    int top, left, bottom, right, header, footer;
    CPrintPageInfo fresh;
    info.GetMargins(top, left, bottom, right);
    info.GetIndents(header, footer);
    int ftop, fleft, fbottom, fright, fheader, ffooter;
    fresh.GetMargins(ftop, fleft, fbottom, fright);
    fresh.GetIndents(fheader, ffooter);
    EXPECT_EQ(top, ftop);
    EXPECT_EQ(header, fheader);

    info.SetMargins(1, 2, 3, 4, CPrintPageInfo::MaskLeft | CPrintPageInfo::MaskRight, MEASURE_INCH);
    info.SetIndents(5, 6, CPrintPageInfo::MaskFooter, MEASURE_INCH);
    info.GetMargins(top, left, bottom, right);
    info.GetIndents(header, footer);
    EXPECT_EQ(top, ftop);
    EXPECT_EQ(left, 2 * 1440);
    EXPECT_EQ(bottom, fbottom);
    EXPECT_EQ(right, 4 * 1440);
    EXPECT_EQ(header, fheader);
    EXPECT_EQ(footer, 6 * 1440);

    // Lengths outside 32 bits (only a caller's mistake) neither crash nor become undefined.
    info.SetMargins(1e300, NAN, -1e300, 0, 0x0F, MEASURE_CM);
    EXPECT_EQ(MeasureUnit(info.m_dwTopMargin), MEASURE_CM);
    EXPECT_EQ(MeasureTwips(info.m_dwLeftMargin), 0u);
}
