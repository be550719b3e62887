/*
 * Puts all categories of the process-wide C locale to "C".
 */
#include "app/QN_Locale.h"

#include <clocale>

void QN_UseCLocale() { std::setlocale(LC_ALL, "C"); }
