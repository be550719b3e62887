/*
 * Builds a shaped diagram, writes it as a text dataset and reads that into the caller's document,
 * which Generate then lays out.
 */
#include "common/LaidOutSite.h"

#include <sstream>

#include "generators/SiteShapes.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"

std::string ExcavationDataset(int nStrata)
{
    CQuarnelDoc site;
    BuildShapedDiagram(site, SiteShape::Excavation, nStrata, 1, false);
    std::ostringstream out(std::ios::binary);
    site.WriteTextDataset(out);
    return out.str();
}

void ReadDatasetAsImport(CQuarnelDoc& doc, const std::string& bytes)
{
    QN_AppDefaults& defaults = QN_Defaults();
    const bool bImport = defaults.m_bImport;
    defaults.m_bImport = true;
    doc.InitNewDiagram();
    // Off while the dataset is read, then switched on whatever its earlier state.
    doc.m_bAutoRecalcTracks = false;
    std::istringstream in(bytes, std::ios::binary);
    doc.ReadTextDataset(in);
    doc.m_bAutoRecalcTracks = true;
    defaults.m_bImport = bImport;
}

void BuildLaidOutExcavation(CQuarnelDoc& doc, int nStrata)
{
    ReadDatasetAsImport(doc, ExcavationDataset(nStrata));
    // An error left by the read is dropped before the layout starts.
    doc.DeleteError();
    QN_AppDefaults& defaults = QN_Defaults();
    const bool bImport = defaults.m_bImport;
    // The read has already put the flag back, so it is raised again for Generate.
    defaults.m_bImport = true;
    doc.Generate();
    defaults.m_bImport = bImport;
}
