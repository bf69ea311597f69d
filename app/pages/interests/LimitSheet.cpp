/*
 * Builds and drives the modal limit sheet: a scrim over the whole host, painted in paintEvent,
 * with a white panel anchored to the bottom. open remembers the focused widget, places and raises
 * the sheet, focuses the filled button and announces a dialog start. dismiss hides the sheet,
 * announces the end and gives focus back. While the sheet is open, a filter on the host places it
 * again after each resize, and the mouse, wheel, key and Tab handlers keep input from reaching the
 * page underneath.
 */
#include "pages/interests/LimitSheet.h"

#include "look/AccessibleText.h"
#include "look/Buttons.h"
#include "look/TextElements.h"
#include "look/Theme.h"
#include "pages/interests/InterestsTexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace briefing {

namespace {

// This caps the panel's width; a wider host centres the panel. Example: on a host 1000 wide the
// panel is 640 wide at x 180.
constexpr int kMaxPanelWidth = 640;

// Assistive technology should meet the sheet as a dialog, not as a plain pane.
QAccessibleInterface* accessibleSheet(const QString&, QObject* object)
{
    // Any other object gets nullptr, which leaves it to Qt's usual accessible interfaces.
    if (auto* sheet = qobject_cast<LimitSheet*>(object))
        return new QAccessibleWidget(sheet, QAccessible::Dialog);
    return nullptr;
}

void announce(QWidget* sheet, QAccessible::Event type)
{
    QAccessibleEvent event(sheet, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

LimitSheet::LimitSheet(QWidget* host) : QWidget(host)
{
    // The function-local static runs the lambda once, so the factory is installed once however
    // many sheets are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleSheet);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(QStringLiteral("limit-sheet"));
    setAttribute(Qt::WA_NoSystemBackground);
    // The sheet starts hidden; only open shows it.
    hide();

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("limit-sheet-panel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panel_->setStyleSheet(QStringLiteral("QWidget#limit-sheet-panel { background: white; border-top-left-radius: 28px;"
                                         " border-top-right-radius: 28px; }"));
    auto* handle = new QWidget(panel_);
    handle->setObjectName(QStringLiteral("limit-sheet-handle"));
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setFixedSize(32, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(theme::css(theme::border.darker(112))));
    title_ = makeTextLabel(panel_, theme::font(22, QFont::Black), theme::ink);
    text_ = makeTextLabel(panel_, theme::font(15), theme::muted);
    close_ = new TextButton(panel_);
    close_->setObjectName(QStringLiteral("limit-sheet-close"));
    close_->setMinimumHeight(44);
    unlimited_ = new PrimaryButton(panel_);
    unlimited_->setObjectName(QStringLiteral("limit-sheet-unlimited"));
    unlimited_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    unlimited_->setMinimumHeight(48);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addWidget(unlimited_);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(28, 12, 28, 28);
    column->setSpacing(0);
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(title_);
    column->addSpacing(12);
    column->addWidget(text_);
    column->addSpacing(24);
    column->addLayout(buttons);

    connect(close_, &QPushButton::clicked, this, &LimitSheet::dismiss);
    connect(unlimited_, &QPushButton::clicked, this, [this] {
        // The sheet is dismissed before the signal goes out, so focus has already gone back and
        // isOpen is false when a receiver acts.
        dismiss();
        emit unlimitedChosen();
    });
    // Watching the host lets eventFilter follow its resizes.
    host->installEventFilter(this);
}

void LimitSheet::setInputs(AppLanguage l)
{
    title_->setText(InterestsTexts::kSheetTitle.in(l));
    text_->setText(InterestsTexts::kSheetText.in(l));
    close_->setCaption(InterestsTexts::kClose.in(l));
    unlimited_->setCaption(InterestsTexts::kUnlimited.in(l));
    updateAccessibleName(*this, title_->text());
    updateAccessibleDescription(*this, text_->text());
    // New texts can change the panel's height for its width, so an open sheet is placed again.
    if (open_)
        place();
}

void LimitSheet::open()
{
    // Without this guard a second open would overwrite returnFocus_ with the filled button, which
    // already holds focus.
    if (open_)
        return;
    open_ = true;
    returnFocus_ = QApplication::focusWidget();
    place();
    raise();
    show();
    unlimited_->setFocus(Qt::PopupFocusReason);
    announce(this, QAccessible::DialogStart);
}

void LimitSheet::dismiss()
{
    if (!open_)
        return;
    open_ = false;
    hide();
    announce(this, QAccessible::DialogEnd);
    // The earlier widget gets focus back only if the QPointer still points to it and it is
    // visible.
    if (returnFocus_ && returnFocus_->isVisible())
        returnFocus_->setFocus(Qt::PopupFocusReason);
    returnFocus_.clear();
}

void LimitSheet::place()
{
    QWidget* host = parentWidget();
    setGeometry(host->rect());
    const int width = std::min(host->width(), kMaxPanelWidth);
    // The panel takes the height its layout needs at that width, capped at the host's height.
    // Example: on a host 400×300 whose layout needs 360, the panel is 400 wide and 300 high, at y
    // 0.
    const int height = std::min(panel_->layout()->totalHeightForWidth(width), host->height());
    // The panel is centred across the host and sits flush with its bottom edge.
    panel_->setGeometry((host->width() - width) / 2, host->height() - height, width, height);
}

bool LimitSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && open_)
        place();
    // The filter never consumes the event, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void LimitSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor scrim = theme::nearBlack;
    // The near-black scrim is drawn at 42% opacity, so the page stays dimly visible.
    scrim.setAlphaF(0.42);
    painter.fillRect(rect(), scrim);
}

// Presses on the panel's own background reach the sheet too: only the scrim dismisses.
void LimitSheet::mousePressEvent(QMouseEvent* event)
{
    pressedOnScrim_ = !panel_->geometry().contains(event->position().toPoint());
    event->accept();
}

void LimitSheet::mouseReleaseEvent(QMouseEvent* event)
{
    // The sheet dismisses only when both the press and the release fall outside the panel. A drag
    // that starts on the panel and ends on the scrim leaves it open.
    const bool onScrim = !panel_->geometry().contains(event->position().toPoint());
    event->accept();
    if (pressedOnScrim_ && onScrim)
        dismiss();
    pressedOnScrim_ = false;
}

void LimitSheet::wheelEvent(QWheelEvent* event)
{
    // The page under the sheet stays where it is.
    event->accept();
}

void LimitSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab stays inside the sheet while it is open.
bool LimitSheet::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab both swap focus between the two buttons, so focus cannot leave the sheet.
    QWidget* target = unlimited_->hasFocus() ? static_cast<QWidget*>(close_) : static_cast<QWidget*>(unlimited_);
    target->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace briefing
