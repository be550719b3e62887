// All element classes of a diagram. They are implemented in model/Elements.cpp, their file
// form (Serialize) in model/ElementSerialize.cpp, and the nodes' layout weights
// (ComputeWeight) in layout/NodeWeights.cpp.
#pragma once

#include "model/QNCComposite.h"
#include "model/QNCConRelation.h"
#include "model/QNCDummy.h"
#include "model/QNCObject.h"
#include "model/QNCRelation.h"
#include "model/QNCStratum.h"
#include "model/QNCSubRelation.h"
