#pragma once

#include <QString>

namespace briefing {

// The display language; Japanese unless the reader chooses English.
enum class AppLanguage { ja, en };

// The stored form: "ja" or "en".
QString languageName(AppLanguage language);
// Exactly "en" is English; anything else, an empty text included, is Japanese.
AppLanguage languageFromStored(const QString& name);

// Every visible text is chosen where it is shown, from its two literals.
inline QString tr2(AppLanguage language, const QString& ja, const QString& en)
{
    return language == AppLanguage::ja ? ja : en;
}

} // namespace briefing
