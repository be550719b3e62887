// The crossing-reduction weights of the nodes.
#include "model/Elements.h"

void QNCObject::ComputeWeight(CQuarnelDoc*, uint32_t, uint32_t) {}
// Strata and bend nodes compute their weights once crossing reduction lands.
void QNCDummy::ComputeWeight(CQuarnelDoc*, uint32_t, uint32_t) {}
void QNCStratum::ComputeWeight(CQuarnelDoc*, uint32_t, uint32_t) {}
