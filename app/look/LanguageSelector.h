#pragma once

#include "look/AppLanguage.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace briefing {

// The display-language selector: two joined segments, "日本語" and "English". Choosing
// the other segment calls onLanguageChanged once; choosing the selected one does
// nothing. It keeps no state: the selection follows `language` at each rebuild.
class LanguageSelector final : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSelector(QWidget* parent = nullptr);

    void setInputs(AppLanguage language, std::function<void(AppLanguage)> onLanguageChanged);

    QPushButton* segment(AppLanguage language) const;

private:
    void choose(AppLanguage language);
    void updateLook();

    AppLanguage language_ = AppLanguage::ja;
    std::function<void(AppLanguage)> onLanguageChanged_;
    QPushButton* japanese_;
    QPushButton* english_;
};

} // namespace briefing
