// The C library's locale of the program: "C", whatever the user's language. Qt sets it from the
// environment when the application object is made; the program's numbers (decimal points) and
// dates (%x, %X, the clock) are those of the "C" locale, so it is put back right after.
#pragma once

void QN_UseCLocale();
