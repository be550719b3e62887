/*
 * Builds one shared QApplication on first use, then restores the C locale, since Qt's constructor
 * adopts the environment's.
 */
#include <QApplication>
#include <clocale>

#include "ExportFixture.h"

QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "test_exchange_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        std::setlocale(LC_ALL, "C");
        return a;
    }();
    return *app;
}
