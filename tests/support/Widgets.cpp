/*
 * Helpers for widget tests. They find buttons and labels by the text a user sees, click only what
 * a user could click, and pump the event loop until a condition holds.
 */
#include "support/Widgets.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace cv::test {

QString caption(const QAbstractButton* button)
{
    // Mnemonic ampersands are dropped while a doubled one stays a literal "&": "Save && &Close"
    // becomes "Save & Close".
    QString text = button->text();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QList<QAbstractButton*> findButtons(const QWidget* root, const QString& text)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // Matching the accessible name too lets buttons without text, such as icon buttons, be
        // found.
        if (caption(button) == text || button->accessibleName() == text)
            found.append(button);
    }
    return found;
}

QAbstractButton* findVisibleButton(const QWidget* root, const QString& text)
{
    // Returns the button only when exactly one match is visible; none or several give nullptr.
    QAbstractButton* only = nullptr;
    for (QAbstractButton* button : findButtons(root, text)) {
        // isVisibleTo the window ignores whether the window itself is shown, so this works
        // offscreen.
        if (!button->isVisibleTo(root->window()))
            continue;
        if (only)
            return nullptr;
        only = button;
    }
    return only;
}

bool showsText(const QWidget* root, const QString& text)
{
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window()) && label->text() == text)
            return true;
    }
    return false;
}

QStringList visibleTexts(const QWidget* root)
{
    QStringList texts;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root->window()))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
            texts << caption(button);
    }
    return texts;
}

bool click(QAbstractButton* button)
{
    // Refuses a null, disabled or hidden button and reports false instead of clicking.
    if (!button || !button->isEnabled() || !button->isVisibleTo(button->window()))
        return false;
    button->click();
    return true;
}

void settle()
{
    // Ten passes let events posted while handling earlier events run too.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // A condition already true returns without starting a loop.
    if (condition())
        return true;
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    // Checked every 5 ms. After the deadline the loop ends, and the final check decides the
    // result.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    check.start();
    loop.exec();
    return condition();
}

} // namespace cv::test
