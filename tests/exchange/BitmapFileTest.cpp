// The 24-bit bitmap file: a small picture byte for byte, and the sizes it refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PictureTestSupport.h"
#include "exchange/QN_PictureFormats.h"

namespace {

// Pixel (x, y) of a test picture, y from the top, as 0xAARRGGBB.
uint32_t Pixel(int x, int y) { return 0xFF000000u | uint32_t(10 * x) << 16 | uint32_t(20 * y + 1) << 8 | 7u; }

TEST(BitmapFile, FiveByThreePictureByteForByte)
{
    std::vector<std::vector<uint32_t>> rows(3, std::vector<uint32_t>(5));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            rows[y][x] = Pixel(x, y);
    std::vector<uint8_t> file;
    // The writer asks for each row by its index counted from the top and hands out bytes in
    // chunks, which the second lambda appends, so the test compares the whole stream however it
    // was split.
    const bool ok = QN_WriteBitmapFile(
        5, 3, [&](int32_t y) { return rows[size_t(y)].data(); },
        [&](const void* p, size_t n) { file.insert(file.end(), (const uint8_t*)p, (const uint8_t*)p + n); });
    ASSERT_TRUE(ok);

    Bytes e;
    // 102 is the whole file: 14 bytes of file header, 40 of info header and 48 of pixels. 54 is
    // where the pixels start, 14 + 40.
    e.u16(0x4D42).u32(102).u16(0).u16(0).u32(54);                          // file header
    e.u32(40).i32(5).i32(3).u16(1).u16(24).u32(0).u32(48).i32(0).i32(0).u32(0).u32(0);
    for (int y = 2; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < 5; ++x)
            e.u8(7).u8(uint8_t(20 * y + 1)).u8(uint8_t(10 * x));  // blue, green, red
        e.u8(0);  // 15 bytes padded to 16
    }
    EXPECT_EQ(file, e.b);
}

TEST(BitmapFile, RowLengthIsPaddedToFourBytes)
{
    struct Case
    {
        int32_t width, height;
        // Bytes of all rows together, each row being 3 x width rounded up to a multiple of four: 7
        // pixels give 21, padded to 24, while 4 pixels give 12 and need no padding.
        uint32_t imageSize;
    } cases[] = {{1, 1, 4}, {4, 2, 24}, {5, 3, 48}, {7, 1, 24}, {8, 1, 24}};
    for (const Case& c : cases) {
        QN_BitmapInfoHeader h;
        ASSERT_TRUE(QN_MakeBitmapInfoHeader(c.width, c.height, h));
        EXPECT_EQ(h.biSizeImage, c.imageSize) << c.width << "x" << c.height;
    }
}

TEST(BitmapFile, EmptyOrOversizedPicturesAreRefusedWithoutWriting)
{
    int writes = 0;
    // Throws when called, so a size check that came after the first row access would fail the
    // test.
    auto row = [](int32_t) -> const uint32_t* { throw std::logic_error("no row may be read"); };
    auto write = [&](const void*, size_t) { ++writes; };
    EXPECT_FALSE(QN_WriteBitmapFile(0, 10, row, write));
    EXPECT_FALSE(QN_WriteBitmapFile(10, -1, row, write));
    // 40000 x 3 x 40000 is 4,800,000,000, above the 4,294,967,295 that 32 bits hold.
    EXPECT_FALSE(QN_WriteBitmapFile(40000, 40000, row, write)) << "4.8 GB do not fit the 32-bit sizes";
    EXPECT_EQ(writes, 0);
}

TEST(BitmapFile, AWriteFailurePassesToTheCaller)
{
    std::vector<uint32_t> row(2, 0xFFFFFFFF);
    auto failing = [](const void*, size_t) { throw std::runtime_error("disk full"); };
    EXPECT_THROW(QN_WriteBitmapFile(2, 2, [&](int32_t) { return row.data(); }, failing), std::runtime_error);
}

}  // namespace

// The sizes an export may make an image of: the painter's 4 bytes per pixel must stay within
// 32-bit arithmetic (2^31 - 1 bytes); the file's 3 bytes per pixel would allow more.
TEST(BitmapFile, OnlySizesThePainterAndTheFileCanTakeMayBeMade)
{
    const struct
    {
        int32_t w, h;
        bool ok;
    } cases[] = {
        {1, 1, true},
        {0, 5, false},
        {5, -1, false},
        {INT32_MAX / 4, 1, true},       // 2^31 - 4 bytes in one row
        {INT32_MAX / 4 + 1, 1, false},  // 2^31 bytes
        {23170, 23170, true},           // 2,147,395,600 bytes
        {23171, 23171, false},          // 2,147,580,964 bytes, a 1.6 GB file
        {60437, 41354, false},          // a laid-out 10,000-stratum diagram: 9.8 GB
        {1, INT32_MAX, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QN_CanMakeBitmap(c.w, c.h), c.ok) << c.w << " x " << c.h;
}
