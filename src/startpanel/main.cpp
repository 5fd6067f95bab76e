/*
 * Creates the QApplication, names the program, then runs the start panel.
 */
#include "startpanel/StartPanelMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    NameStartPanelApplication();
    return RunStartPanel();
}
