#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>

namespace cv::test {

// The one descendant of root with this object name, or null.
template<typename T = QWidget>
T* findByName(const QWidget* root, const QString& objectName)
{
    return root->findChild<T*>(objectName);
}

// The buttons under root whose caption (as the reader sees it) or accessible name is text.
QList<QAbstractButton*> findButtons(const QWidget* root, const QString& text);
// The one such button that the reader can see; null when there is none or several.
QAbstractButton* findVisibleButton(const QWidget* root, const QString& text);

// The visible text of a button, without the escaping of '&'.
QString caption(const QAbstractButton* button);

// Whether some visible label under root shows exactly this text.
bool showsText(const QWidget* root, const QString& text);
// Every text shown by visible labels and buttons under root, in tree order.
QStringList visibleTexts(const QWidget* root);

// A click as the reader makes it; false when the button is hidden or disabled.
bool click(QAbstractButton* button);

// Lets queued work and the fakes' replies run: a few turns of the event loop, no waiting.
void settle();

// Runs the event loop until the condition holds or the time is up (for real I/O).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace cv::test
