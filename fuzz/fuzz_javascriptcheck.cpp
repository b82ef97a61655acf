// JavaScript as the checks meet it: phrases, functions, script blocks and
// .js files. Every input is parsed as a program, as one function declaration
// and as a function's body. What the one-function check takes is then
// loaded into an engine of the target's own, as the tester loads a phrase:
// a declaration only defines its function and nothing is called, so the
// engine compiles the code without running it. A construct the check lets
// through that the engine cannot compile crashes here, not in the IDE. A
// body that passes is loaded the same way inside a declaration of its own.
#include "fuzzsupport.h"

#include "platform/javascriptsyntax.h"

#include <QJSEngine>
#include <memory>

using namespace vxa;

namespace {

// One engine for many inputs, made anew now and then so that what the
// definitions hold does not pile up.
void load(const QString& declaration) {
  static std::unique_ptr<QJSEngine> engine;
  static int loads = 0;
  if (!engine || ++loads % 500 == 0) engine = std::make_unique<QJSEngine>();
  engine->evaluate(declaration);
  if (engine->hasError()) engine->catchError();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::startApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const JavaScriptSyntax program = checkProgram(code);
  const JavaScriptSyntax declaration = checkFunctionDeclaration(code);
  // A refusal names its reason; a declaration taken is a program taken,
  // with exactly its one function listed.
  for (const JavaScriptSyntax* syntax : {&program, &declaration})
    VXA_FUZZ_CHECK(!syntax->error || (!syntax->error->description.isEmpty() && syntax->functions.isEmpty()));
  if (!declaration.error) {
    VXA_FUZZ_CHECK(!program.error && program.functions.size() == 1 && declaration.functions.size() == 1);
    load(code);
  }
  if (!checkFunctionBody(code).error) {
    const QString wrapped = QStringLiteral("function Body() {") + code + QStringLiteral("\n}");
    if (!checkFunctionDeclaration(wrapped).error) load(wrapped);
  }
  return 0;
}
