#pragma once
// The editing side as the rest of the program sees it: the editors and
// which of them is active, showing a file at a line, whether anything is
// unsaved, and what happens to the documents. Each question is declared
// here or in the interfaces this one extends (those the layers below the
// editor ask too are CodeViewPort's), and nowhere else: a feature asks
// these, never a host of its own with the same question.
#include "editor/EditorCommands.h"
#include "scriptmodel/CodeViewPort.h"

#include <QString>

namespace vxa {

struct Documents;

class EditorManager : public CodeViewPort, public virtual EditorCommandHost, public virtual SaveMarks {
public:
  // What happens to the documents of the tabs, for whoever follows them.
  virtual Documents& documents() = 0;
};

}  // namespace vxa
