#pragma once

#include "EngineProject.h"

#include <corvalind/engine/engine.h>

#include <QWidget>

#include <memory>

// The runner's top-level window: created hidden and scaled for the screen, it holds
// the engine's view over its whole client area and shows itself at the engine's first
// frame.
class HostWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Creates the window hidden, then the engine and its view. False, with a reason,
    // when the engine or the view cannot be made.
    bool open(const QString& title, QPoint origin, QSize size, QString* error);
    void setQuitWhenClosed(bool quit) { quitWhenClosed_ = quit; }

    CvEngine* engine() const;
    // Logical geometry for an origin and size given at 96 dots per inch, on a screen of
    // this logical DPI and device pixel ratio: the values scaled to device pixels as the
    // Windows host does (truncated), then back to Qt's logical pixels.
    static QRect scaledGeometry(QPoint origin, QSize size, qreal dotsPerInch, qreal devicePixelRatio);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static void revealOnFirstFrame(void* self);

    EngineProject project_;
    std::unique_ptr<CvViewController, decltype(&cv_view_controller_destroy)> viewController_;
    QWidget* view_ = nullptr;
    bool quitWhenClosed_ = false;
};
