// All element classes of a diagram.
#pragma once

#include "model/QNCComposite.h"
#include "model/QNCConRelation.h"
#include "model/QNCDummy.h"
#include "model/QNCObject.h"
#include "model/QNCRelation.h"
#include "model/QNCStratum.h"
#include "model/QNCSubRelation.h"
