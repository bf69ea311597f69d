#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

class QPushButton;

namespace briefing {

// The display-language selector: two joined segments, "日本語" and "English". Choosing
// the other segment emits languageChosen once; choosing the selected one does nothing.
// It keeps no state: the selection follows `language` at each rebuild.
class LanguageSelector final : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSelector(QWidget* parent = nullptr);

    void setInputs(AppLanguage language);

    QPushButton* segment(AppLanguage language) const;

signals:
    void languageChosen(AppLanguage language);

private:
    void choose(AppLanguage language);
    void updateLook();

    AppLanguage language_ = AppLanguage::ja;
    QPushButton* japanese_;
    QPushButton* english_;
};

} // namespace briefing
