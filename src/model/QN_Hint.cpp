/*
 * Defines the run-time type members that QN_Hint declares with DECLARE_DYNAMIC.
 */
#include "model/QN_Hint.h"

IMPLEMENT_DYNAMIC(QN_Hint, CObject)
