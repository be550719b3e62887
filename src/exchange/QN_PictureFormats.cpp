// The metafile frame, the placeable header and the bitmap file.
#include <algorithm>
#include <cstdint>

#include "exchange/QN_EnhMetaFile.h"
#include "exchange/QN_LeBuffer.h"
#include "exchange/QN_PictureFormats.h"

// With a device 320 mm and 1920 pixels wide, x = 100 gives 100 * 320 * 100 / 1920 = 1666. The
// product is formed in 64 bits, and a resolution of 0 yields 0 instead of a division by zero. Top
// and bottom get no margin.
CRect QN_MetaFileFrame(const CRect& deviceRect, const CDeviceCaps& reference)
{
    const CDeviceCaps& c = reference;
    auto x = [&](int32_t v) {
        return c.horzRes ? static_cast<int32_t>(int64_t(v) * c.horzSizeMm * 100 / c.horzRes) : 0;
    };
    auto y = [&](int32_t v) {
        return c.vertRes ? static_cast<int32_t>(int64_t(v) * c.vertSizeMm * 100 / c.vertRes) : 0;
    };
    CRect frame(x(deviceRect.left), y(deviceRect.top), x(deviceRect.right), y(deviceRect.bottom));
    frame.left -= 50;
    frame.right += 50;
    return frame;
}

// An inch is 2540 hundredths of a millimetre, so an edge at 1270 becomes 500 at 1000 units per
// inch.
CRect QN_PlaceableBoundingBox(const CRect& frame, int nUnitsPerInch)
{
    return CRect(MulDiv(frame.left, nUnitsPerInch, 2540), MulDiv(frame.top, nUnitsPerInch, 2540),
                 MulDiv(frame.right, nUnitsPerInch, 2540), MulDiv(frame.bottom, nUnitsPerInch, 2540));
}

int QN_PlaceableUnitsPerInch(int64_t nMaxCoordinate)
{
    if (nMaxCoordinate <= 32767)
        return 1000;
    // The division truncates, so the scaled coordinate cannot pass the limit: 65534 gives 500
    // units, which brings it to 32767. The lower bound of 1 matters because GetWinMetaFileBits
    // returns nothing for 0 units.
    return static_cast<int>(std::max<int64_t>(1, 1000 * int64_t(32767) / nMaxCoordinate));
}

std::array<uint8_t, 22> QN_PlaceableHeader(const CRect& frame, int nUnitsPerInch)
{
    const CRect box = QN_PlaceableBoundingBox(frame, nUnitsPerInch);
    // Clamping keeps an edge beyond 16 bits at the nearest end of the range instead of letting it
    // wrap to the other sign.
    auto s16 = [](int32_t v) { return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))); };
    const uint16_t words[10] = {
        0xCDD7, 0x9AC6,  // key, low word first
        0,               // metafile handle
        s16(box.left), s16(box.top), s16(box.right), s16(box.bottom),
        static_cast<uint16_t>(nUnitsPerInch),
        0, 0,            // reserved
    };
    std::array<uint8_t, 22> header{};
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) {
        // Splitting each word by shifts gives low byte first whatever the host's byte order. The
        // checksum runs over the same words: the two key words alone give 0xCDD7 ^ 0x9AC6 =
        // 0x5711.
        header[2 * i] = uint8_t(words[i]);
        header[2 * i + 1] = uint8_t(words[i] >> 8);
        checksum ^= words[i];
    }
    header[20] = uint8_t(checksum);
    header[21] = uint8_t(checksum >> 8);
    return header;
}

std::vector<uint8_t> QN_PlaceableMetaFile(const QN_EnhMetaFile& picture)
{
    // The records and the header must use the same units, since both derive their bounding box
    // from the frame with them.
    const int units = QN_PlaceableUnitsPerInch(picture.GetMaxWinMetaFileCoordinate());
    std::vector<uint8_t> bits = picture.GetWinMetaFileBits(units);
    if (bits.empty())
        return {};
    const std::array<uint8_t, 22> header = QN_PlaceableHeader(picture.GetFrame(), units);
    std::vector<uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

bool QN_MakeBitmapInfoHeader(int32_t nWidth, int32_t nHeight, QN_BitmapInfoHeader& header)
{
    if (nWidth <= 0 || nHeight <= 0)
        return false;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes for 15 bytes of colour.
    const uint64_t rowBytes = (uint64_t(nWidth) * 24 + 31) / 32 * 4;
    const uint64_t imageSize = rowBytes * uint64_t(nHeight);
    // Leaves room for the 54 header bytes, so the total file size written by QN_WriteBitmapFile
    // fits 32 bits too. The caller's header is untouched on refusal.
    if (imageSize > UINT32_MAX - 54)
        return false;
    header = QN_BitmapInfoHeader();
    header.biWidth = nWidth;
    header.biHeight = nHeight;
    header.biSizeImage = static_cast<uint32_t>(imageSize);
    return true;
}

bool QN_CanMakeBitmap(int32_t nWidth, int32_t nHeight)
{
    QN_BitmapInfoHeader header;
    if (!QN_MakeBitmapInfoHeader(nWidth, nHeight, header))
        return false;
    // This limit is stricter than the file's own: 23170 x 23170 needs 2147395600 bytes and passes,
    // 23171 x 23171 needs 2147580964 and does not.
    return uint64_t(nWidth) * uint64_t(nHeight) * 4 <= uint64_t(INT32_MAX);
}

bool QN_WriteBitmapFile(int32_t nWidth, int32_t nHeight, const std::function<const uint32_t*(int32_t y)>& row,
                        const std::function<void(const void* pData, size_t nBytes)>& write)
{
    QN_BitmapInfoHeader h;
    if (!QN_MakeBitmapInfoHeader(nWidth, nHeight, h))
        return false;
    QN_LeBuffer head;
    head.U16(0x4D42);  // "BM"
    head.U32(14 + 40 + h.biSizeImage);
    head.U16(0);
    head.U16(0);
    head.U32(54);
    head.U32(h.biSize);
    head.I32(h.biWidth);
    head.I32(h.biHeight);
    head.U16(h.biPlanes);
    head.U16(h.biBitCount);
    head.U32(h.biCompression);
    head.U32(h.biSizeImage);
    head.I32(h.biXPelsPerMeter);
    head.I32(h.biYPelsPerMeter);
    head.U32(h.biClrUsed);
    head.U32(h.biClrImportant);

    // Exact, because the image size was made as row length times height.
    const size_t rowBytes = h.biSizeImage / static_cast<uint32_t>(nHeight);
    // Rows are handed over in blocks of about 1 MiB.
    const size_t rowsPerBlock = std::max<size_t>(1, (size_t(1) << 20) / rowBytes);
    std::vector<uint8_t> block;
    // A block holds at least one row, however wide, and no more is reserved than the picture
    // needs. At 1920 pixels a row takes 5760 bytes and a block 182 rows.
    block.reserve(std::min<size_t>(rowsPerBlock, size_t(nHeight)) * rowBytes);
    write(head.m_bytes.data(), head.m_bytes.size());
    for (int32_t y = nHeight - 1; y >= 0; --y) {
        // The pointer is used only until the next call of row, so the callback may reuse one
        // buffer for all rows.
        const uint32_t* pixels = row(y);
        const size_t start = block.size();
        // The new bytes start as zeros, which leaves the padding behind the last pixel zero. The
        // output pointer is taken after the resize, as that may move the storage.
        block.resize(start + rowBytes, 0);
        uint8_t* out = block.data() + start;
        for (int32_t x = 0; x < nWidth; ++x) {
            const uint32_t p = pixels[x];
            *out++ = uint8_t(p);        // blue
            *out++ = uint8_t(p >> 8);   // green
            *out++ = uint8_t(p >> 16);  // red
        }
        // The last row flushes whatever is left: 1080 rows in blocks of 182 make five full blocks
        // and one of 170.
        if (block.size() >= rowsPerBlock * rowBytes || y == 0) {
            write(block.data(), block.size());
            block.clear();
        }
    }
    return true;
}
