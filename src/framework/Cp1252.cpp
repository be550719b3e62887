/*
 * Converts text one character at a time through the two lookup functions of the code table.
 */
#include "framework/Cp1252.h"

#include "platform/QN_Cp1252Table.h"

QString QN_FromCp1252(std::string_view text)
{
    QString out;
    // One byte gives one QChar, so the size is fixed up front and the loop writes through p
    // without a bounds check.
    out.resize(static_cast<qsizetype>(text.size()));
    QChar* p = out.data();
    for (unsigned char b : text)
        *p++ = QChar(QN_Cp1252ToUnicode(b));
    return out;
}

std::string QN_ToCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the BMP becomes one '?'
        out += c.isSurrogate() ? '?' : QN_Cp1252FromUnicode(c.unicode());
    }
    return out;
}
