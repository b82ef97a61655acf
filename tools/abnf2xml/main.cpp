// abnf2xml INPUT OUTPUT: converts a speech grammar from the ABNF form to
// the XML form. On a fault it writes no output but an error report beside
// the output (its extension replaced by ".err") and exits non-zero.
#include "Abnf2Xml.h"
#include "ConverterFiles.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: abnf2xml INPUT.abnf OUTPUT.grxml\n");
    return abnf2xml::kFileError;
  }
  abnf2xml::removeTemporaryOnSignals();
  return abnf2xml::convertFile(argv[1], argv[2]);
}
