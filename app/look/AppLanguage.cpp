/*
 * Converts the language to its stored name and back; writing a name and reading it back always
 * gives the same language.
 */
#include "look/AppLanguage.h"

namespace briefing {

QString languageName(AppLanguage language)
{
    return language == AppLanguage::en ? QStringLiteral("en") : QStringLiteral("ja");
}

AppLanguage languageFromStored(const QString& name)
{
    return name == QLatin1String("en") ? AppLanguage::en : AppLanguage::ja;
}

} // namespace briefing
