#include "pages/settings/SettingsPage.h"

#include "look/Buttons.h"
#include "look/LanguageSelector.h"
#include "look/ScrollingPage.h"
#include "support/Unhandled.h"

#include <QVBoxLayout>

namespace briefing {

SettingsPage::SettingsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settings-page"));
    auto* page = new ScrollingPage(760, this);
    QWidget* body = page->body();
    back_ = new LargeBackButton(body);
    back_->setObjectName(QStringLiteral("settings-back"));
    changeInterests_ = new OutlinedButton(body);
    changeInterests_->setObjectName(QStringLiteral("settings-change-interests"));
    changeInterests_->setGlyph(Glyph::tune);
    languageSelector_ = new LanguageSelector(body);
    comparePlans_ = new OutlinedButton(body);
    comparePlans_->setObjectName(QStringLiteral("settings-compare-plans"));
    comparePlans_->setGlyph(Glyph::workspacePremium);
    returnToFree_ = new TextButton(body);
    returnToFree_->setObjectName(QStringLiteral("settings-return-to-free"));
    logout_ = new OutlinedButton(body);
    logout_->setObjectName(QStringLiteral("settings-logout"));
    logout_->setGlyph(Glyph::logout);

    for (QWidget* w : std::initializer_list<QWidget*>{back_, changeInterests_, languageSelector_, comparePlans_, returnToFree_, logout_})
        page->column()->addWidget(w, 0, Qt::AlignLeft);
    page->column()->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(back_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onBackToBriefing); });
    connect(changeInterests_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onChangeInterests); });
    connect(comparePlans_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onComparePlans); });
    connect(returnToFree_, &QPushButton::clicked, this, [this] { fireIfSet(inputs_.onReturnToFree); });
    connect(logout_, &QPushButton::clicked, this, [this] {
        if (inputs_.onLogout)
            runDetached(fire(inputs_.onLogout), QStringLiteral("logging out"));
    });
}

void SettingsPage::setInputs(SettingsPageInputs inputs)
{
    inputs_ = std::move(inputs);
    const AppLanguage l = inputs_.language;
    back_->setCaption(tr2(l, QStringLiteral("ニュースに戻る"), QStringLiteral("Back to briefing")));
    changeInterests_->setCaption(tr2(l, QStringLiteral("興味を変更する"), QStringLiteral("Change interests")));
    languageSelector_->setInputs(l, inputs_.onLanguageChanged);
    comparePlans_->setCaption(tr2(l, QStringLiteral("プランを比較する"), QStringLiteral("Compare plans")));
    returnToFree_->setCaption(tr2(l, QStringLiteral("Free表示に戻す"), QStringLiteral("Return to Free view")));
    returnToFree_->setVisible(inputs_.isPlusPreview);
    logout_->setCaption(tr2(l, QStringLiteral("ログアウト"), QStringLiteral("Log out")));
}

} // namespace briefing
