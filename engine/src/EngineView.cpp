#include "EngineView.h"

#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWindow>

namespace cv::engine {

EngineView::EngineView(QSize size, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("engine-view"));
    resize(size);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineView::~EngineView()
{
    // The app's widgets go first, while everything they may still reach is alive.
    delete content_;
    content_ = nullptr;
}

void EngineView::setContent(std::unique_ptr<QWidget> content)
{
    delete content_;
    content_ = content.release();
    if (content_) {
        // A move would style the whole tree again: only a root made elsewhere is moved.
        if (content_->parentWidget() != this)
            content_->setParent(this);
        layout()->addWidget(content_);
        setFocusProxy(content_);
        content_->show();
    }
    requestFrame();
}

void EngineView::showFailure(const QString& reason)
{
    auto label = std::make_unique<QLabel>();
    label->setObjectName(QStringLiteral("engine-start-failure"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(reason);
    setContent(std::move(label));
}

void EngineView::requestFrame()
{
    frameRequested_ = true;
#if defined(_WIN32)
    // A Win32 host asks for the first frame once the view is its child: from then on
    // the view's window may be shown inside it.
    if (!isVisible() && parentWidget() == nullptr)
        show();
#endif
    if (!content_ || frameQueued_)
        return;
    frameQueued_ = true;
    QMetaObject::invokeMethod(this, &EngineView::produceFrame, Qt::QueuedConnection);
}

void EngineView::produceFrame()
{
    frameQueued_ = false;
    if (!content_ || !frameRequested_)
        return;
    frameRequested_ = false;
    if (isVisible()) {
        repaint();
    } else if (QLayout* l = layout()) {
        // The window is still hidden: the frame is laid out now and painted once, on
        // screen, when the host shows the window.
        l->activate();
    }
    if (frameListener_)
        frameListener_();
    if (!shown_)
        watchForShowing();
}

void EngineView::watchForShowing()
{
    // After the frame listener: the host may just have shown the window.
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (isVisible() && handle && handle->isExposed()) {
        // On screen already: produceFrame() has painted the frame.
        reportShown();
        return;
    }
    if (watched_)
        watched_->removeEventFilter(this);
    // Without a native window yet, the top-level widget gets one as it is shown.
    watched_ = handle ? static_cast<QObject*>(handle) : top;
    watched_->installEventFilter(this);
}

bool EngineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != watched_ || shown_)
        return false;
    if (event->type() == QEvent::Show && !watched->isWindowType()) {
        QMetaObject::invokeMethod(this, &EngineView::watchForShowing, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
        // The window paints the frame while it handles this exposure; the listener
        // runs after it.
        reportShown();
    }
    return false;
}

void EngineView::reportShown()
{
    shown_ = true;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = nullptr;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (shownListener_)
                shownListener_();
        },
        Qt::QueuedConnection);
}

} // namespace cv::engine
