#pragma once
// A step whose error is shown as a fixed lead-in followed directly by the
// error's description ("Error in FormLoad routine:" + description), the
// form some windows use instead of the numbered procedure message.
#include <QString>
#include <functional>

namespace vxa {

// Runs the step; an error it raises is shown and swallowed. False when the
// step failed.
bool runDescribedStep(const QString& leadIn, const std::function<void()>& step);

}  // namespace vxa
