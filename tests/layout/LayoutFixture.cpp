#include "LayoutFixture.h"

#include <sstream>

#include "model/CArchive.h"

QNCStratum* LayoutDoc::S(const std::string& label, int level, int position, int32_t flags)
{
    if (level < 0) {
        level = 1;
        position = m_nNextPosition;
    }
    auto* s = new QNCStratum(level, position);
    s->SetLabel(label);
    s->m_nFlags = flags;
    if (level >= doc.m_nLevels)
        doc.SetExtent(doc.m_nWidth, level + 5);
    if (!doc.InsertNode(s)) {
        ADD_FAILURE() << "fixture stratum " << label << " refused";
        delete s;
        return nullptr;
    }
    if (level == 1 && s->m_nPosition + s->GetWidth() + 1 > m_nNextPosition)
        m_nNextPosition = s->m_nPosition + s->GetWidth() + 1;
    m_names[label] = s;
    return s;
}

QNCComposite* LayoutDoc::E(const std::vector<std::string>& labels, int level, int position)
{
    if (level < 0) {
        level = 1;
        position = m_nNextPosition;
    }
    auto* e = new QNCComposite(level, position);
    for (const std::string& l : labels)
        e->SetLabel(l, -1);
    if (!doc.InsertNode(e)) {
        ADD_FAILURE() << "fixture equal set refused";
        delete e;
        return nullptr;
    }
    if (level == 1 && e->m_nPosition + e->GetWidth() + 1 > m_nNextPosition)
        m_nNextPosition = e->m_nPosition + e->GetWidth() + 1;
    m_names[e->GetLabel(-1)] = e;
    return e;
}

QNCRelation* LayoutDoc::R(QNCStratum* a, QNCStratum* b)
{
    auto* r = new QNCRelation(a, b);
    a->m_aOutRelations.push_back(r);
    b->m_aInRelations.push_back(r);
    doc.RelationListAdd(r);
    return r;
}

void LayoutDoc::Rels(const std::string& text)
{
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const size_t gt = item.find('>');
        const std::string a = item.substr(0, gt), b = item.substr(gt + 1);
        if (!has(a))
            S(a);
        if (!has(b))
            S(b);
        R(a, b);
    }
}

QNCConRelation* LayoutDoc::G(std::initializer_list<QNCStratum*> members)
{
    auto* g = new QNCConRelation;
    g->m_strLabel = doc.NextConGroupLabel();
    for (QNCStratum* m : members) {
        g->m_lstMembers.push_back(m);
        m->m_pConGroup = g;
    }
    doc.ConGroupListAdd(g);
    return g;
}

QNCStratum* LayoutDoc::at(const std::string& label)
{
    auto it = m_names.find(label);
    if (it == m_names.end())
        return S(label);
    return it->second;
}

std::string LayoutDoc::LevelText(int level) const
{
    std::string out;
    for (const QNCObject* p : doc.m_lstNodes) {
        if (p->m_nLevel != level)
            continue;
        if (!out.empty())
            out += " ";
        const auto* s = DynamicDowncast<QNCStratum>(p);
        out += s ? s->GetLabel(-1) : "-";
    }
    return out;
}

std::string LayoutDoc::RelationsText() const
{
    std::string out;
    for (const QNCRelation* r : doc.m_lstRelations) {
        if (!out.empty())
            out += " ";
        out += r->m_pFrom->GetLabel(-1) + ">" + r->m_pTo->GetLabel(-1);
    }
    return out;
}

std::vector<uint8_t> SaveBytes(CQuarnelDoc& doc)
{
    std::vector<uint8_t> out;
    CArchive ar(&out, &doc);
    doc.Serialize(ar);
    return out;
}

DefaultsGuard::DefaultsGuard() : m_saved(QN_Defaults())
{
    QN_Defaults() = QN_AppDefaults{};
}

DefaultsGuard::~DefaultsGuard() { QN_Defaults() = m_saved; }
