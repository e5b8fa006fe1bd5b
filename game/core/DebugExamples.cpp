#include "game/core/DebugExamples.h"

#include "game/core/VeskUtility.h"

void DebugExamples::OnFirstFrame() {
    VeskUtility::LogSuccess(this, "Vesk forever!");
    VeskUtility::LogError(this, VeskUtility::Italic("Vesk forever!"));
    VeskUtility::Log(this, VeskUtility::Color("Forever", "blue") + VeskUtility::Color("Vesk!", "orange"));
    VeskUtility::Log(this, VeskUtility::Bold("Vesk!"));
    VeskUtility::Log(this, VeskUtility::Italic("Vesk"));
    VeskUtility::Log(this, VeskUtility::Color("Vesk", "yellow"));
}
