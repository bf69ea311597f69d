#include "HostWindow.h"

#include "RegisterPluginSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

HostWindow::HostWindow(EngineProject project)
    : project_(std::move(project)), viewController_(nullptr, &cv_view_controller_destroy)
{
    setAttribute(Qt::WA_NativeWindow);
}

HostWindow::~HostWindow()
{
    // The view is the engine's: give it back before the engine goes.
    if (view_)
        view_->setParent(nullptr);
    view_ = nullptr;
    viewController_.reset();
}

QRect HostWindow::scaledGeometry(QPoint origin, QSize size, qreal dotsPerInch, qreal devicePixelRatio)
{
    // The screen's dots per inch in device pixels: Qt gives the logical DPI of a desktop
    // it already scales (QT_SCALE_FACTOR, Xft.dpi) and the scale itself.
    const double scale = dotsPerInch * devicePixelRatio / 96.0;
    const auto scaled = [scale](int value) { return static_cast<int>(std::trunc(value * scale)); };
    // Qt places widgets in device-independent pixels: divide the device pixels back.
    const auto logical = [devicePixelRatio](int pixels) { return static_cast<int>(std::lround(pixels / devicePixelRatio)); };
    return QRect(logical(scaled(origin.x())), logical(scaled(origin.y())), logical(scaled(size.width())),
                 logical(scaled(size.height())));
}

bool HostWindow::open(const QString& title, QPoint origin, QSize size, QString* error)
{
    setWindowTitle(title);
    QScreen* screen = QGuiApplication::screenAt(origin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setGeometry(scaledGeometry(origin, size, screen->logicalDotsPerInch(), screen->devicePixelRatio()));
    } else {
        setGeometry(QRect(origin, size));
    }

    // The engine takes the size in device pixels.
    const QSize client = this->size() * devicePixelRatio();
    const EngineDescription description(project_);
    viewController_.reset(cv_view_controller_create(client.width(), client.height(), description.get()));
    CvEngine* engine = cv_view_controller_get_engine(viewController_.get());
    CvView* view = cv_view_controller_get_view(viewController_.get());
    if (!engine || !view) {
        *error = QString::fromUtf8(cv_view_controller_error(viewController_.get()));
        return false;
    }

    RegisterPluginSet(engine);

    view_ = static_cast<QWidget*>(cv_view_get_native_window(view));
    // In a layout, so the window takes the app's minimum size as its own.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->show();
    view_->setFocus();

    cv_engine_set_next_frame_callback(engine, &HostWindow::revealOnFirstFrame, this);
    cv_view_controller_force_redraw(viewController_.get());
    return true;
}

CvEngine* HostWindow::engine() const
{
    return cv_view_controller_get_engine(viewController_.get());
}

void HostWindow::revealOnFirstFrame(void* self)
{
    static_cast<HostWindow*>(self)->showNormal();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (quitWhenClosed_)
        QCoreApplication::quit();
}
