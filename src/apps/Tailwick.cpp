#include "logviewer/TailwickMain.h"

int main(int argc, char** argv) { return vxa::tailwick::runTailwick(argc, argv); }
