#include "game/ui/LevelCounterUI.h"

#include "game/ui/PreferenceManager.h"

#include <string>

void LevelCounterUI::Describe(FieldVisitor& v) {
    v.Field("_currentLevelText", _currentLevelText);
}

void LevelCounterUI::OnFirstFrame() {
    // Appended rather than "#" + ...: g++ 12 at -O3 warns falsely about the short literal.
    std::string text = "#";
    text += std::to_string(PreferenceManager::CurrentLevel());
    _currentLevelText->SetText(text);
}
