#include "EngineView.h"

#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QVBoxLayout>

namespace cv::engine {

EngineView::EngineView(QSize size, QWidget* parent)
    : QWidget(parent)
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
}

} // namespace cv::engine
