#pragma once

#include "look/AppLanguage.h"
#include "pages/account/AccountMode.h"

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace briefing {

class AccountModeButton;
class FieldLabel;
class LanguageSelector;

// The two mode buttons of equal width and the language block: beside them, bottoms
// aligned, from a width of 580; under them, at the left, below that.
class AccountModeRow final : public QWidget {
    Q_OBJECT
public:
    explicit AccountModeRow(QWidget* parent = nullptr);

    void setInputs(AppLanguage language, AccountMode mode);
    void setCompact(bool compact);

    bool languageBesideModes() const { return beside_; }
    LanguageSelector* languageSelector() const { return languageSelector_; }

signals:
    // A mode button was pressed, the selected one included.
    void modeChosen(AccountMode mode);
    void languageChosen(AppLanguage language);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool beside);

    QBoxLayout* layout_;
    QWidget* modeButtons_;
    QHBoxLayout* modeLayout_;
    QWidget* languageBlock_;
    AccountModeButton* create_;
    AccountModeButton* login_;
    FieldLabel* languageLabel_;
    LanguageSelector* languageSelector_;
    bool beside_ = true;
    bool compact_ = false;
};

} // namespace briefing
