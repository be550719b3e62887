/*
 * Splits a byte stream into lines, working through a block that Fill replaces once it is used up.
 * ReadLine copies whole runs up to a line end, and NextByte fetches the single byte after a CR.
 */
#include "exchange/LstLineReader.h"

#include <algorithm>

bool LstLineReader::Fill()
{
    if (m_bEnd || !m_pBuffer) {
        m_bEnd = true;
        return false;
    }
    const std::streamsize n = m_pBuffer->sgetn(m_block.data(), static_cast<std::streamsize>(m_block.size()));
    m_nPos = 0;
    m_nEnd = n > 0 ? static_cast<size_t>(n) : 0;
    // The end is remembered, so the stream isn't asked again.
    if (m_nEnd == 0)
        m_bEnd = true;
    return m_nEnd > 0;
}

int LstLineReader::NextByte()
{
    if (m_nPos == m_nEnd && !Fill())
        return -1;
    return static_cast<unsigned char>(m_block[m_nPos++]);
}

bool LstLineReader::ReadLine(std::string& strLine)
{
    strLine.clear();
    if (m_nPos == m_nEnd && !Fill())
        return false;
    for (;;) {
        // Take the bytes up to the next line end of the block at once.
        const char* pBegin = m_block.data() + m_nPos;
        const char* pEnd = m_block.data() + m_nEnd;
        const char* pStop = std::find_if(pBegin, pEnd, [](char c) { return c == '\n' || c == '\r'; });
        strLine.append(pBegin, pStop);
        m_nPos += static_cast<size_t>(pStop - pBegin);
        if (pStop == pEnd) {
            // The run is already in strLine, so replacing the block loses nothing.
            if (!Fill())
                return true;  // a last line without line end
            continue;
        }
        const char cEnd = m_block[m_nPos++];
        if (cEnd == '\r') {
            // This may refill the block, so a CR LF pair split between blocks still counts as one
            // line end.
            const int next = NextByte();
            if (next >= 0 && next != '\n')
                strLine += static_cast<char>(next);
        }
        return true;
    }
}
