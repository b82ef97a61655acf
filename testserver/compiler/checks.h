// The checks that run on a parsed model: names defined twice, transitions to
// states that do not exist, the root state, destinations of sub-conversations,
// prompt waves, and (on request) states that can never be reached.
#pragma once

#include "compiler.h"
#include "model.h"

#include <vector>

namespace sombreline {

void checkConversation(Model& model, const CompileOptions& options, std::vector<Message>& messages);
void checkPhraseServer(Model& model, const CompileOptions& options, std::vector<Message>& messages);

}  // namespace sombreline
