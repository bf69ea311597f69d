#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace cv::engine {

// The widget the app draws in. It produces frames on request once it has content (the
// app's root, or the reason the app could not start) and reports each produced frame.
// While its window is still hidden, a frame is the laid-out content that the window
// paints when it is shown: it is painted once, on screen, never off screen first.
class EngineView final : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QSize size, QWidget* parent = nullptr);
    ~EngineView() override;

    void setContent(std::unique_ptr<QWidget> content);
    void showFailure(const QString& reason);

    // Produces a frame on a later turn of the event loop, as soon as there is content.
    void requestFrame();
    void setFrameListener(std::function<void()> listener) { frameListener_ = std::move(listener); }
    // Called once, on a later turn, after the first frame has been painted on screen.
    void setShownListener(std::function<void()> listener) { shownListener_ = std::move(listener); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void produceFrame();
    // Follows the view's window until it first shows the frame produced.
    void watchForShowing();
    void reportShown();

    QWidget* content_ = nullptr;
    bool frameRequested_ = false;
    bool frameQueued_ = false;
    std::function<void()> frameListener_;
    std::function<void()> shownListener_;
    QPointer<QObject> watched_;
    bool shown_ = false;
};

} // namespace cv::engine
