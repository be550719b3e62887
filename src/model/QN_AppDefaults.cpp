/*
 * Keeps the settings in a function-local static, constructed at the first call.
 */
#include "model/QN_AppDefaults.h"

QN_AppDefaults& QN_Defaults()
{
    static QN_AppDefaults defaults;
    return defaults;
}
