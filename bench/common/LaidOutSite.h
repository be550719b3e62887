// The excavation site of `quarnel-bench synth --shape excavation` as a user has it after
// File > Import: its text dataset read into a new document and laid out by Generate.
// 40,000 strata give about 2 million bend nodes and a diagram file of 144 MB.
#pragma once

#include <string>

class CQuarnelDoc;

// The text dataset of the excavation site of nStrata strata (seed 1).
std::string ExcavationDataset(int nStrata);

// Reads a text dataset into the document as File > Import reads it: into a new diagram, with
// the import flag up and the tracks left alone.
void ReadDatasetAsImport(CQuarnelDoc& doc, const std::string& bytes);

// The excavation site read as above and laid out while the import flag is up.
void BuildLaidOutExcavation(CQuarnelDoc& doc, int nStrata);
