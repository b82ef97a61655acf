#include "mainwindow/QuindleApp.h"

int main(int argc, char** argv) { return vxa::runQuindle(argc, argv); }
