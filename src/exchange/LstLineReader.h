// Reads the lines of a text dataset from a byte stream.
//
// A line ends at LF. A line also ends at CR; the byte after the CR is then read as well and
// stays at the end of the line unless it is LF (so "ab\rcd\n" gives "abc" and "d"). A line
// may have any length, and a last line without a line end is still a line. The line ends
// are not part of the line.
//
// The reader takes the stream's bytes in blocks, so it reads ahead of the lines it has given.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

class LstLineReader
{
public:
    explicit LstLineReader(std::istream& in) : m_pBuffer(in.rdbuf()), m_block(kBlockSize) {}

    // The next line into strLine; false at the end of the stream (strLine is then empty).
    bool ReadLine(std::string& strLine);

private:
    static constexpr size_t kBlockSize = 64 * 1024;

    // The next byte, or -1 at the end of the stream.
    int NextByte();
    bool Fill();

    std::streambuf* m_pBuffer;
    std::vector<char> m_block;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    bool m_bEnd = false;
};
