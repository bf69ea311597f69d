#pragma once

#include <QString>
#include <QStringView>

namespace briefing {

// The display language; Japanese unless the reader chooses English.
enum class AppLanguage { ja, en };

// The stored form: "ja" or "en".
QString languageName(AppLanguage language);
// Exactly "en" is English; anything else, an empty text included, is Japanese.
AppLanguage languageFromStored(const QString& name);

// A text the reader sees, written in both languages side by side; it is chosen where it
// is shown.
struct TwoLanguageText {
    QStringView japanese;
    QStringView english;

    QString in(AppLanguage language) const
    {
        const QStringView text = language == AppLanguage::ja ? japanese : english;
        // The literals live for the whole run: no copy.
        return QString::fromRawData(text.data(), text.size());
    }
};

} // namespace briefing
