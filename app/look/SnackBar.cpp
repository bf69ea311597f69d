/*
 * Shows one short message per host window. showMessage finds the host's direct child named
 * snack-bar, or makes one, and present sets the text, starts the timeout, places the bar and
 * raises it. The timeout_ pointer doubles as the shown state: present sets it, dismiss clears it,
 * and shownIn and the resize filter test it. The first bar made installs an accessibility factory,
 * so Qt reports every SnackBar as an alert message.
 */
#include "look/SnackBar.h"

#include "look/AccessibleText.h"
#include "look/TextElements.h"
#include "look/Theme.h"

#include <corvalind/engine/TimerSource.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace briefing {

namespace {

constexpr int kMargin = 24;
constexpr int kMaxWidth = 560;
const char* const kObjectName = "snack-bar";

// Screen readers speak an alert when it appears, without moving the focus.
QAccessibleInterface* accessibleSnackBar(const QString& className, QObject* object)
{
    // Returning null for any other class leaves those objects to Qt's other factories.
    if (className == QLatin1String(SnackBar::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

SnackBar* snackBarOf(const QWidget* host)
{
    return host->findChild<SnackBar*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

} // namespace

QWidget* SnackBar::hostOf(QWidget* widget)
{
    return widget ? widget->window() : nullptr;
}

SnackBar* SnackBar::shownIn(const QWidget* host)
{
    SnackBar* bar = host ? snackBarOf(host) : nullptr;
    // A bar that still exists but has been dismissed counts as not shown.
    return bar && bar->timeout_ ? bar : nullptr;
}

SnackBar* SnackBar::showMessage(QWidget* host, const QString& text, cv::engine::TimerSource& timers)
{
    if (!host)
        return nullptr;
    SnackBar* bar = snackBarOf(host);
    if (!bar)
        bar = new SnackBar(host);
    bar->present(text, timers);
    return bar;
}

SnackBar::SnackBar(QWidget* host) : QFrame(host), label_(makeTextLabel(this, theme::font(14, QFont::DemiBold), Qt::white))
{
    // The static initialiser runs once per process, so later bars do not install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleSnackBar);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(QString::fromLatin1(kObjectName));
    setStyleSheet(QStringLiteral("QFrame#snack-bar { background: %1; border-radius: 10px; }").arg(theme::css(theme::nearBlack)));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 14, 18, 14);
    row->addWidget(label_);

    hide();
    // Watching the host lets the bar re-place itself when the window is resized.
    host->installEventFilter(this);
}

SnackBar::~SnackBar() = default;

QString SnackBar::text() const
{
    return label_->text();
}

void SnackBar::present(const QString& text, cv::engine::TimerSource& timers)
{
    label_->setText(text);
    updateAccessibleName(*this, text);
    // Assigning the new timer destroys the previous one, so an earlier message's timer cannot
    // dismiss this one early; the first tick ends the timer through dismiss.
    timeout_ = timers.startPeriodic(kDuration, [this] { dismiss(); });
    place();
    show();
    // raise keeps the bar above siblings added to the host after it.
    raise();
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize && timeout_)
        place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place()
{
    const QWidget* host = parentWidget();
    // Example: a host 1000 px wide gives 952, clamped to 560 and placed at x = 220; a host under
    // 48 px wide gives width 0.
    const int width = std::clamp(host->width() - 2 * kMargin, 0, kMaxWidth);
    // The height follows the wrapped label, so a long message grows upwards from 24 px above the
    // host's bottom edge.
    const int height = layout()->totalHeightForWidth(width);
    setGeometry((host->width() - width) / 2, host->height() - kMargin - height, width, height);
}

void SnackBar::dismiss()
{
    // Runs in the timeout's own tick, which may end its timer.
    timeout_.reset();
    hide();
}

} // namespace briefing
