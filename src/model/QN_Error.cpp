/*
 * Fills the report of a refused operation and turns a recorded cycle into sentences.
 * AddCycleStratum and AddLinkKind append to separate lists, each created on first use, and
 * CycleSentences walks the two together: link k joins labels k and k + 1.
 */
#include "model/QN_Error.h"

#include <iterator>

#include "model/QNCStratum.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

IMPLEMENT_DYNAMIC(QN_Error, CObject)

namespace {

// The template's two "%s" in turn replaced by the two texts.
std::string FormatTwo(const std::string& templ, const std::string& first, const std::string& second)
{
    // Only the template is scanned, so a "%s" inside a label is copied as it stands; a third "%s"
    // in the template stays too.
    std::string out;
    int used = 0;
    for (size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == 's' && used < 2) {
            out += used++ == 0 ? first : second;
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

}  // namespace

QN_Error::QN_Error(int32_t nKind, const std::string& text) : m_nKind(nKind), m_strMessage(text) {}

QN_Error::QN_Error(int32_t nKind, unsigned nStringId) : m_nKind(nKind), m_strMessage(QN_LoadString(nStringId)) {}

void QN_Error::AddCycleStratum(QNCStratum* pStratum)
{
    if (!m_pCycleStrata)
        m_pCycleStrata = std::make_unique<std::list<QNCStratum*>>();
    if (!m_pCycleLabels)
        m_pCycleLabels = std::make_unique<std::list<std::string>>();
    m_pCycleStrata->push_back(pStratum);
    // A null stratum still gets an empty label, which keeps both lists the same length.
    m_pCycleLabels->push_back(pStratum ? pStratum->GetLabel(-1) : std::string());
}

void QN_Error::AddLinkKind(char kind)
{
    if (!m_pLinkKinds)
        m_pLinkKinds = std::make_unique<std::list<char>>();
    m_pLinkKinds->push_back(kind);
}

std::vector<std::string> QN_Error::CycleSentences() const
{
    std::vector<std::string> sentences;
    if (!m_pCycleLabels || !m_pLinkKinds)
        return sentences;
    // Only the labels recorded with the report are read: the strata may be gone since.
    auto label = m_pCycleLabels->begin();
    // Labels A, B, A with links l, c give two sentences, A to B and B to A; the closing step needs
    // the first stratum added again at the end.
    for (char kind : *m_pLinkKinds) {
        if (label == m_pCycleLabels->end())
            break;
        auto next = std::next(label);
        if (next == m_pCycleLabels->end())
            break;
        unsigned id = kind == 'l' ? IDS_CYCLE_LATER : kind == 'c' ? IDS_CYCLE_CONTEMPORARY : kind == 'e' ? IDS_CYCLE_EQUAL : 0;
        if (id != 0)
            sentences.push_back(FormatTwo(QN_LoadString(id), *label, *next));
        // Moves on even when the kind gave no sentence, or later links would pair with the wrong
        // labels.
        label = next;
    }
    return sentences;
}
