#pragma once
// The subsystems that install their commands onto the main window, and
// which of them each takes parts from. Each adds its items to named menu
// groups (shell/MenuGroups), so the order they install in places nothing;
// the window installs what a step takes parts from before the step.
#include <vector>

namespace vxa {

enum class InstallStep {
  FileCommands,
  Grammars,
  Tester,
  Compile,
  PhraseLanguages,
  Navigation,
  EditingCommands,
  WorkLists,
  ApplicationOptions,
  CompilerOptions,
  FileHistory,
  Prompts,
};

// The steps whose parts `step` takes. Everything but the two option items
// works on the editing side the file commands make.
inline std::vector<InstallStep> installNeeds(InstallStep step) {
  using S = InstallStep;
  switch (step) {
    case S::FileCommands:
    case S::ApplicationOptions:
    case S::CompilerOptions:
      return {};
    case S::Compile:
      return {S::FileCommands, S::Grammars, S::Tester};
    case S::PhraseLanguages:
      return {S::FileCommands, S::Compile};
    case S::WorkLists:
      return {S::FileCommands, S::Navigation};
    default:
      return {S::FileCommands};
  }
}

}  // namespace vxa
