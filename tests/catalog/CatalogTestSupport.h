#pragma once

#include "support/AmbrelTest.h"

#include <QByteArray>
#include <QString>

// A catalog as a hand editor would write it: UTF-8, items and organization given as text.
inline QByteArray CatalogText(const char* organization, const char* items) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<archive majorversion=\"1\" minorversion=\"0\">"
                      "<organization scheme=\"folders\"><root>") +
           organization + "</root></organization><items>" + items + "</items></archive>";
}
